#pragma once
// A label with one line of plain text that can be drawn ahead on another
// thread: on its own background colour; if transparent, on the one colour
// that plainly shows under it (a filled label with no text of its own, or a
// filled container that paints nothing but its background), or else on the
// part of its window's picture under it (the display's ticket numbers on the
// panel picture). Its first paint then copies that picture if nothing it
// shows has changed, and otherwise draws as any label.
#include <QImage>
#include <QLabel>
#include <future>
#include <optional>

#include "platform/paintahead.h"

class DrawnAheadLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // Everything the label's first paint shows besides the picture under it.
    struct Look {
        QPoint at;
        QSize size;
        QString text;
        QFont font;
        QColor color;
        Qt::Alignment alignment;
        std::optional<QColor> background;  // filled behind the text; else the picture shows
        bool operator==(const Look&) const = default;
    };
    // Marks a window or container that paints nothing but its background
    // (a plain QWidget or QFrame is taken as such without the mark).
    static void setPlainGround(QWidget* ground);
    // Null when the label is not drawn as a plain, enabled, single-colour text
    // on a plain background or none.
    std::optional<Look> look() const;

    // Draws the labels on a thread of the lane (platform::drawOnThread): each on its
    // background, or on `picture` (what their window shows under them, from
    // its top-left corner) where transparent; a transparent label outside the
    // picture, or with no picture, draws in place.
    static std::future<void> drawAhead(const QList<DrawnAheadLabel*>& labels, const QImage& picture = {}, int lane = 0);
    // The picture under the labels has changed: drop what was drawn ahead.
    void dropDrawnAhead() { ahead_.drop(); }
    // How many paints showed a picture drawn ahead (for tests).
    static int paintsDrawnAhead();

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    std::optional<QColor> groundColor() const;

    platform::PaintAhead<Look> ahead_;
};
