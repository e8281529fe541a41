// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/R_Degit.h"

#include <QAccessible>
#include <QCache>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRawFont>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/QRB4ResWidgets.h"
#include "platform/color.h"
#include "platform/dlg100.h"
#include "platform/fonts.h"

using degit::DegitValue;

// Shows a value as digits over a run of unlit "8"s, painted from an image the widget keeps, and
// reports changed readings to assistive technology. DrawDegit records a pending drawing with its
// text already formatted; drawPending makes the pixels when the widget is painted or its image is
// about to change size. Finished cells and prepared faces sit in static caches shared by all
// elements, so an equal drawing is reused instead of made again. setValue also asks for an
// announcement, which waits while an AnnouncementHold is alive.
size_t qHash(const R_Degit::Drawing& k, size_t seed = 0) {
    return qHashMulti(seed, k.size.width(), k.size.height(), k.back, k.unlit, k.lit, k.style, k.degitSize, k.keta,
                      k.bold, k.charExtra, k.text);
}

namespace {

constexpr int kMaxKeta = 15;

// Maps a size outside 1 to 3 to row 0, so it can index the size tables directly.
int sizeRow(int16_t degitSize) { return degitSize >= 1 && degitSize <= 3 ? degitSize : 0; }

// A face at one size, weight and spacing, with letter spacing that makes
// every character's advance exactly one digit cell plus CharExtra.
struct Face {
    QFont font;
    QFontMetricsF metrics{QFont()};
    qreal baseline = 0;  // text cell top at y -1
    // The face's own glyphs for ASCII, with their advances including the
    // spacing: texts made only of these skip the general text layout.
    QRawFont raw;
    // 0 marks a character the table does not cover, as glyph 0 is a font's missing-glyph entry.
    std::array<quint32, 128> glyph{};
    std::array<qreal, 128> advance{};

    // text as a run of the face's glyphs and its width; false when a
    // character is not in the face (the general layout then finds a font).
    bool layout(const QString& text, QGlyphRun& run, qreal& width) const {
        QList<quint32> indexes;
        QList<QPointF> positions;
        indexes.reserve(text.size());
        positions.reserve(text.size());
        qreal x = 0;
        for (QChar c : text) {
            const char16_t u = c.unicode();
            // One uncovered character sends the whole text to the general layout, so a text is
            // never drawn half one way and half the other.
            if (u >= 128 || glyph[u] == 0) return false;
            indexes.append(glyph[u]);
            positions.append(QPointF(x, 0));
            x += advance[u];
        }
        run.setRawFont(raw);
        run.setGlyphIndexes(indexes);
        run.setPositions(positions);
        width = x;
        return true;
    }

    // Writes text with its left end at x and returns its measured width.
    qreal write(QPainter& p, qreal x, const QString& text) const {
        QGlyphRun run;
        qreal width = 0;
        if (layout(text, run, width)) {
            p.drawGlyphRun(QPointF(x, baseline), run);
        } else {
            p.setFont(font);
            p.drawText(QPointF(x, baseline), text);
        }
        return width;
    }

