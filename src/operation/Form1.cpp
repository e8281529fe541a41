// SPDX-License-Identifier: GPL-3.0-or-later
#include "operation/Form1.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTime>
#include <QTimer>
#include <QWindow>

#include "elements/ChimeiCtl_DX.h"
#include "elements/DegitAccessible.h"
#include "elements/R_Degit.h"
#include "operation/DisplayScale.h"
#include "operation/DisplayTools.h"
#include "operation/ScaledDisplay.h"
#include "operation/WindowShape.h"
#include "platform/color.h"
#include "platform/fonts.h"
#include "platform/propertybag.h"

using degit::DegitAccessible;
using degit::DegitValue;

Form1::Form1(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("Form1"));
    setFixedSize(kClientWidth, kClientHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    DegitAccessible::install();  // the cells' names and fares for assistive technology
    createElements();
}

Form1::~Form1() {
    // The tools save a running recording from this window, and the elements come
    // back from the stage, while the window is still whole.
    delete tools_;
    tools_ = nullptr;
    scaled_.reset();
}

void Form1::createElements() {
    // The stop-name element as designed: dark strip, light orange dots.
    ChimeiCtl = new ChimeiCtl_DX(this);
    ChimeiCtl->setObjectName(QStringLiteral("ChimeiCtl"));
    platform::PropertyBag chimeiProps;
    chimeiProps.write(QStringLiteral("BackColor"), 0x404040u, 0x808080u);
    chimeiProps.write(QStringLiteral("ForeColor"), 0x80C0FFu, 0x00BEFFu);
    ChimeiCtl->readProperties(chimeiProps);
    ChimeiCtl->move(118, 25);

    // Fare cells: the fare cells' own typeface, everything else the defaults.
    platform::PropertyBag fareProps;
    fareProps.write(QStringLiteral("DegitStyle"), 1, 0);
    const QFont labelFont = platform::captionFont(platform::kMsPGothic, 12, true);
    for (int i = 0; i <= 50; ++i) {
        auto* cell = new R_Degit(this);
        cell->setObjectName(QStringLiteral("Degit_%1").arg(i));
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("lblSeiriNum_%1").arg(i));
        label->setAlignment(Qt::AlignCenter);
        label->setAttribute(Qt::WA_TranslucentBackground);
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, platform::fromBgr(0xFFFFFF));
        label->setPalette(pal);
        label->hide();
        if (i == 0) {
            cell->move(140, 2);
            cell->hide();
            cell->setAccessibleName(QStringLiteral("予備の数字"));
            label->setGeometry(79, 3, 52, 16);
            label->setText(QStringLiteral("１"));
            label->setFont(platform::designFont(QStringLiteral("ソラミ数字平体"), 12.75, true));
        } else {
            cell->readProperties(fareProps);
            const int row = (i - 1) / 10;
            const int column = (i - 1) % 10;
            cell->move(kColumnLeft[column], kCellTop[row]);
            label->setGeometry(kColumnLeft[column], kLabelTop[row], 52, 16);
            // Designed captions: the column number in full-width digits.
            QString caption;
            for (QChar c : QString::number(column + 1)) caption += QChar(0xFF10 + c.digitValue());
            label->setText(caption);
            label->setAccessibleName(QString::number(column + 1));
            label->setFont(labelFont);
            cell->setAccessibleName(QStringLiteral("運賃 %1番").arg(i));
            cell->setValueUnit(QStringLiteral("円"));
            cell->setMarkerText(QStringLiteral("乗車なし"));  // -1: no boarding at that ticket's stop
            connect(cell, &R_Degit::DblClick, this, [this, i] { Degit_DblClick(i); });
        }
        Degit[i] = cell;
        lblSeiriNum[i] = label;
    }

    platform::PropertyBag clockProps;
    clockProps.write(QStringLiteral("Keta"), 2, 4);
    for (int i = 0; i < 2; ++i) {
        TimeDegit[i] = new R_Degit(this);
        TimeDegit[i]->setObjectName(QStringLiteral("TimeDegit_%1").arg(i));
        TimeDegit[i]->readProperties(clockProps);
        TimeDegit[i]->setKeta(2);
        TimeDegit[i]->move(i == 0 ? 363 : 390, 2);
        TimeDegit[i]->hide();
        TimeDegit[i]->setAccessibleName(i == 0 ? QStringLiteral("時計 時") : QStringLiteral("時計 分"));
    }
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);
}

void Form1::Timer1_Timer() {
    const QString now = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    TimeDegit[0]->setValue(DegitValue::integer(int16_t(now.mid(0, 2).toInt())));
    TimeDegit[1]->setValue(DegitValue::integer(int16_t(now.mid(3, 2).toInt())));
}

void Form1::Degit_DblClick(int k) {
    if (k < 1 || k > 50 || !Degit[k]->UserSet()) return;
    if (panel_) panel_->setEnabled(false);
    if (Degit[k]->ShowSetDlg() == 1) {
        const int16_t zeroMode = Degit[k]->ZeroMode();
        const int16_t shift = Degit[k]->Shift();
        const int16_t fillZero = Degit[k]->FillZero();
        for (int i = 1; i <= 50; ++i) {
            const DegitValue v = Degit[i]->Value();
            Degit[i]->setShift(shift);
            Degit[i]->setFillZero(fillZero);
            Degit[i]->setZeroMode(zeroMode);
            Degit[i]->setValue(v);
        }
    }
    if (panel_) panel_->setEnabled(true);
}

