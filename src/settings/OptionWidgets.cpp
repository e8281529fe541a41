// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/OptionWidgets.h"

#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextLayout>
#include <algorithm>

#include "platform/color.h"

namespace options {
namespace {

// Marks the blanks in a one-line caption over which lists are laid; paintWrapped both looks for it
// and splits at it.
constexpr QChar kIdeographicSpace(0x3000);

// The distance from line to line. QFont::pixelSize is -1 for a font sized in points, and then the
// font's natural height stands in.
int pitchOf(const QFont& font, const QFontMetrics& fm) { return font.pixelSize() > 0 ? font.pixelSize() : fm.height(); }

// Draws one check box or option button: the indicator by the style, the caption
// by hand so that it wraps at the design pitch. A one-line caption with blanks
// for lists laid over it puts each blank where the design face would: an
// ideographic space two thirds of an em wide.
template <class Button>
void paintWrapped(Button* b, QStyle::ControlElement element, QStyle::SubElement contents) {
    // Button is WrapCheckBox or WrapRadioButton; element and contents name the matching parts of
    // the style.
    QStylePainter p(b);
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.state |= b->isChecked() ? QStyle::State_On : QStyle::State_Off;
    if (b->isDown()) opt.state |= QStyle::State_Sunken;
    // isChecked is also true for a grey box, so State_On has been set by now and must be taken off
    // before State_NoChange is put in. Option buttons have no checkState, hence the compile-time
    // test.
    if constexpr (std::is_same_v<Button, WrapCheckBox>) {
        if (b->checkState() == Qt::PartiallyChecked)
            opt.state = (opt.state & ~QStyle::State_On) | QStyle::State_NoChange;
    }
    // initFrom fills in no text, so the style draws the indicator alone and the caption is not
    // drawn twice.
    p.drawControl(element, opt);
    const QString caption = b->text();
    // The caption may use the box's whole height: the designed boxes are only
    // as tall as one line of the design face.
    QRect r = b->style()->subElementRect(contents, &opt, b);
    r.setTop(0);
    r.setBottom(b->height() - 1);
    const QColor color =
        opt.palette.color(b->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
    const int pitch = pitchOf(b->font(), b->fontMetrics());
    // With a 12 pixel font a box 24 high gets two lines and one 23 high stays at one.
    const bool twoLines = r.height() >= 2 * pitch;
    if (twoLines || !caption.contains(kIdeographicSpace)) {
        drawDesignText(p, r, caption, Qt::AlignLeft | Qt::AlignVCenter, twoLines, color);
        return;
    }
    // Whole pixels: a 12 pixel font gives 8 for each ideographic space. Lists laid over the
    // caption depend on this width.
    const int blank = b->font().pixelSize() * 2 / 3;
    int x = r.left();
    // Empty pieces are kept, so two spaces in a row move x on by two blanks.
    for (const QString& piece : caption.split(kIdeographicSpace)) {
        const int w = b->fontMetrics().horizontalAdvance(piece);
        // The extra pixel of width keeps the piece from being squeezed by drawDesignText, which
        // tightens any text wider than its box.
        drawDesignText(p, QRect(x, r.top(), w + 1, r.height()), piece, Qt::AlignLeft | Qt::AlignVCenter, false, color);
        x += w + blank;
    }
}

}  // namespace

void drawDesignText(QPainter& p, const QRect& r, const QString& text, Qt::Alignment align, bool wrap,
                    const QColor& color) {
    QFont font = p.font();
    const QFontMetrics fm(font);
    const int pitch = pitchOf(font, fm);
    // A box of one line never wraps; a caption wider than it (the IPA faces run
    // a little wider than the design face) is drawn closer together to fit.
    if (r.height() < 2 * pitch) wrap = false;
    // A single character has no gap to tighten, and the division by size() - 1 would be by zero.
    if (!wrap && text.size() > 1) {
        // Spreads the excess over the gaps: 11 characters 110 pixels wide in a box of 100 get -10
        // / 10, one pixel less after each character.
        const int natural = fm.horizontalAdvance(text);
        if (natural > r.width())
            font.setLetterSpacing(QFont::AbsoluteSpacing, -qreal(natural - r.width()) / qreal(text.size() - 1));
    }
    QTextLayout layout(text, font, p.device());
    QTextOption to;
    to.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    // Only the horizontal part goes to the layout; the vertical place is worked out below from the
    // height of the block.
    to.setAlignment(align & Qt::AlignHorizontal_Mask);
    layout.setTextOption(to);
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(r.width());
        // Lines are set at multiples of the pitch instead of the natural line height: at a pitch
        // of 12 they start at 0, 12 and 24.
        line.setPosition(QPointF(0, lines * pitch));
        ++lines;
    }
    layout.endLayout();
    // The last line counts with its full font height: three lines at pitch 12 in a font 13 high
    // make 2 * 12 + 13 = 37.
    const int block = std::max(lines - 1, 0) * pitch + fm.height();
    int top = r.top();
    if (align & Qt::AlignVCenter) {
        top += (r.height() - block) / 2;
    } else if (align & Qt::AlignBottom) {
        top += r.height() - block;
    } else if (block > r.height()) {
        // The face's extra pixel of height lies above its glyphs: a block one
        // pixel too tall for its box gives that up rather than its last line.
        top -= std::min(block - r.height(), fm.height() - pitch);
    }
    // Saved and restored so that the pen and clip do not reach the caller's next drawing. The clip
    // is intersected, which keeps any clip the painter already has.
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    p.setPen(color);
    layout.draw(&p, QPointF(r.left(), top));
    p.restore();
}

void DesignLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (autoFillBackground()) p.fillRect(rect(), palette().color(backgroundRole()));
    const QRect r = contentsRect();
    p.setFont(font());
    const QColor color = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
    // The usual label: text first, then the frame over it. The branch for blank runs below draws
    // no frame.
    if (!blankRuns_) {
        drawDesignText(p, r, text(), alignment(), wordWrap(), color);
        if (frameStyle() != QFrame::NoFrame) drawFrame(&p);
        return;
    }
    static const QRegularExpression kBlankRun(QStringLiteral("[ \\x{3000}]+"));
    // Empty parts are dropped, so blanks at the start or end of the caption add no line.
    const QStringList pieces = text().split(kBlankRun, Qt::SkipEmptyParts);
    const int pitch = pitchOf(font(), fontMetrics());
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // Of three pieces only the second is a middle one; with two pieces both stay at the left.
        const bool middle = i > 0 && i + 1 < pieces.size();
        // Each piece takes every second line: at a pitch of 12 they start at 0, 24 and 48, with
        // empty lines between. The height of one pitch makes drawDesignText keep a piece on one
        // line and tighten it if it is too wide.
        drawDesignText(p, QRect(r.left(), r.top() + int(2 * i) * pitch, r.width(), pitch), pieces[i],
                       (middle ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop, false, color);
    }
}

