// SPDX-License-Identifier: GPL-3.0-or-later
// The operation panel at work: its keys and frames, the preview toggle, the
// first showing, the close question and the settings record it fills.
#include "operation/frmCtl.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

#include "operation/Form1.h"
#include "operation/KeypadEntry.h"
#include "operation/PanelButton.h"
#include "operation/PanelSounds.h"
#include "operation/PictureBox.h"
#include "operation/WindowShape.h"
#include "panel/Backlight.h"
#include "platform/appinfo.h"
#include "platform/msgbox.h"
#include "platform/windowhints.h"

using namespace k72::panelsound;

void frmCtl::requestSound(int box, const QString& channel) {
    if (sound_) sound_(box, channel, false);
}

void frmCtl::Option4_Click(int16_t index) {
    if (backlight_) backlight_(index);
}

int16_t frmCtl::backlightState() const {
    return mdlK72_000::backlightState(Option4[0]->isChecked(), Option4[1]->isChecked());
}

void frmCtl::CommandButton1_Click(int i) {
    // The key sound plays for every key, also one that is then ignored.
    requestSound(kResetSound, kChannelS1);
    k72::KeypadEntry entry{KeypadTarget, Label2[0]->text(), Label2[2]->text()};
    if (!k72::applyKeypadKey(entry, i)) return;
    KeypadTarget = entry.target;
    Label2[0]->setText(entry.route);
    Label2[2]->setText(entry.section);
    nameKeypadReadouts();
}

void frmCtl::nameKeypadReadouts() {
    const auto named = [](const char* what, const QString& value) {
        return QString::fromUtf8(what) + u' ' + (value.isEmpty() ? QStringLiteral("未入力") : value);
    };
    Label2[0]->setAccessibleName(named("系統", Label2[0]->text()));
    Label2[2]->setAccessibleName(named("区間", Label2[2]->text()));
}

void frmCtl::showPreviewArea(bool shown) {
    // Outside the narrow panel the preview's controls are hidden, so that they take no focus.
    for (QWidget* w : {static_cast<QWidget*>(Label4), static_cast<QWidget*>(picSeirikenPrev), Combo1->parentWidget()})
        w->setVisible(shown);
}

void frmCtl::Frame1_DblClick(int i) {
    if (i != 0 && i != 1) return;
    // The frame in front alone is shown: the one behind, covered, takes no focus.
    Frame1[1 - i]->show();
    Frame1[1 - i]->raise();
    Frame1[i]->lower();
    Frame1[i]->hide();
    EntryMode = int16_t(i);
}

void frmCtl::Check4_Click() {
    if (Check4->isChecked()) {
        setOuterWidth(kOuterWidthWide);
        showPreviewArea(true);
        keepOnScreen();
        Check4->setText(QStringLiteral("<<"));
        Check4->setToolTip(QStringLiteral("整理券プレビューを隠します"));
    } else {
        setOuterWidth(kOuterWidth);
        showPreviewArea(false);
        if (previewShift_ > 0) placeAt(outerRect().topLeft() + QPoint(previewShift_, 0));
        previewShift_ = 0;
        Check4->setText(QStringLiteral(">>"));
        Check4->setToolTip(QStringLiteral("整理券プレビューを開きます"));
    }
}

void frmCtl::HScroll1_Change(int i) {
    Label1[i]->setText(QString::number(HScroll1[i]->value()));
    emit scrollSettingsChanged(HScroll1[0]->value(), HScroll1[1]->value());
}

void frmCtl::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!loaded_) {
        loaded_ = true;
        // Some window managers frame the window only after its first move and
        // resize events; the frame's arrival is an event of its own.
        frameWatch_ = platform::watchFrameExtents(this, [this] { followFrame(); });
        Form_Load();
    }
    // Qt gives the tool window no taskbar hint of its own.
    QTimer::singleShot(0, this, [this] { platform::setSkipTaskbar(this); });
}

void frmCtl::Form_Load() {
    if (display_) display_->setWindowTitle(QStringLiteral("ミルテカ - 型番:") + platform::exeBaseName());
    // Rounded key faces: (2, 2)-(28, 25) with a 2 x 2 corner ellipse.
    for (int i = 0; i < 12; ++i) {
        KeyRgn[i] = k72::roundRectRegion(2, 2, 28, 25, 2, 2);
        CommandButton1[i]->setMask(KeyRgn[i]);
        CommandButton1[i]->update();
    }
    if (loadHook_) loadHook_();
}

bool frmCtl::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseButtonDblClick) {
        for (int i = 0; i < 2; ++i) {
            // A double-click that a control inside the frame passed on is not the frame's own.
            const QPoint at = static_cast<QMouseEvent*>(e)->position().toPoint();
            if (watched == Frame1[i] && !Frame1[i]->childAt(at)) {
                Frame1_DblClick(i);
                return true;
            }
        }
    }
    if (watched == picSeirikenPrev && e->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() == Qt::RightButton) MnuHide->popup(me->globalPosition().toPoint());
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

void frmCtl::closeEvent(QCloseEvent* e) {
    e->ignore();
    if (asking_) return;  // the question is already open
    asking_ = true;
    const platform::MsgResult answer =
        platform::msgBox(this, QStringLiteral("ミルテカを終了しますか？"), platform::MsgKind::YesNoQuestion,
                         QStringLiteral("ミルテカの終了確認"));
    asking_ = false;
    if (answer != platform::MsgResult::Yes) return takeFocusBack();
    e->accept();
    if (shutdown_)
        shutdown_();
    else
        QCoreApplication::exit(0);
}

void frmCtl::takeFocusBack() {
    if (isVisible()) activateWindow();
}

void frmCtl::GetCtrlDataInfo(k72::CtrlDataInfo& info) const {
    const QPoint place = outerRect().topLeft();
    info.PanelLeft = k72::pxToTwips(place.x());
    info.PanelTop = k72::pxToTwips(place.y());
    info.ScrollSpeed = HScroll1[0]->value();
    info.ScrollInterval = HScroll1[1]->value();
    info.EntryMode = EntryMode;
    info.PreviewOpen = Check4->isChecked() ? 1 : 0;
    info.LateNight = Check2->isChecked() ? 1 : 0;
}

void frmCtl::SetCtrlDataInfo(const k72::CtrlDataInfo& info) {
    movePanel({k72::twipsToPx(info.PanelLeft), k72::twipsToPx(info.PanelTop)});
    // Values outside a bar's range are brought to its nearer end.
    HScroll1[0]->setValue(info.ScrollSpeed);
    HScroll1[1]->setValue(info.ScrollInterval);
    // Only 1 names the list frame; anything else is taken as the keypad.
    EntryMode = info.EntryMode == 1 ? 1 : 0;
    Check4->setChecked(info.PreviewOpen != 0);
    Check2->setChecked(info.LateNight != 0);
    Frame1_DblClick(EntryMode);
}
