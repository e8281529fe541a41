// SPDX-License-Identifier: GPL-3.0-or-later
#include "operation/FareWidgetViews.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include "elements/ChimeiCtl_DX.h"
#include "elements/R_Degit.h"
#include "operation/DigitList.h"
#include "operation/Form1.h"
#include "operation/PanelButton.h"
#include "operation/PictureBox.h"
#include "operation/frmCtl.h"
#include "platform/QRB4ResWidgets.h"
#include "platform/cp932.h"
#include "platform/msgbox.h"

using degit::DegitValue;

namespace k72 {

namespace {

// Forwards the fare operation's view calls to the controls of the panel and the display window.
// Route and section texts are read from the controls at each call, as the digit lists joined in
// array order (lists at 1, 0 and 5 give "105") or as a label's text. The ticket preview, the
// message dialogs and the clock need more than one step, and there the order of the steps matters.
QString selectedDigits(const auto& lists) {
    QString text;
    for (const DigitList* list : lists) text += list->currentText();
    return text;
}

}  // namespace

// Source 1 reads the label; any other value falls through to the lists.
QString OperationPanelView::routeText(int source) const {
    return source == 1 ? p_->Label2[0]->text() : selectedDigits(p_->List2);
}

QString OperationPanelView::sectionText(int source) const {
    return source == 1 ? p_->Label2[2]->text() : selectedDigits(p_->List3);
}

bool OperationPanelView::lateNight() const { return p_->Check2->isChecked(); }
// Qt gives -1 for a combo box without a selection, and the narrowing cast keeps it.
int16_t OperationPanelView::companyIndex() const { return int16_t(p_->Combo1->currentIndex()); }

void OperationPanelView::enableStepping() {
    p_->Command2[0]->setEnabled(true);
    p_->Command2[1]->setEnabled(true);
    p_->Check1->setEnabled(true);
}

// Disabling a frame also disables the widgets inside it. Passing true enables the step buttons
// even if enableStepping() has not run, but leaves Check1 as it is.
void OperationPanelView::setClearableEnabled(bool enabled) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{p_->Frame1[0], p_->Frame1[1], p_->Command2[0], p_->Command2[1], p_->Frame6})
        w->setEnabled(enabled);
}

void OperationPanelView::setAnnouncementsEnabled(bool enabled) { p_->grpR_Tape->setEnabled(enabled); }

void OperationPanelView::clearPreview() {
    p_->picSeirikenPrev->clear();
    p_->picSeirikenPrev->setAccessibleDescription(p_->picSeirikenPrev->blankHint());
}

// Does not clear the picture first, so clearPreview() has to come before it. The description is
// chosen after the drawing, because isBlank() is asked about the result.
void OperationPanelView::drawPreview(const TicketPreview& t) {
    PictureBox* picture = p_->picSeirikenPrev;
    QRB4Res::QR4_DrawSeiriken(t.plugin, picture->device(), t.stopName, t.dateText, t.timeText, t.routeNo, t.ticketNo,
                              t.rowNo, t.companyIndex);
    // The plug-in draws into the picture's device, outside any paint event, so the repaint has to
    // be requested here.
    picture->update();
    // What the ticket says, for those who cannot see the picture.
    picture->setAccessibleDescription(picture->isBlank() ? picture->blankHint()
                                                         : QStringLiteral("系統 %1、%2、整理券 %3番")
                                                               .arg(t.routeNo)
                                                               .arg(platform::fromCp932(t.stopName))
                                                               .arg(t.ticketNo));
}

QString OperationPanelView::routeDate() const { return p_->RouteDate; }
void OperationPanelView::setRouteDate(const QString& date) { p_->RouteDate = date; }
int16_t OperationPanelView::savedTsugiwaMode() const { return p_->SavedTsugiwaMode; }
void OperationPanelView::setSavedTsugiwaMode(int16_t mode) { p_->SavedTsugiwaMode = mode; }
void OperationPanelView::setWindowEnabled(bool enabled) { p_->setEnabled(enabled); }

void OperationPanelView::showMessage(const QString& text) {
    platform::msgBox(p_, text, platform::MsgKind::Ok, platform::kAppTitle);
}

// The library takes code page 932 bytes, hence the conversion. Focus is taken back once the call
// has returned.
void OperationPanelView::showTextDialog(const QString& text) {
    QRB4Res::Call_dlg110(p_, 1, platform::toCp932(text));
    p_->takeFocusBack();
}

void OperationPanelView::showOptionsDialog() { showOptions_(); }

// The index goes straight into a 51-element array whose element 0 is the hidden spare, so the
// caller must stay within 1..50.
void DisplayWindowView::setCell(int i, const DegitValue& value) { f_->Degit[size_t(i)]->setValue(value); }
void DisplayWindowView::resetCell(int i, bool lit) { f_->Degit[size_t(i)]->ResetDegit(lit); }
int16_t DisplayWindowView::tsugiwaMode() const { return f_->ChimeiCtl->TsugiwaMode(); }
void DisplayWindowView::setTsugiwaMode(int16_t mode) { f_->ChimeiCtl->setTsugiwaMode(mode); }
void DisplayWindowView::setStopName(const QString& name) { f_->ChimeiCtl->SetChimei(name); }
void DisplayWindowView::setNotice(const QString& text) { f_->ChimeiCtl->SetNotice(text); }

void DisplayWindowView::setScroll(int16_t speed, int32_t startWait) {
    f_->ChimeiCtl->setSpeed(speed);
    f_->ChimeiCtl->setScrollStartWait(startWait);
}

// The timer stops as well, since its next tick would write the time back over the blanked digits.
void DisplayWindowView::clearClock() {
    f_->Timer1->stop();
    f_->TimeDegit[0]->setValue(DegitValue::text(QString()));
    f_->TimeDegit[1]->setValue(DegitValue::text(QString()));
}

// A hidden clock stays stopped. The digits remain blank until the first tick, one timer interval
// (1000 ms) after the start.
void DisplayWindowView::resumeClock() {
    if (f_->TimeDegit[0]->isVisible()) f_->Timer1->start();
}

void DisplayWindowView::setWindowEnabled(bool enabled) { f_->setEnabled(enabled); }

}  // namespace k72
