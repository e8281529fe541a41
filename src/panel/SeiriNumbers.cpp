// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/SeiriNumbers.h"

namespace mdlK72_000 {

// Builds the label texts for a numbering style without touching a widget. seirikenTexts fills one
// slot per label from seiriNumberText and seiriFirstWord, and seiriSpokenText turns a finished
// text back into plain characters for reading aloud.
QString seiriNumberText(int n, bool zeroPad) {
    QString digits = QString::number(n);
    if (zeroPad && n >= 0 && n < 10) digits.prepend(u'0');
    for (QChar& c : digits)
        if (c >= u'0' && c <= u'9') c = QChar(0xFF10 + (c.unicode() - u'0'));
    return digits;
}

QString seiriSpokenText(const QString& text) {
    QString spoken = text.normalized(QString::NormalizationForm_KC);
    // Compatibility normalisation also turns a full-width space into a plain one, so this removes
    // both kinds.
    spoken.remove(u' ');
    return spoken;
}

QString seiriFirstWord(int16_t style) {
    switch (style) {
        case 2:
        case 3:
            return QStringLiteral("な し");
        case 4:
        case 5:
            return QStringLiteral("無 券");
        case 6:
        case 7:
            return QStringLiteral("券なし");
        case 8:
        case 9:
            return QStringLiteral("券無し");
        default:
            return QString();
    }
}

std::array<std::optional<QString>, 51> seirikenTexts(int16_t style, bool zeroPad) {
    std::array<std::optional<QString>, 51> out{};
    // Styles 10 and 11 store an empty text here, which clears label 1; no value would leave its
    // old text.
    if (style >= 2) out[1] = seiriFirstWord(style);
    if (style == 0) {
        for (int n = 1; n <= 50; ++n) out[n] = seiriNumberText(n, zeroPad);
    } else if (style == 1) {
        for (int n = 0; n <= 49; ++n) out[n + 1] = seiriNumberText(n, zeroPad);
    } else if (style >= 2 && style <= 11) {
        // Even styles continue with 1, odd ones with 2.
        const int offset = style % 2;
        // Label 50 gets 49 in style 4 and 50 in style 5.
        for (int n = 1; n <= 49; ++n) out[n + 1] = seiriNumberText(n + offset, zeroPad);
    }
    return out;
}

}  // namespace mdlK72_000
