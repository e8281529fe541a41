// The display's ticket-number labels drawn ahead on another thread, on the
// panel picture under them: the window looks as one whose labels drew in
// place, and a label whose text, colour or picture changed since draws afresh.
#include <gtest/gtest.h>

#include <QLinearGradient>
#include <QPainter>

#include "elements/ChimeiCtl_DX.h"
#include "operation/Form1.h"
#include "operation/TicketNumberLabel.h"
#include "panel/mdlK72_000.h"

namespace {

// A picture that differs from pixel to pixel, so that a label copied from the
// wrong place of it shows.
QPixmap gradientPicture(int shift = 0) {
    QImage image(Form1::kClientWidth, Form1::kClientHeight, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, Form1::kClientWidth, Form1::kClientHeight);
    g.setColorAt(0, QColor(20 + shift, 40, 90));
    g.setColorAt(1, QColor(200, 120 + shift, 30));
    p.fillRect(image.rect(), g);
    for (int x = 0; x < image.width(); x += 7) p.fillRect(x, 0, 1, image.height(), QColor(90, 200, 90));
    p.end();
    return QPixmap::fromImage(image);
}

struct Display {
    Form1 form;
    Display() {
        form.ChimeiCtl->setScrollTimersEnabled(false);
        form.setPanelPicture(gradientPicture());
        mdlK72_000::SetSeiriColor(form.lblSeiriNum, 0x80FFFF);
        for (int k = 1; k <= 50; ++k) {
            form.lblSeiriNum[k]->setText(QString::number(k));
            form.lblSeiriNum[k]->show();
        }
    }
};

TEST(TicketNumberLabel, LabelsDrawnAheadLookAsLabelsDrawnInPlace) {
    Display inPlace;
    const QImage expected = inPlace.form.grab().toImage();
    Display ahead;
    ahead.form.drawTicketNumbersAhead().wait();
    const int before = TicketNumberLabel::paintsDrawnAhead();
    EXPECT_EQ(ahead.form.grab().toImage(), expected);
    EXPECT_EQ(TicketNumberLabel::paintsDrawnAhead() - before, 50);
}

TEST(TicketNumberLabel, ALabelThatChangedOrAnewPictureIsDrawnAfresh) {
    const std::function<void(Display&)> changes[] = {
        [](Display& d) { d.form.lblSeiriNum[7]->setText(QStringLiteral("99")); },
        [](Display& d) { mdlK72_000::SetSeiriColor(d.form.lblSeiriNum, 0x0000FF); },
        [](Display& d) { d.form.lblSeiriNum[12]->move(d.form.lblSeiriNum[12]->pos() + QPoint(3, 1)); },
        [](Display& d) { d.form.setPanelPicture(gradientPicture(40)); },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        Display expected;
        changes[i](expected);
        Display ahead;
        ahead.form.drawTicketNumbersAhead().wait();
        changes[i](ahead);
        EXPECT_EQ(ahead.form.grab().toImage(), expected.form.grab().toImage());
    }
}

}  // namespace