    // Uses the same layout as write, so the width used to align a text matches the glyphs that are
    // drawn.
    qreal measure(const QString& text) const {
        QGlyphRun run;
        qreal width = 0;
        return layout(text, run, width) ? width : metrics.horizontalAdvance(text);
    }
};

const Face& faceFor(int16_t style, int16_t size, bool bold, int32_t charExtra) {
    static QHash<quint64, Face> cache;
    // Style takes the top 16 bits, then come the size row, the bold flag and, in the low 32 bits,
    // charExtra. The casts through unsigned types keep a negative value from spreading its sign
    // bits over the other fields. The returned reference points into the hash, so use it before
    // the next call, whose insert may move the entries.
    const quint64 key = (quint64(uint16_t(style)) << 48) | (quint64(sizeRow(size)) << 40) | (quint64(bold) << 32) |
                        quint64(uint32_t(charExtra));
    auto it = cache.find(key);
    if (it != cache.end()) return *it;
    Face f;
    f.font = platform::designFont(R_Degit::faceName(style), R_Degit::pointSize(size), bold);
    f.font.setHintingPreference(QFont::PreferNoHinting);
    // Kerning would change advances by pair and pull digits off their cells.
    f.font.setKerning(false);
    const qreal eight = QFontMetricsF(f.font).horizontalAdvance(QLatin1Char('8'));
    // Measured before any spacing is set. At size 0 the cell is 13 wide, so an "8" that advances
    // 11.5 gets 1.5 more, plus charExtra.
    const qreal spacing = R_Degit::digitWidth(size) - eight + charExtra;
    f.font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    // Taken again now that the spacing is set, so that widths measured by the general layout
    // include it.
    f.metrics = QFontMetricsF(f.font);
    f.baseline = -1 + QFontMetrics(f.font).ascent();
    f.raw = QRawFont::fromFont(f.font);
    // When another family was substituted, the glyph table stays empty and every text takes the
    // general layout.
    if (f.raw.isValid() && f.raw.familyName() == f.font.family()) {
        for (char16_t u = 32; u < 127; ++u) {
            if (!f.raw.supportsCharacter(QChar(u))) continue;
            const QList<quint32> g = f.raw.glyphIndexesForString(QString(QChar(u)));
            if (g.size() != 1 || g[0] == 0) continue;
            f.glyph[u] = g[0];
            // The raw font knows nothing of the QFont's letter spacing, so it is added here.
            f.advance[u] = f.raw.advancesForGlyphIndexes(g).value(0).x() + spacing;
        }
    }
    return *cache.insert(key, f);
}

// Cells drawn alike share one image: the fare cells mostly show the same few
// texts (all of them the unlit run at start-up), so a drawing is looked up by
// everything that goes into it before it is made again.
// Costs in bytes of pixels: some hundred cells' worth.
QCache<R_Degit::Drawing, QImage>& drawnCells() {
    // The limit is 2097152 bytes. A four-digit cell at size 0 is 52 x 20 pixels of 4 bytes, 4160
    // in all, so about 504 of them fit.
    static QCache<R_Degit::Drawing, QImage> cache(1 << 21);
    return cache;
}

// Out-of-range numbers stop at the limits instead of wrapping: 40000 becomes 32767. What does not
// convert gives 0.
int16_t toInt16(const QVariant& v) {
    const qlonglong n = v.toLongLong();
    return int16_t(std::clamp<qlonglong>(n, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

// Keeps the kind in the variant's type, so variantToValue gives back an integer, a real or a text
// as it was.
QVariant valueToVariant(const DegitValue& v) {
    if (v.isInteger()) return QVariant::fromValue<short>(v.toInteger());
    if (v.isReal()) return QVariant(v.toReal());
    return QVariant(v.toText());
}

// The stored type decides the kind: a double 9 stays a real, though it would fit 16 bits. Other
// types are tried as whole numbers, going to a real beyond 16 bits; an empty variant or a failed
// conversion gives the integer 0.
DegitValue variantToValue(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            return DegitValue(v.toDouble());
        case QMetaType::QString:
        case QMetaType::QByteArray:
            return DegitValue(v.toString());
        default:
            break;
    }
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (!ok) return DegitValue();
    if (n >= std::numeric_limits<int16_t>::min() && n <= std::numeric_limits<int16_t>::max())
        return DegitValue(int16_t(n));
    return DegitValue(double(n));
}

// The live sample of the digit settings dialog: how 0, -1, the empty value
// and an ordinary number show in the owner's look under the chosen settings.
void makeDlg100Sample(QRB4Res::Dlg100& dlg, QWidget* owner) {
    // Null when the owner is not a digit element; the samples then keep their default look.
    const auto* model = qobject_cast<const R_Degit*>(owner);
    auto* grid = new QGridLayout;
    const std::pair<QString, DegitValue> rows[] = {
        {QStringLiteral("0 のとき:"), DegitValue(int16_t(0))},
        {QStringLiteral("-1 のとき:"), DegitValue(int16_t(-1))},
        {QStringLiteral("空欄のとき:"), DegitValue(QString())},
        {QStringLiteral("5 のとき:"), DegitValue(int16_t(5))},
    };
    int row = 0;
    for (const auto& [caption, value] : rows) {
        auto* sample = new R_Degit(dlg.sampleArea());
        sample->setUserSet(false);
        if (model) {
            sample->setDegitSize(model->DegitSize());
            sample->setDegitStyle(model->DegitStyle());
            sample->setBaseForeColor(model->BaseForeColor());
            sample->setDegitForeColor(model->DegitForeColor());
            sample->setBackColor(model->BackColor());
        }
        // Must come before apply, because setShift and setFillZero limit their values by the
        // current Keta.
        sample->setKeta(dlg.keta());
        sample->setFixedSize(sample->size());
        // Sets the value last because setValue redraws, while the three setters before it do not
        // ask for a redraw themselves. The value is copied into the closure, which outlives this
        // loop.
        auto apply = [sample, value = value](int16_t zeroMode, int16_t shift, int16_t fillZero) {
            sample->setZeroMode(zeroMode);
            sample->setShift(shift);
            sample->setFillZero(fillZero);
            sample->setValue(value);
        };
        apply(dlg.zeroMode(), dlg.shift(), dlg.fillZero());
        // With the sample as context, the connection ends when the sample is destroyed.
        QObject::connect(&dlg, &QRB4Res::Dlg100::settingsChanged, sample, apply);
        grid->addWidget(new QLabel(caption, dlg.sampleArea()), row, 0);
        grid->addWidget(sample, row, 1, Qt::AlignLeft);
        ++row;
    }
    // The empty third column takes the spare width, keeping captions and samples together on the
    // left.
    grid->setColumnStretch(2, 1);
    // The cast needs the sample area to have a box layout already; that layout then owns the grid.
    static_cast<QBoxLayout*>(dlg.sampleArea()->layout())->addLayout(grid);
}

}  // namespace

int R_Degit::digitWidth(int16_t degitSize) {
    // Indexed by size row, not by rising width: row 3 is the smallest. The height and point tables
    // use the same order.
    static constexpr int widths[] = {13, 17, 19, 11};
    return widths[sizeRow(degitSize)];
}

int R_Degit::digitHeight(int16_t degitSize) {
    static constexpr int heights[] = {20, 26, 29, 15};
    return heights[sizeRow(degitSize)];
}

int R_Degit::pointSize(int16_t degitSize) {
    static constexpr int points[] = {18, 24, 27, 14};
    return points[sizeRow(degitSize)];
}

QString R_Degit::faceName(int16_t degitStyle) {
    switch (degitStyle) {
        case 1:
            return QStringLiteral("R_DegitB");
        case 2:
            return QStringLiteral("R_DegitC");
        default:
            return QStringLiteral("R_DegitA");
    }
}

void R_Degit::installDialogSample() { QRB4Res::setDlg100SampleMaker(makeDlg100Sample); }

R_Degit::R_Degit(QWidget* parent) : QWidget(parent) {
    // Qt no longer clears the background, so paintEvent must cover the whole widget;
    // matchImageToSize keeps the image at the widget's size for that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The first drawing knows no positions yet: it only clears to the background.
    applySize();
}

// Layouts are offered the current size, which applySize derives from Keta and DegitSize.
QSize R_Degit::sizeHint() const { return size(); }

void R_Degit::applySize() {
    // readProperties stores Keta without a limit, so it is clamped here. Keta 4 at size 0 gives 52
    // x 20 pixels; 0 or less gives no width.
    const int positions = std::clamp<int>(keta_, 0, kMaxKeta);
    resize(positions * digitWidth(degitSize_), digitHeight(degitSize_));
    // A hidden widget gets its resize event only when shown: follow at once.
    matchImageToSize();
}

void R_Degit::setValue(const DegitValue& value) {
    // Stored first, since the announcement below reads the value back through the element.
    value_ = value;
    changed();
    redraw();
    announceValue();
}

void R_Degit::setKeta(int16_t keta) {
    // A value outside 1 to 15 falls back to 4 rather than to the nearest limit, so 20 gives 4.
    keta_ = keta <= 0 || keta > kMaxKeta ? int16_t(4) : keta;
    changed();
    applySize();
    redraw();
}

void R_Degit::setShift(int16_t shift) {
    // At most Keta - 1, which leaves a position for a digit: Keta 4 allows 0 to 3. The second test
    // lifts a negative limit or argument to 0. Set Keta first, as the limit is the one in force at
    // the call.
    if (shift > keta_ - 1) shift = int16_t(keta_ - 1);
    if (shift < 0) shift = 0;
    shift_ = shift;
    changed();
}

void R_Degit::setFillZero(int16_t fillZero) {
    // Negative values are kept; fillZeros treats them as no fill.
    fillZero_ = std::min(fillZero, keta_);
    changed();
}

void R_Degit::setZeroMode(int16_t zeroMode) {
    // Negative modes are kept, and substituteZero passes the value through unchanged for them.
    zeroMode_ = zeroMode >= 4 ? int16_t(0) : zeroMode;
    changed();
}

void R_Degit::setDegitSize(int16_t degitSize) {
    degitSize_ = int16_t(sizeRow(degitSize));
    changed();
    // Resizes before the redraw, so that the new drawing goes into an image of the new size.
    applySize();
    redraw();
}

void R_Degit::setDegitStyle(int16_t degitStyle) {
    // Stored unchecked; faceName uses its default face for styles it does not know.
    degitStyle_ = degitStyle;
    changed();
    redraw();
}

void R_Degit::setBaseForeColor(uint32_t color) {
    baseForeColor_ = color;
    changed();
    redraw();
}

void R_Degit::setDegitForeColor(uint32_t color) {
    degitForeColor_ = color;
    changed();
    redraw();
}

void R_Degit::setBackColor(uint32_t color) {
    backColor_ = color;
    changed();
    redraw();
}

void R_Degit::setUserSet(bool userSet) {
    userSet_ = userSet;
    changed();
}

void R_Degit::ResetDegit(bool flag) {
    // The three settings are neutral while the value is set, so that neither shift, substitution
    // nor fill alters the test text. They are restored through their setters afterwards, which do
    // not redraw.
    const int16_t shift = shift_, zeroMode = zeroMode_, fillZero = fillZero_;
    setShift(0);
    setZeroMode(0);
    setFillZero(0);
    // With Keta 4, true gives the text "8888" and false the empty text, which leaves the unlit run
    // alone. The text stays as the element's value.
    setValue(flag ? QString(std::max<int>(keta_, 0), u'8') : QString());
    setShift(shift);
    setZeroMode(zeroMode);
    setFillZero(fillZero);
}

int32_t R_Degit::ShowSetDlg() {
    int16_t zeroMode = zeroMode_, shift = shift_, fillZero = fillZero_;
    const int32_t result = QRB4Res::Call_dlg100(this, keta_, zeroMode, shift, fillZero);
    // Copied back whatever the result is; the caller learns the outcome from the return value.
    zeroMode_ = zeroMode;
    shift_ = shift;
    fillZero_ = fillZero;
    redraw();
    return result;
}

void R_Degit::readProperties(const platform::PropertyBag& bag) {
    // Fields are filled directly, so the setters' limits do not apply to stored values. The
    // defaults here must match those in writeProperties.
    baseForeColor_ = bag.read(QStringLiteral("BaseForeColor"), 0x969696u).toUInt();
    degitForeColor_ = bag.read(QStringLiteral("DegitForeColor"), 0x72D2F8u).toUInt();
    fillZero_ = toInt16(bag.read(QStringLiteral("FillZero"), 0));
    zeroMode_ = toInt16(bag.read(QStringLiteral("ZeroMode"), 0));
    shift_ = toInt16(bag.read(QStringLiteral("Shift"), 0));
    keta_ = toInt16(bag.read(QStringLiteral("Keta"), 4));
    degitSize_ = toInt16(bag.read(QStringLiteral("DegitSize"), 0));
    degitStyle_ = toInt16(bag.read(QStringLiteral("DegitStyle"), 0));
    value_ =
        bag.contains(QStringLiteral("Value")) ? variantToValue(bag.read(QStringLiteral("Value"), {})) : DegitValue();
    userSet_ = bag.read(QStringLiteral("UserSet"), true).toBool();
    backColor_ = bag.read(QStringLiteral("BackColor"), 0x808080u).toUInt();
    // Loading leaves the element marked as unchanged.
    propertiesChanged_ = false;
    // The designed size goes with the stored positions; the face stays
    // unpainted until the first redrawing operation.
    applySize();
}

// Each write passes the default that readProperties assumes for the same name; change the two
// together.
void R_Degit::writeProperties(platform::PropertyBag& bag) const {
    bag.write(QStringLiteral("BaseForeColor"), baseForeColor_, 0x969696u);
    bag.write(QStringLiteral("DegitForeColor"), degitForeColor_, 0x72D2F8u);
    bag.write(QStringLiteral("FillZero"), int(fillZero_), 0);
    bag.write(QStringLiteral("ZeroMode"), int(zeroMode_), 0);
    bag.write(QStringLiteral("Shift"), int(shift_), 0);
    bag.write(QStringLiteral("Keta"), int(keta_), 4);
    bag.write(QStringLiteral("DegitSize"), int(degitSize_), 0);
    bag.write(QStringLiteral("DegitStyle"), int(degitStyle_), 0);
    // Compared by kind as well: a real 0 or the text "0" is not the default.
    if (value_ == DegitValue())
        bag.write(QStringLiteral("Value"), QVariant(), QVariant());
    else
        bag.write(QStringLiteral("Value"), valueToVariant(value_), QVariant());
    bag.write(QStringLiteral("UserSet"), userSet_, true);
    bag.write(QStringLiteral("BackColor"), backColor_, 0x808080u);
}

// Widgets keep their pictures, since each image holds its own reference to the pixels. Prepared
// faces stay cached.
void R_Degit::clearDrawingCache() { drawnCells().clear(); }

void R_Degit::DrawDegit(const DegitValue& value, const uint32_t& baseColor, const uint32_t& litColor) {
    // The size stays empty until drawPending fills it in. The text is formatted now, so a later
    // change of Shift or FillZero does not affect this drawing, and a second call before the next
    // paint replaces it.
    pending_ = Drawing{{},         backColor_, baseColor,  litColor,   degitStyle_,
                       degitSize_, keta_,      degitBold_, charExtra_, degit::shownText(value, format())};
    update();
}

QString R_Degit::accessibleValueText() const {
    const QString shown = degit::shownText(Value(), format()).trimmed();
    // Tests the text as shown, so a -1 that ZeroMode turned into 0 is not read as the marker.
    if (!markerText_.isEmpty() && shown == QLatin1String("-1")) return markerText_;
    return shown.isEmpty() ? shown : shown + valueUnit_;
}

// The number is read from the shown text, not the held value: 12345 at Keta 4 gives 2345. A blank
// or non-numeric text gives an empty variant.
QVariant R_Degit::accessibleValue() const {
    bool ok = false;
    const double number = degit::shownText(Value(), format()).trimmed().toDouble(&ok);
    return ok ? QVariant(number) : QVariant();
}

namespace {
// Counts the holds alive, so with nested ones the waiting announcements go out when the last ends.
int announcementHolds = 0;
// The guarded pointers turn null if an element is destroyed while it waits.
QList<QPointer<R_Degit>>& heldAnnouncements() {
    static QList<QPointer<R_Degit>> held;
    return held;
}
}  // namespace

R_Degit::AnnouncementHold::AnnouncementHold() { ++announcementHolds; }

R_Degit::AnnouncementHold::~AnnouncementHold() {
    if (--announcementHolds > 0) return;
    // The list is emptied before the walk, so an element queued during an announcement joins a new
    // list instead of changing this one.
    const QList<QPointer<R_Degit>> held = std::exchange(heldAnnouncements(), {});
    for (const QPointer<R_Degit>& element : held) {
        if (!element) continue;
        // Cleared first, so that the element can be queued again under a later hold.
        element->announcePending_ = false;
        element->announceNow();
    }
}

void R_Degit::announceValue() {
    if (!QAccessible::isActive()) return;
    if (announcementHolds > 0) {
        // The flag keeps an element in the list once, so several changes under a hold end in one
        // announcement of the final value.
        if (!announcePending_) heldAnnouncements().append(this);
        announcePending_ = true;
        return;
    }
    announceNow();
}

void R_Degit::announceNow() {
    // Checked again because a held announcement may arrive after assistive technology has gone.
    if (!QAccessible::isActive()) return;
    const QString read = accessibleValueText();
    // Compares with the last text announced, so a change from 190 to 0 and back under one hold
    // stays silent.
    if (read == readValue_) return;
    readValue_ = read;
    QAccessibleEvent described(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&described);
    QAccessibleValueChangeEvent event(this, accessibleValue());
    QAccessible::updateAccessibility(&event);
}

void R_Degit::drawPending() const {
    if (!pending_) return;
    // Taken out at once, so each recorded drawing is made at most once.
    Drawing key = std::move(*pending_);
    pending_.reset();
    // The image's size, not the widget's: during a resize the pending drawing still belongs to the
    // old image.
    key.size = image_.size();
    if (const QImage* drawn = drawnCells().object(key)) {
        image_ = *drawn;
        return;
    }
    // An image shared with the cache is replaced, not copied and overdrawn.
    if (!image_.isDetached()) image_ = QImage(image_.size(), QImage::Format_RGB32);
    image_.fill(platform::fromBgr(key.back));
    // With Keta 0 the image has no pixels, and a painter could not open on it.
    if (image_.isNull()) return;
    const Face& face = faceFor(key.style, key.degitSize, key.bold, key.charExtra);
    QPainter p(&image_);
    const int w = int(std::nearbyint(face.measure(key.text)));
    // The unlit run: Keta "8"s from the left edge (no more than fit).
    const int cell = digitWidth(key.degitSize);
    // Limits the run to the cells that fit plus one partly visible: 52 pixels at 13 per cell allow
    // up to 5, so Keta 4 draws 4.
    const int run = std::clamp<int>(key.keta, 0, image_.width() / cell + 1);
    if (run > 0) {
        p.setPen(platform::fromBgr(key.unlit));
        face.write(p, 0, QString(run, u'8'));
    }
    if (!key.text.isEmpty()) {
        p.setPen(platform::fromBgr(key.lit));
        // Drawn after the unlit run, so it lies on top, and aligned to the right edge: three
        // digits of 13 on 52 pixels start at 13, over the second "8". A wider text loses its left
        // end.
        face.write(p, image_.width() - w, key.text);
    }
    // Qt makes a full copy of an image that is still being painted; ending the painter first lets
    // the cache share the pixels.
    p.end();
    const qsizetype cost = std::max<qsizetype>(1, image_.sizeInBytes());
    drawnCells().insert(std::move(key), new QImage(image_), cost);
}

void R_Degit::paintEvent(QPaintEvent*) {
    // The drawing is made here, so several changes between two paints cost one rendering.
    drawPending();
    QPainter p(this);
    p.drawImage(0, 0, image_);
}

void R_Degit::resizeEvent(QResizeEvent*) { matchImageToSize(); }

void R_Degit::matchImageToSize() {
    // Nothing is left to do when applySize has already matched the image before the resize event
    // arrives.
    if (image_.size() == size()) return;
    // Finishes the pending drawing at the old size, so that its pixels are carried into the new
    // image.
    drawPending();
    QImage next(size(), QImage::Format_RGB32);
    next.fill(platform::fromBgr(backColor_));
    if (!image_.isNull() && !next.isNull()) {
        QPainter p(&next);
        // The old picture keeps its place at the top left; any added area shows the background
        // until the next drawing.
        p.drawImage(0, 0, image_);
    }
    image_ = std::move(next);
}

// An accepted press does not travel on to the parent widget.
void R_Degit::mousePressEvent(QMouseEvent* event) { event->accept(); }

void R_Degit::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    // Emitted last, so nothing here touches the widget after the connected slots have run.
    emit DblClick();
}
