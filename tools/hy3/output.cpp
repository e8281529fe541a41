// SPDX-License-Identifier: GPL-3.0-or-later
#include "output.h"

namespace hy3::output {
namespace {

// Turns text and file names into forms that fit on one line of output, and words file reasons and
// usage help in the user's language. A single test decides what counts as a control character and
// a single function spells it as an escape; escapeControls and fileName both build on that pair,
// so message text and names are escaped alike.
bool isControl(QChar c) {
    const QChar::Category k = c.category();
    return k == QChar::Other_Control || k == QChar::Separator_Line || k == QChar::Separator_Paragraph;
}

QString escaped(QChar c) {
    switch (c.unicode()) {
        case u'\n':
            return QStringLiteral("\\n");
        case u'\r':
            return QStringLiteral("\\r");
        case u'\t':
            return QStringLiteral("\\t");
        default:
            break;
    }
    // Control characters all lie below 0x100, so two digits are enough (U+0085 gives \x85); only
    // the separators U+2028 and U+2029 reach the four-digit form.
    return c.unicode() < 0x100 ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QChar(u'0'))
                               : QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
}

}  // namespace

QString escapeControls(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) out += isControl(c) ? escaped(c) : QString(c);
    return out;
}

QString fileName(const QString& path) {
    bool plain = !path.startsWith(u'"');
    for (const QChar c : path) plain = plain && !isControl(c);
    if (plain) return path;
    QString out = QStringLiteral("\"");
    for (const QChar c : path) {
        if (c == u'"' || c == u'\\')
            out += u'\\' + QString(c);
        else
            out += isControl(c) ? escaped(c) : QString(c);
    }
    return out + u'"';
}

// The match is on the exact English wording; an unknown reason passes through untranslated.
QString reason(const QString& english) {
    if (english == QLatin1String("not a regular file"))
        return text("not a regular file", "通常のファイルではありません");
    if (english == QLatin1String("a folder, not a file"))
        return text("a folder, not a file", "ファイルではなくフォルダーです");
    return english;
}

QString usage(const QStringList& commands) {
    const QString head = text("usage: ", "使い方: ");
    // The Japanese head has 5 characters but fills 8 columns, since three of them are double
    // width; its size would indent too little.
    const QString indent(japanese() ? 8 : head.size(), u' ');
    QString out;
    for (qsizetype i = 0; i < commands.size(); ++i) out += (i == 0 ? head : indent) + commands[i] + u'\n';
    return out;
}

}  // namespace hy3::output
