// The panel's buttons drawn ahead on another thread: the picture a first paint
// copies is the one the button would have drawn, and a button whose look has
// changed since is drawn afresh.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <memory>

#include "operation/PanelButton.h"
#include "platform/fonts.h"

namespace {

using platform::captionFont;
using platform::kMsPGothic;

// The setup is kept as a function so that the same look can be given to several separate buttons,
// one for each way of drawing.
struct Case {
    const char* name;
    QString caption;
    QSize size;
    QFont font;
    std::function<void(PanelButton&)> setUp;
};

std::vector<Case> cases() {
    return {
        {"word", QStringLiteral("設定..."), {71, 21}, platform::designFont(kMsPGothic, 9), [](PanelButton&) {}},
        {"digit key", QStringLiteral("7"), {30, 26}, captionFont(kMsPGothic, 15.75, true),
         [](PanelButton& b) { b.setFaceColor(QColor(0xC0, 0xC0, 0xC0)); }},
        {"wrapped caption", QStringLiteral("データ送り"), {46, 50}, captionFont(kMsPGothic, 9),
         [](PanelButton& b) { b.setFaceColor(Qt::yellow); }},
        {"checked", QStringLiteral("ON1"), {34, 22}, captionFont(kMsPGothic, 9),
         [](PanelButton& b) {
             b.setTextColor(Qt::blue);
             b.setCheckable(true);
             b.setChecked(true);
         }},
        {"disabled", QStringLiteral("区間"), {30, 26}, captionFont(kMsPGothic, 8.25),
         [](PanelButton& b) { b.setEnabled(false); }},
    };
}

// Returns a new button that has not been painted yet. This matters because a picture drawn ahead
// serves the first paint only, so a button cannot be used again for a second comparison.
std::unique_ptr<PanelButton> make(const Case& c) {
    auto b = std::make_unique<PanelButton>(c.caption);
    b->setFont(c.font);
    b->resize(c.size);
    c.setUp(*b);
    return b;
}

TEST(PanelButton, AButtonDrawnAheadLooksAsOneDrawnInPlace) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        // The reference comes from a button of its own that never went through drawAhead.
        const QImage inPlace = make(c)->grab().toImage();
        auto b = make(c);
        // Waiting makes sure that the picture is finished before the first paint asks for it;
        // without it the count below would depend on timing.
        PanelButton::drawAhead({b.get()}).wait();
        // The counter is shared by all buttons and keeps growing from case to case, so only the
        // difference is compared.
        const int before = PanelButton::paintsDrawnAhead();
        EXPECT_EQ(b->grab().toImage(), inPlace);
        EXPECT_EQ(PanelButton::paintsDrawnAhead(), before + 1);
        // The picture serves the first paint only.
        EXPECT_EQ(b->grab().toImage(), inPlace);
        EXPECT_EQ(PanelButton::paintsDrawnAhead(), before + 1);
    }
}

TEST(PanelButton, AButtonWhoseLookChangedIsDrawnAfresh) {
    // Each change touches one thing that affects the drawing: text colour, face colour, caption,
    // size, pressed state or enabled state.
    const std::function<void(PanelButton&)> changes[] = {
        [](PanelButton& b) { b.setTextColor(Qt::red); },
        [](PanelButton& b) { b.setFaceColor(Qt::green); },
        [](PanelButton& b) { b.setText(QStringLiteral("調整")); },
        [](PanelButton& b) { b.resize(b.width() + 4, b.height()); },
        [](PanelButton& b) { b.setDown(true); },
        [](PanelButton& b) { b.setEnabled(!b.isEnabled()); },
    };
    for (const Case& c : cases()) {
        for (const auto& change : changes) {
            SCOPED_TRACE(c.name);
            auto expected = make(c);
            // The change is made before this button's first paint, so its picture shows what a
            // fresh drawing of the new look should be.
            change(*expected);
            auto b = make(c);
            PanelButton::drawAhead({b.get()}).wait();
            // The change must come after the picture is finished and before the paint, so that the
            // stored picture is out of date when it is asked for.
            change(*b);
            // Pressing a checked button changes nothing that is drawn.
            const bool changed = !(expected->look() == make(c)->look());
            const int before = PanelButton::paintsDrawnAhead();
            EXPECT_EQ(b->grab().toImage(), expected->grab().toImage());
            // A changed look must leave the counter alone, while an unchanged one still uses the
            // stored picture and adds 1. The grab of the expected button adds nothing, since it
            // was not drawn ahead.
            EXPECT_EQ(PanelButton::paintsDrawnAhead(), before + (changed ? 0 : 1));
        }
    }
}

}  // namespace
