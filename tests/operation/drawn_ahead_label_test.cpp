// Labels drawn ahead on another thread, the display's ticket numbers on the
// panel picture under them and the panel's captions on their own background:
// the window looks as one whose labels drew in place, and a label whose text,
// colour, background or picture changed since draws afresh. A transparent
// caption is drawn ahead on the one colour under it only where that colour is
// plain to see.
#include <gtest/gtest.h>

#include <QLinearGradient>
#include <QPainter>

#include "elements/ChimeiCtl_DX.h"
#include "operation/DrawnAheadLabel.h"
#include "operation/Form1.h"
#include "panel/mdlK72_000.h"
#include "platform/fonts.h"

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

TEST(DrawnAheadLabel, LabelsDrawnAheadLookAsLabelsDrawnInPlace) {
    Display inPlace;
    const QImage expected = inPlace.form.grab().toImage();
    Display ahead;
    ahead.form.drawTicketNumbersAhead().wait();
    const int before = DrawnAheadLabel::paintsDrawnAhead();
    EXPECT_EQ(ahead.form.grab().toImage(), expected);
    EXPECT_EQ(DrawnAheadLabel::paintsDrawnAhead() - before, 50);
}

TEST(DrawnAheadLabel, ALabelThatChangedOrAnewPictureIsDrawnAfresh) {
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

// Captions on their own colours, in the panel's faces.
struct Captions {
    QWidget window;
    QList<DrawnAheadLabel*> labels;
    Captions() {
        window.resize(200, 120);
        window.setFont(platform::designFont(platform::kMsPGothic, 9));
        const struct {
            const char16_t* text;
            QRect at;
            Qt::Alignment align;
            QColor text_, back;
            double pt;
        } kCaptions[] = {
            {u"系統設定", {15, 17, 102, 25}, Qt::AlignHCenter | Qt::AlignTop, Qt::white, Qt::black, 14.25},
            {u"ｽｸﾛｰﾙ速度", {4, 50, 65, 14}, Qt::AlignLeft | Qt::AlignTop, Qt::white, Qt::black, 0},
            {u"区間", {95, 70, 24, 16}, Qt::AlignRight | Qt::AlignVCenter, QColor(255, 255, 0), QColor(0, 0, 128), 0},
        };
        for (const auto& c : kCaptions) {
            auto* l = new DrawnAheadLabel(QString::fromUtf16(c.text), &window);
            l->setGeometry(c.at);
            l->setAlignment(c.align);
            QPalette pal = l->palette();
            pal.setColor(QPalette::WindowText, c.text_);
            pal.setColor(QPalette::Window, c.back);
            l->setPalette(pal);
            l->setAutoFillBackground(true);
            if (c.pt > 0) l->setFont(platform::captionFont(platform::kMsPGothic, c.pt));
            labels << l;
        }
    }
};

TEST(DrawnAheadLabel, CaptionsOnTheirOwnBackgroundLookAsDrawnInPlace) {
    Captions inPlace;
    const QImage expected = inPlace.window.grab().toImage();
    Captions ahead;
    DrawnAheadLabel::drawAhead(ahead.labels).wait();
    const int before = DrawnAheadLabel::paintsDrawnAhead();
    EXPECT_EQ(ahead.window.grab().toImage(), expected);
    EXPECT_EQ(DrawnAheadLabel::paintsDrawnAhead() - before, 3);

    // A new background colour draws the caption afresh.
    Captions changed;
    DrawnAheadLabel::drawAhead(changed.labels).wait();
    for (Captions* c : {&inPlace, &changed}) {
        QPalette pal = c->labels[2]->palette();
        pal.setColor(QPalette::Window, QColor(128, 0, 0));
        c->labels[2]->setPalette(pal);
    }
    const int beforeChange = DrawnAheadLabel::paintsDrawnAhead();
    EXPECT_EQ(changed.window.grab().toImage(), inPlace.window.grab().toImage());
    EXPECT_EQ(DrawnAheadLabel::paintsDrawnAhead() - beforeChange, 2);
}

// A transparent caption in a sunken box of a frame, as the keypad's readout
// lies in its box; `arrange` sets up what lies under the caption.
struct Readout {
    QWidget window;
    QFrame* frame = new QFrame(&window);
    QLabel* box = new QLabel(frame);
    DrawnAheadLabel* caption = nullptr;
    explicit Readout(const std::function<void(Readout&)>& arrange) {
        window.resize(160, 80);
        window.setFont(platform::designFont(platform::kMsPGothic, 9));
        frame->setGeometry(5, 5, 150, 70);
        frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
        fill(frame, QColor(0, 0, 128));
        box->setGeometry(10, 10, 100, 24);
        box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        fill(box, Qt::black);
        caption = new DrawnAheadLabel(QStringLiteral("12-3"), frame);
        caption->setGeometry(20, 12, 60, 20);
        caption->setFont(platform::captionFont(platform::kMsGothic, 14.25));
        QPalette pal = caption->palette();
        pal.setColor(QPalette::WindowText, QColor(255, 128, 0));
        caption->setPalette(pal);
        if (arrange) arrange(*this);
        window.show();
    }
    static void fill(QWidget* w, const QColor& c) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, c);
        w->setPalette(pal);
        w->setAutoFillBackground(true);
    }
    // Moves the caption onto a filled container in the frame's place.
    void onGround(QWidget* ground) {
        ground->setGeometry(frame->geometry());
        fill(ground, QColor(0, 80, 0));
        caption->setParent(ground);
    }
};

