#include "operation/DrawnAheadLabel.h"

#include <QPainter>
#include <QPicture>
#include <QStyle>
#include <QVariant>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/fonts.h"

namespace {

int shownAhead = 0;
constexpr char kPlainGround[] = "k72PlainGround";

// The colour of a widget's background brush, if that is one opaque colour.
std::optional<QColor> opaqueBackground(const QWidget& w) {
    const QBrush back = w.palette().brush(w.backgroundRole());
    if (back.style() != Qt::SolidPattern || back.color().alpha() != 255) return std::nullopt;
    return back.color();
}

// The widget's own fill, where it fills itself with one opaque colour and no
// style sheet draws it instead.
std::optional<QColor> solidFill(const QWidget& w) {
    if (!(w.autoFillBackground() || w.isWindow()) || w.testAttribute(Qt::WA_NoSystemBackground) ||
        w.testAttribute(Qt::WA_TranslucentBackground) || w.graphicsEffect() || w.style()->inherits("QStyleSheetStyle"))
        return std::nullopt;
    return opaqueBackground(w);
}

// Whether the rectangle (in the widget's parent) lies inside its contents,
// clear of its frame.
bool insideContents(const QWidget& w, const QRect& r, QPoint origin) {
    return QRect(origin + w.contentsRect().topLeft(), w.contentsRect().size()).contains(r);
}

}  // namespace

std::optional<DrawnAheadLabel::Look> DrawnAheadLabel::look() const {
    // What a label draws as the style draws its plain text: no frame, margin,
    // indent, wrapping, rich text, shortcut or etched disabled text.
    if (frameWidth() != 0 || margin() != 0 || indent() > 0 || wordWrap() || !isEnabled() || text().contains(u'&') ||
        textFormat() == Qt::RichText || Qt::mightBeRichText(text()) || devicePixelRatioF() != 1.0)
        return std::nullopt;
    Look look{pos(), size(), text(), font(), palette().color(QPalette::WindowText), alignment(), std::nullopt};
    if (autoFillBackground()) {
        look.background = opaqueBackground(*this);
        if (!look.background) return std::nullopt;
    } else {
        look.background = groundColor();
    }
    return look;
}

void DrawnAheadLabel::setPlainGround(QWidget* ground) { ground->setProperty(kPlainGround, true); }

std::optional<QColor> DrawnAheadLabel::groundColor() const {
    const QWidget* parent = parentWidget();
    if (!parent) return std::nullopt;
    // The part of the label its parent shows.
    const QRect r = geometry() & parent->rect();
    if (r.isEmpty()) return std::nullopt;
    // Siblings lower in the stack paint before this label: the nearest one
    // under it must be a filled label showing nothing but its fill there.
    const QObjectList& siblings = parent->children();
    for (qsizetype i = siblings.indexOf(this) - 1; i >= 0; --i) {
        const auto* w = qobject_cast<const QWidget*>(siblings[i]);
        if (!w || w->isWindow() || !w->isVisibleTo(parent) || !w->geometry().intersects(r)) continue;
        // Of a class known to draw no more than that (a subclass may paint
        // anything, with or without a meta-object of its own).
        const auto* l = qobject_cast<const QLabel*>(w);
        if (!l || (typeid(*l) != typeid(QLabel) && typeid(*l) != typeid(DrawnAheadLabel)) || !l->text().isEmpty() ||
            !l->pixmap().isNull() || l->movie() || !l->picture().isNull() || !insideContents(*l, r, l->pos()))
            return std::nullopt;
        return solidFill(*l);
    }
    // Else the parent's own fill, inside its frame.
    const bool plain = typeid(*parent) == typeid(QWidget) || typeid(*parent) == typeid(QFrame) ||
                       parent->property(kPlainGround).toBool();
    if (!plain || !insideContents(*parent, r, QPoint())) return std::nullopt;
    return solidFill(*parent);
}

void DrawnAheadLabel::paintEvent(QPaintEvent* e) {
    // The look is asked for only while a picture waits: every later paint
    // draws in place.
    if (ahead_.pending()) {
        const std::optional<Look> now = look();
        if (const std::optional<QImage> picture = now ? ahead_.take(*now) : std::nullopt) {
            QPainter p(this);
            p.drawImage(0, 0, *picture);
            ++shownAhead;
            return;
        }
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