void Form1::setPanelPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
    if (scaled_) scaled_->surfaceChanged();
}

void Form1::applyShape() {
    // The shape of the display's own size, scaled with it pixel for pixel.
    const int scale = displayScale();
    const QRegion shape = k72::roundRectRegion(0, 0, width() / scale, height() / scale, 3, 3);
    setMask(scale == 1 ? shape : QTransform::fromScale(scale, scale).map(shape));
    update();
}

int Form1::displayScale() const { return scaled_ ? scaled_->scale() : 1; }

void Form1::setDisplayScale(int scale) {
    scale = k72::validDisplayScale(scale);
    if (scale == displayScale()) return;
    scaled_.reset();
    if (scale > 1) {
        scaled_ = std::make_unique<k72::ScaledDisplay>(*this, QSize(kClientWidth, kClientHeight), scale,
                                                       [this](QPainter& p, const QRegion& r) { paintSurface(p, r); });
    }
    setFixedSize(kClientWidth * scale, kClientHeight * scale);
    if (!mask().isEmpty()) applyShape();
    update();
    emit displayScaleChanged(scale);
}

QWidget* Form1::surface() const { return scaled_ ? scaled_->stage() : const_cast<Form1*>(this); }

QImage Form1::displayFrame() {
    if (scaled_) return scaled_->frame();
    QImage frame(kClientWidth, kClientHeight, QImage::Format_RGB32);
    render(&frame);
    return frame;
}

void Form1::onScaleChanged(QObject* context, std::function<void()> changed) {
    connect(this, &Form1::displayScaleChanged, context, [changed = std::move(changed)] { changed(); });
}

k72::DisplayTools* Form1::tools() {
    if (!tools_) tools_ = new k72::DisplayTools(*this);
    return tools_;
}

void Form1::contextMenuEvent(QContextMenuEvent* e) { tools()->showMenu(e->globalPos()); }

void Form1::childEvent(QChildEvent* e) {
    QWidget::childEvent(e);
    // An element added while scaled belongs on the stage; it is moved once built.
    if (scaled_ && e->added() && e->child()->isWidgetType())
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (scaled_) scaled_->adoptNewChildren();
            },
            Qt::QueuedConnection);
}

void Form1::GetFormInfo(k72::FormInfo& info) const {
    info.DisplayLeft = k72::pxToTwips(pos().x());
    info.DisplayTop = k72::pxToTwips(pos().y());
}

void Form1::SetFormInfo(const k72::FormInfo& info) {
    move(k72::twipsToPx(info.DisplayLeft), k72::twipsToPx(info.DisplayTop));
}

void Form1::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    if (scaled_) {
        scaled_->paint(p, e->region());
        return;
    }
    paintSurface(p, e->region());
}

void Form1::paintSurface(QPainter& p, const QRegion& region) const {
    if (!picture_.isNull()) {
        // Only the parts to repaint, rectangle by rectangle: the cells and the stop
        // name cover most of the window, and one blit of the whole picture is handed
        // to worker threads by the raster engine, which costs more than it saves.
        // The picture keeps its own size from the top-left corner: a larger one is
        // cut off, a smaller one leaves the window's grey around it.
        const QRect pictureRect(QPoint(0, 0), picture_.size() / picture_.devicePixelRatio());
        for (const QRect& r : region) {
            const QRect shown = r & pictureRect;
            if (!shown.isEmpty()) p.drawPixmap(shown.topLeft(), picture_, shown);
        }
        if (!pictureRect.contains(region.boundingRect()))
            for (const QRect& r : region - QRegion(pictureRect)) p.fillRect(r, QColor(0xC0, 0xC0, 0xC0));
        return;
    }
    // Placeholder until a panel picture is set: a grey margin around black.
    const QRect all(0, 0, kClientWidth, kClientHeight);
    p.fillRect(all, QColor(0xC0, 0xC0, 0xC0));
    p.fillRect(all.adjusted(25, 25, -25, -25), Qt::black);
}

void Form1::mousePressEvent(QMouseEvent* e) {
    if (scaled_ && scaled_->mouse(e)) return;   // an element under the scaled point took it
    if (e->button() != Qt::LeftButton) return;  // other buttons do nothing
    // Only the window's own surface drags. A press that a child passed on (a
    // ticket-number label takes none) stays where it began: a move started here
    // would hand the pointer to the window manager and swallow a double-click.
    if (childAt(e->position().toPoint())) return;
    // The window manager moves the window until the button is released;
    // without one (bare X) the window follows the mouse itself.
    if (windowHandle() && windowHandle()->startSystemMove()) return;
    manualDrag_ = true;
    dragOffset_ = e->globalPosition().toPoint() - pos();
}

void Form1::mouseMoveEvent(QMouseEvent* e) {
    if (scaled_ && scaled_->mouse(e)) return;
    if (manualDrag_ && (e->buttons() & Qt::LeftButton)) move(e->globalPosition().toPoint() - dragOffset_);
}

void Form1::mouseReleaseEvent(QMouseEvent* e) {
    if (scaled_ && scaled_->mouse(e)) return;
    if (e->button() == Qt::LeftButton) manualDrag_ = false;
}

void Form1::closeEvent(QCloseEvent* e) {
    // The display lives for the whole run; only the panel's close question
    // ends the program.
    e->ignore();
    if (closeRequest_) closeRequest_();
}
