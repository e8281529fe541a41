#pragma once
// One of the display's ticket-number labels: a transparent label whose text
// lies on the display's panel picture. The label and the picture under it can
// be drawn ahead on another thread; the label's first paint then copies that
// picture if nothing it shows has changed, and otherwise draws as any label.
#include <QImage>
#include <QLabel>
#include <future>
#include <optional>

#include "platform/paintahead.h"

class TicketNumberLabel : public QLabel {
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
        bool operator==(const Look&) const = default;
    };
    // Null when the label is not drawn as a plain, enabled, single-colour text.
    std::optional<Look> look() const;

    // Draws the labels, each on `picture` (what their window shows under them,
    // from its top-left corner), on a thread of its own. Keep the result until
    // the thread is done (its destructor waits).
    static std::future<void> drawAhead(const QList<TicketNumberLabel*>& labels, const QImage& picture);
    // The picture under the labels has changed: drop what was drawn ahead.
    void dropDrawnAhead() { ahead_.drop(); }
    // How many paints showed a picture drawn ahead (for tests).
    static int paintsDrawnAhead();

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    platform::PaintAhead<Look> ahead_;
};
