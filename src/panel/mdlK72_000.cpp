// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/mdlK72_000.h"

#include <QLabel>

#include "elements/R_Degit.h"
#include "panel/PanelPicture.h"
#include "panel/SeiriNumbers.h"
#include "platform/color.h"
#include "platform/fonts.h"
#include "platform/msgbox.h"
#include "settings/OptionSettings.h"

using degit::DegitValue;

namespace mdlK72_000 {
namespace {

// Object variable not set: the label does not exist.
constexpr int kNoLabel = 91;

void showSeiriError(QWidget* parent, int code, const QString& description) {
    const QString text = QStringLiteral("エラーです！\n\nコード：") + QString::number(code) +
                         QStringLiteral("\n\n内容：") + description +
                         QStringLiteral("\n\nモジュール：IniIO-SeirikenNumSet( )");
    platform::msgBox(parent, text, platform::MsgKind::OkError, QStringLiteral("エラー！"));
}

}  // namespace

void SeirikenNumSet(const SeiriLabels& labels, int16_t style, int16_t zeroPad, QWidget* messageParent) {
    // A flag of -1 counts as on, like any other non-zero value.
    const auto texts = seirikenTexts(style, zeroPad != 0);
    for (int k = 1; k <= 50; ++k) {
        QLabel* label = labels[k];
        if (!label) {
            showSeiriError(messageParent, kNoLabel, QStringLiteral("ラベル lblSeiriNum(%1) がありません。").arg(k));
            return;
        }
        if (k == 1) {
            QFont f = label->font();
            // Changing a copy of the label's own font replaces the family and leaves its size and
            // weight.
            f.setFamily(platform::servingFamily(platform::kMsPGothic));
            label->setFont(f);
        }
        // No value means the label keeps both its text and its accessible name; in style 12 that
        // holds for labels 2 to 50.
        if (texts[k]) {
            label->setText(*texts[k]);
            label->setAccessibleName(seiriSpokenText(*texts[k]));
        }
    }
}

void SetSeiriColor(const SeiriLabels& labels, uint32_t color) {
    const QColor c = platform::fromBgr(color);
    for (int k = 1; k <= 50; ++k) {
        // A missing label is skipped here, whereas SeirikenNumSet stops at one.
        if (!labels[k]) continue;
        QPalette pal = labels[k]->palette();
        // A label already in the colour is left alone: a new palette would
        // have it and its window recompute their look for nothing.
        bool same = true;
        // The brush must be set on the label itself: a colour it merely inherits does not count as
        // the same, even if equal, and is then set explicitly.
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            same = same && pal.isBrushSet(g, QPalette::WindowText) && pal.color(g, QPalette::WindowText) == c;
        if (same) continue;
        // Without a group argument setColor covers all three groups, which is what the test above
        // checks on the next call. The other roles stay as copied.
        pal.setColor(QPalette::WindowText, c);
        labels[k]->setPalette(pal);
    }
}

void ResetFareDigits(const std::array<R_Degit*, 51>& cells) {
    // Cells 1 to 50 must all exist, as none is tested for null; entry 0 is not touched.
    for (int k = 1; k <= 50; ++k) cells[k]->setValue(DegitValue::integer(0));
}

void ApplyModelDefaults(k72::OptionSettings& options, std::array<QPixmap, 3>& imgRes,
                        const std::function<void(const QPixmap&)>& setPicture) {
    options.set(&k72::OptionInfo::SeiriNumOn, 1);
    // These overwrite whatever the options held. White and 0xC0FFC0 have equal red and blue parts,
    // so they read the same in either byte order; another colour must be written as 0x00BBGGRR.
    options.set(&k72::OptionInfo::SeiriColorOff, 0xFFFFFFu);
    options.set(&k72::OptionInfo::SeiriColorOn1, 0xC0FFC0u);
    options.set(&k72::OptionInfo::SeiriColorOn2, 0xC0FFC0u);
    // This model shows one built-in panel picture in all three backlight states.
    imgRes[0] = builtInPanelPicture();
    // QPixmap shares its data between copies, so the three entries cost one picture.
    imgRes[1] = imgRes[0];
    imgRes[2] = imgRes[0];
    if (setPicture) setPicture(imgRes[0]);
    options.SetProp();
}

}  // namespace mdlK72_000