// A container whose own paint draws over its fill.
class Striped : public QWidget {
public:
    using QWidget::QWidget;
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(0, 0, width(), 3, Qt::yellow);
    }
};

// A container of a class of its own that paints nothing but its fill: plain
// only when marked so.
class Quiet : public QWidget {
public:
    using QWidget::QWidget;
};

TEST(DrawnAheadLabel, TransparentCaptionsAreDrawnAheadOnlyOnAPlainColour) {
    const struct Case {
        const char* what;
        std::function<void(Readout&)> arrange;
        std::optional<QColor> ground;
    } kCases[] = {
        {"inside the box", {}, QColor(Qt::black)},
        {"on the frame, no box under it", [](Readout& r) { r.box->hide(); }, QColor(0, 0, 128)},
        {"over the box's border", [](Readout& r) { r.caption->move(8, 12); }, std::nullopt},
        {"the box shows text", [](Readout& r) { r.box->setText(QStringLiteral("8")); }, std::nullopt},
        {"a styled box", [](Readout& r) { r.box->setStyleSheet(QStringLiteral("QLabel { background: #000000 }")); },
         std::nullopt},
        {"a box that does not fill itself", [](Readout& r) { r.box->setAutoFillBackground(false); }, std::nullopt},
        {"over the frame's border",
         [](Readout& r) {
             r.box->hide();
             r.caption->move(-2, 30);
         },
         std::nullopt},
        {"on a container that paints", [](Readout& r) { r.onGround(new Striped(&r.window)); }, std::nullopt},
        {"on a container of its own class, unmarked", [](Readout& r) { r.onGround(new Quiet(&r.window)); },
         std::nullopt},
        {"on a container of its own class marked plain",
         [](Readout& r) {
             auto* plain = new Quiet(&r.window);
             DrawnAheadLabel::setPlainGround(plain);
             r.onGround(plain);
         },
         QColor(0, 80, 0)},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Readout inPlace(c.arrange);
        const QImage expected = inPlace.window.grab().toImage();
        Readout ahead(c.arrange);
        const std::optional<DrawnAheadLabel::Look> look = ahead.caption->look();
        ASSERT_TRUE(look.has_value());
        EXPECT_EQ(look->background, c.ground);
        DrawnAheadLabel::drawAhead({ahead.caption}).wait();
        const int before = DrawnAheadLabel::paintsDrawnAhead();
        EXPECT_EQ(ahead.window.grab().toImage(), expected);
        EXPECT_EQ(DrawnAheadLabel::paintsDrawnAhead() - before, c.ground ? 1 : 0);
    }

    // The box's colour changed after the caption was drawn: drawn afresh.
    Readout inPlace({});
    Readout ahead({});
    DrawnAheadLabel::drawAhead({ahead.caption}).wait();
    for (Readout* r : {&inPlace, &ahead}) Readout::fill(r->box, QColor(60, 0, 0));
    const int before = DrawnAheadLabel::paintsDrawnAhead();
    EXPECT_EQ(ahead.window.grab().toImage(), inPlace.window.grab().toImage());
    EXPECT_EQ(DrawnAheadLabel::paintsDrawnAhead() - before, 0);
}

}  // namespace
