#include "operation/DrawnAheadLabel.h"

#include <QPainter>
#include <utility>
#include <vector>

#include "platform/fonts.h"

namespace {

int shownAhead = 0;

}  // namespace

std::optional<DrawnAheadLabel::Look> DrawnAheadLabel::look() const {
    // What a label draws as the style draws its plain text: no frame, margin,
    // indent, wrapping, rich text, shortcut or etched disabled text.
    if (frameWidth() != 0 || margin() != 0 || indent() > 0 || wordWrap() || !isEnabled() || text().contains(u'&') ||
        textFormat() == Qt::RichText || Qt::mightBeRichText(text()) || devicePixelRatioF() != 1.0)
        return std::nullopt;
    Look look{pos(), size(), text(), font(), palette().color(QPalette::WindowText), alignment(), std::nullopt};
    if (autoFillBackground()) {
        const QBrush back = palette().brush(backgroundRole());
        if (back.style() != Qt::SolidPattern || back.color().alpha() != 255) return std::nullopt;
        look.background = back.color();
    }
    return look;
}

void DrawnAheadLabel::paintEvent(QPaintEvent* e) {
    if (const std::optional<Look> now = look()) {
        if (const std::optional<QImage> picture = ahead_.take(*now)) {
            QPainter p(this);
            p.drawImage(0, 0, *picture);
            ++shownAhead;
            return;
        }
    } else {
        ahead_.drop();
    }
    QLabel::paintEvent(e);
}

std::future<void> DrawnAheadLabel::drawAhead(const QList<DrawnAheadLabel*>& labels, const QImage& picture, int lane) {
    const bool pictureUsable = !picture.isNull() && !picture.hasAlphaChannel();
    std::vector<std::pair<Look, std::promise<QImage>>> jobs;
    for (DrawnAheadLabel* l : labels) {
        std::optional<Look> look = l->look();
        if (!look || look->size.isEmpty()) continue;
        if (!look->background && !(pictureUsable && picture.rect().contains(QRect(look->at, look->size)))) continue;
        std::promise<QImage> drawn = l->ahead_.expect(*look);
        look->font = platform::threadCopy(look->font);
        jobs.emplace_back(std::move(*look), std::move(drawn));
    }
    return platform::drawOnThread(
        std::move(jobs),
        [picture](const Look& l) {
            QImage image(l.size, QImage::Format_RGB32);
            QPainter p(&image);
            if (l.background)
                p.fillRect(image.rect(), *l.background);
            else
                p.drawImage(QPoint(0, 0), picture, QRect(l.at, l.size));
            // As the style draws a label's text: its pen in the text colour,
            // left to right, aligned in the whole label.
            p.setFont(l.font);
            p.setPen(QPen(QBrush(l.color), 1));
            p.drawText(QRect(QPoint(0, 0), l.size), int(l.alignment) | Qt::TextForceLeftToRight, l.text);
            return image;
        },
        lane);
}

int DrawnAheadLabel::paintsDrawnAhead() { return shownAhead; }
