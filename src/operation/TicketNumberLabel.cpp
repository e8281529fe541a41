/*
 * Renders label texts over their part of the panel picture on a worker thread, for a later paint
 * to copy. drawAhead stores in each accepted label its look and a future for its image; paintEvent
 * takes that future once and shows the image only if the look still matches, falling back to
 * QLabel's own drawing otherwise.
 */
#include "operation/TicketNumberLabel.h"

#include <QPainter>
#include <utility>
#include <vector>

#include "platform/fonts.h"

namespace {

int shownAhead = 0;

}  // namespace

std::optional<TicketNumberLabel::Look> TicketNumberLabel::look() const {
    // What a label draws as the style draws its plain text: no frame, margin,
    // indent, rich text, shortcut or etched disabled text.
    if (frameWidth() != 0 || margin() != 0 || indent() > 0 || !isEnabled() || text().contains(u'&') ||
        textFormat() == Qt::RichText || Qt::mightBeRichText(text()) || devicePixelRatioF() != 1.0)
        return std::nullopt;
    return Look{pos(), size(), text(), font(), palette().color(QPalette::WindowText), alignment()};
}

void TicketNumberLabel::paintEvent(QPaintEvent* e) {
    if (ahead_.valid()) {
        // Emptied whether or not the look matches, so a picture serves one paint at most. A
        // changed look also skips get(), which would wait for the worker.
        const std::shared_future<QImage> picture = std::exchange(ahead_, {});
        if (look() == aheadLook_) {
            QPainter p(this);
            p.drawImage(0, 0, picture.get());
            ++shownAhead;
            return;
        }
    }
    QLabel::paintEvent(e);
}

std::future<void> TicketNumberLabel::drawAhead(const QList<TicketNumberLabel*>& labels, const QImage& picture) {
    struct Job {
        Look look;
        std::promise<QImage> image;
    };
    std::vector<Job> jobs;
    if (picture.hasAlphaChannel()) return {};
    for (TicketNumberLabel* l : labels) {
        const std::optional<Look> look = l->look();
        // A label reaching past the picture's edge would have pixels in its image with nothing
        // drawn under the text.
        if (!look || !picture.rect().contains(QRect(look->at, look->size))) continue;
        Job job{*look, {}};
        l->aheadLook_ = job.look;
        l->ahead_ = job.image.get_future().share();
        // Replaced only after aheadLook_ is stored, so the paint compares against the label's own
        // font.
        job.look.font = platform::threadCopy(job.look.font);
        jobs.push_back(std::move(job));
    }
    return std::async(std::launch::async, [jobs = std::move(jobs), picture]() mutable {
        for (Job& job : jobs) {
            const Look& l = job.look;
            QImage image(l.size, QImage::Format_RGB32);
            QPainter p(&image);
            p.drawImage(QPoint(0, 0), picture, QRect(l.at, l.size));
            // As the style draws a label's text: its pen in the text colour,
            // left to right, aligned in the whole label.
            p.setFont(l.font);
            p.setPen(QPen(QBrush(l.color), 1));
            p.drawText(QRect(QPoint(0, 0), l.size), int(l.alignment) | Qt::TextForceLeftToRight, l.text);
            // The painter must let go of the image before it is moved into the promise.
            p.end();
            job.image.set_value(std::move(image));
        }
    });
}

int TicketNumberLabel::paintsDrawnAhead() { return shownAhead; }
