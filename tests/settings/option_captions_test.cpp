// SPDX-License-Identifier: GPL-3.0-or-later
// Captions drawn whole at their designed sizes, in the design face.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QStyleOptionButton>

#include "settings/frmOption.h"

namespace {

// Pixels dark enough to be text (black or the disabled grey) on the light faces.
int ink(const QImage& image, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) n += qGray(image.pixel(x, y)) < 150;
    return n;
}

// Ink of the caption: a label's whole box, a button's box right of its indicator.
int inkOf(QWidget* w) {
    const QImage image = w->grab().toImage();
    QRect area = image.rect();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        const bool radio = qobject_cast<QRadioButton*>(b);
        const QRect contents =
            b->style()->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &opt, b);
        area.setLeft(contents.left());
    }
    return ink(image, area);
}

TEST(OptionCaptions, NoCaptionIsCutAtTheBottomOfItsDesignedBox) {
    frmOption dlg;
    dlg.ensurePolished();
    std::vector<QWidget*> captioned;
    for (QLabel* l : dlg.findChildren<QLabel*>())
        if (!l->text().isEmpty()) captioned.push_back(l);
    for (QAbstractButton* b : dlg.findChildren<QCheckBox*>()) captioned.push_back(b);
    for (QAbstractButton* b : dlg.findChildren<QRadioButton*>()) captioned.push_back(b);
    ASSERT_GT(captioned.size(), 60u);
    // Drawn in a slightly taller box, and in a wider one when the box holds one
    // line, a caption shows no more than at its designed size.
    for (QWidget* w : captioned) {
        SCOPED_TRACE(w->objectName().toStdString());
        const QSize designed = w->size();
        const int shown = inkOf(w);
        EXPECT_GT(shown, 0);
        w->resize(designed.width(), designed.height() + 4);
        EXPECT_EQ(inkOf(w), shown) << "taller";
        if (designed.height() < 24) {
            w->resize(designed.width() + 40, designed.height());
            EXPECT_EQ(inkOf(w), shown) << "wider";
        }
        w->resize(designed);
    }
}

TEST(OptionCaptions, ColumnLabelWrapsAroundTheColumnList) {
    frmOption dlg;
    dlg.ensurePolished();
    QLabel* l = dlg.Label1[2];
    const QImage image = l->grab().toImage();
    // Combo1 in the label's coordinates: nothing of the caption under it.
    const QRect list = dlg.Combo1->geometry().translated(-l->pos()) & image.rect();
    EXPECT_EQ(ink(image, list), 0);
    const int pitch = l->font().pixelSize();
    ASSERT_EQ(pitch, 12);
    // "運賃データの" on the first line, "列目" right of the list, "のデータが、" last.
    EXPECT_GT(ink(image, QRect(0, 0, 88, pitch)), 50);
    EXPECT_GT(ink(image, QRect(list.right() + 1, 2 * pitch, 88 - list.right() - 1, pitch)), 20);
    EXPECT_GT(ink(image, QRect(0, 4 * pitch, 88, image.height() - 4 * pitch)), 50);
    EXPECT_EQ(ink(image, QRect(0, pitch, 88, pitch)), 0);
}

}  // namespace