void WrapCheckBox::paintEvent(QPaintEvent*) { paintWrapped(this, QStyle::CE_CheckBox, QStyle::SE_CheckBoxContents); }

void FrameTitleCheckBox::paintEvent(QPaintEvent* event) {
    if (QWidget* ground = parentWidget()) {
        // What lies under the container (the window's fill), then the container's own drawing.
        const qreal ratio = devicePixelRatioF();
        // Made in device pixels and given the ratio, so the drawing below uses widget coordinates
        // and stays sharp on a scaled screen.
        QImage under(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        under.setDevicePixelRatio(ratio);
        under.fill(palette().color(QPalette::Window));
        // The empty flags leave out the container's children, so this box is not drawn into its
        // own background, and also the window background, which the fill above supplies.
        // geometry() is in the container's coordinates, so just the part under this box is taken.
        ground->render(&under, QPoint(), QRegion(geometry()), QWidget::RenderFlags());
        // The painter is a temporary that ends with this statement. It must be gone before the
        // base class opens its own, since a widget takes one active painter at a time.
        QPainter(this).drawImage(0, 0, under);
    }
    WrapCheckBox::paintEvent(event);
}

void WrapRadioButton::paintEvent(QPaintEvent*) {
    paintWrapped(this, QStyle::CE_RadioButton, QStyle::SE_RadioButtonContents);
}

void PageButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QString caption = opt.text;
    // The caption is taken out so that the style draws only the button's face; it is drawn by hand
    // afterwards at the design pitch.
    opt.text.clear();
    p.drawControl(QStyle::CE_PushButton, opt);
    // Keeps the caption 3 pixels off the edges and moves it one pixel right and down while the
    // button is pressed or selected.
    const QRect r = rect().adjusted(3, 3, -3, -3).translated(isDown() || isChecked() ? QPoint(1, 1) : QPoint());
    const QColor color = opt.palette.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    drawDesignText(p, r, caption, Qt::AlignCenter, true, color);
}

// Without this, a push button in a QDialog can become the default one and be pressed by the Enter
// key.
ColorButton::ColorButton(QWidget* parent) : QPushButton(parent) { setAutoDefault(false); }

QColor ColorButton::backColor() const { return platform::fromBgr(value_); }

void ColorButton::setBackColor(const QColor& color) { setColorValue(platform::toBgr(color)); }

void ColorButton::setColorValue(uint32_t value) {
    // Setting the value already held neither repaints nor signals, so a handler that writes the
    // same value back does not start a loop. A new button holds 0, and setting 0 on it emits
    // nothing.
    if (value == value_) return;
    value_ = value;
    update();
    emit colorValueChanged();
}

void ColorButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    opt.text.clear();
    // Only the bevel is drawn by the style; the colour then fills the face inside a 3 pixel
    // margin, leaving the edge visible.
    p.drawControl(QStyle::CE_PushButtonBevel, opt);
    p.fillRect(rect().adjusted(3, 3, -3, -3), backColor());
}

// Gives the same three values that OptionSettings accepts for a check box.
int16_t checkValue(const QCheckBox* box) {
    switch (box->checkState()) {
        case Qt::Checked:
            return 1;
        case Qt::PartiallyChecked:
            return 2;
        default:
            return 0;
    }
}

bool setCheckValue(QCheckBox* box, int value) {
    // Refused before the box is touched, so it keeps its earlier state.
    if (value < 0 || value > 2) return false;
    // Grey is a value a file can hold, not one the operator picks: the box is
    // three-state only while it shows it.
    box->setTristate(value == 2);
    box->setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    return true;
}

// Builds names in the form the field table uses for its controls: "Command9" and 2 give
// "Command9(2)".
QString indexed(const char* name, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i); }

DesignLabel* label(QWidget* parent, const QString& name, const QRect& r, const QString& text) {
    auto* l = placed(new DesignLabel(text, parent), name, r);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Wrapping is asked for on every label, but drawDesignText drops it in a box less than two
    // lines high.
    l->setWordWrap(true);
    return l;
}

QLineEdit* textBox(QWidget* parent, const QString& name, const QRect& r) {
    return placed(new QLineEdit(parent), name, r);
}

QPushButton* button(QWidget* parent, const QString& name, const QRect& r, const QString& text) {
    auto* b = placed(new QPushButton(text, parent), name, r);
    b->setAutoDefault(false);
    return b;
}

QPushButton* pageButton(QWidget* parent, const QString& name, const QRect& r, const QString& text) {
    auto* b = placed(new PageButton(text, parent), name, r);
    // Checkable makes the button stay pressed after a click. Nothing here releases the other page
    // buttons; that is left to the caller.
    b->setCheckable(true);
    b->setAutoDefault(false);
    return b;
}

QGroupBox* frame(QWidget* parent, const QString& name, const QRect& r, const QString& caption) {
    return placed(new QGroupBox(caption, parent), name, r);
}

QCheckBox* check(QWidget* parent, const QString& name, const QRect& r, const QString& text, bool ticked) {
    auto* c = placed(new WrapCheckBox(text, parent), name, r);
    // Set before the caller has the pointer, so none of its handlers can see this first change.
    c->setChecked(ticked);
    return c;
}

QRadioButton* option(QWidget* parent, const QString& name, const QRect& r, const QString& text, bool selected) {
    // Qt makes radio buttons with the same parent exclusive, so the buttons of one group belong in
    // a container of their own.
    auto* o = placed(new WrapRadioButton(text, parent), name, r);
    o->setChecked(selected);
    return o;
}

QComboBox* list(QWidget* parent, const QString& name, const QRect& r, const QStringList& entries) {
    auto* c = placed(new QComboBox(parent), name, r);
    c->addItems(entries);
    // Must follow addItems: filling an empty combo box selects its first entry, and -1 is the
    // value for no choice.
    c->setCurrentIndex(-1);
    return c;
}

ColorButton* colorButton(QWidget* parent, const QString& name, const QRect& r, uint32_t bgr) {
    auto* b = placed(new ColorButton(parent), name, r);
    b->setColorValue(bgr);
    return b;
}

}  // namespace options
