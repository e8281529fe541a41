#include "operation/FareOperation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>
#include <exception>

#include "announce/mdlR_Tape.h"
#include "announce/mdlSndAPI.h"
#include "elements/ChimeiCtl_DX.h"
#include "elements/R_Degit.h"
#include "operation/AppState.h"
#include "operation/DataIo.h"
#include "operation/Form1.h"
#include "operation/PanelButton.h"
#include "operation/PictureBox.h"
#include "operation/frmCtl.h"
#include "platform/QRB4Res.h"
#include "platform/appinfo.h"
#include "platform/cp932.h"
#include "platform/events.h"
#include "platform/msgbox.h"
#include "settings/frmOption.h"

namespace {

const QString kS1 = QStringLiteral("S1");
const QString kS2 = QStringLiteral("S2");
constexpr int kRouteSetSound = 0;  // "系統設定時のサウンド"
constexpr int kStepSound = 7;      // "常に右記のサウンドを鳴らす"
constexpr int kLampTestMs = 3000;

const QString kSelecting = QStringLiteral("系統選別中");

QString selectedDigits(const auto& lists) {
    QString text;
    for (QListWidget* list : lists) {
        const auto items = list->selectedItems();
        if (!items.isEmpty()) text += items.first()->text();
    }
    return text;
}

}  // namespace

FareOperation::FareOperation(Form1* display, frmCtl* panel, frmOption* options, QObject* parent)
    : QObject(parent), display_(display), panel_(panel), options_(options) {}

void FareOperation::PlaySoundBox(int box, const QString& channel, bool wait) {
    QLineEdit* edit = box >= 0 && box < 11 ? options_->txtSelectSound[box] : nullptr;
    if (!edit) return;
    mdlSndAPI::PlaySoundFile(edit->text(), channel, wait ? 1 : 0, 0);
}

void FareOperation::showRouteMessage(const QString& text) {
    platform::msgBox(panel_, text, platform::MsgKind::Ok, platform::kAppTitle);
}

int16_t FareOperation::lateNightFare(int16_t fare) {
    if (fare == -1) return fare;
    return int16_t(std::clamp(2 * int(fare), -32768, 32767));
}

void FareOperation::SetRoute(int source) {
    AppState& state = appState();
    // 1. The two folders (the reader appends the separator to the fare folder itself).
    const QString fareFolder = options_->Text2[0]->text();
    const QString tapeFolder = DataIo::withTrailingSeparator(options_->Text2[1]->text());
    // 2. The route-setting sound plays on while the route is set.
    PlaySoundBox(kRouteSetSound, kS1, false);
    // 3. Route and section as entered.
    QString sectionText;
    if (source == 1) {
        state.RouteNo = panel_->Label2[0]->text();
        sectionText = panel_->Label2[2]->text();
    } else {
        state.RouteNo = selectedDigits(panel_->List2);
        sectionText = selectedDigits(panel_->List3);
    }
    // 4. The section brought into 1..300 (an empty text reads as 0).
    state.SectionNo = int16_t(std::clamp(sectionText.toInt(), 1, 300));
    // 5. The numeric route text names the route's files.
    const QString route = numericRouteText(state.RouteNo);
    try {
        // 7. The announcements load even when the fare data then turns out to be missing.
        mdlR_Tape::LoadTapeData(tapeFolder, route);
        // 8. The fare file.
        const DataIo::ReadResult read = DataIo::ReadFareFile(fareFolder, state.RouteNo);
        switch (read.status) {
        case DataIo::ReadResult::Status::Ok:
            break;
        case DataIo::ReadResult::Status::NotFound:
            showRouteMessage(QStringLiteral("指定した系統のデータがありません..."));
            return;
        case DataIo::ReadResult::Status::NoData:
            showRouteMessage(QStringLiteral("指定した系統はデータの数が0(未登録)の可能性があります..."));
            return;
        case DataIo::ReadResult::Status::SectionBeyondData:
            showRouteMessage(QStringLiteral("指定した区間はデータの数よりも多いです...\r\n"
                                            "  解決法：正しい区間を入力して下さい."));
            return;
        case DataIo::ReadResult::Status::Error:
            showRouteMessage(read.description);
            return;
        }
        // 9. "系統選別中" without the prefix.
        ChimeiCtl_DX* chimei = display_->ChimeiCtl;
        panel_->SavedTsugiwaMode = chimei->TsugiwaMode();
        chimei->setTsugiwaMode(0);
        chimei->SetChimei(kSelecting);
        chimei->setTsugiwaMode(panel_->SavedTsugiwaMode);
        // 10. Lamp test: every segment of every fare cell lit.
        for (int i = 1; i <= 50; ++i) display_->Degit[i]->ResetDegit(true);
        // 11. The pause paints but holds the operator's input.
        platform::doEvents();
        platform::pauseMs(kLampTestMs);
        // 12, 13.
        for (int i = 1; i <= 50; ++i) display_->Degit[i]->setValue(DegitValue::integer(0));
        panel_->Command2[0]->setEnabled(true);
        panel_->Command2[1]->setEnabled(true);
        panel_->Check1->setEnabled(true);
        // 14. The date the ticket keeps when so configured.
        if (options_->Option4[2]->isChecked())
            panel_->RouteDate = options_->Label10->text();
        else
            panel_->RouteDate = now().date().toString(QStringLiteral("MM-dd-yyyy"));
        // 15, 16.
        chimei->setTsugiwaMode(panel_->SavedTsugiwaMode);
        DispData(state.CurrentRow + 1);
    } catch (const std::exception& e) {
        showRouteMessage(QString::fromUtf8(e.what()));
    }
}

void FareOperation::StepData(int direction) {
    AppState& state = appState();
    // A refused route can leave RowCount beyond the rows held: step within
    // both, so that no row outside 1..301 or beyond the table is presented.
    const int last = steppableRowCount(state) - 1;
    if (direction == 0) {
        if (state.CurrentRow <= 0) return;
        state.CurrentRow = int16_t(std::min<int>(state.CurrentRow - 1, DataIo::kRowCount - 1));
    } else {
        if (state.CurrentRow >= last) return;
        state.CurrentRow = int16_t(state.CurrentRow + 1);
    }
    const DataIo::FareRow& row = DataIo::fareTable().row(state.CurrentRow + 1);
    int box = -1;
    if (options_->Option2[0]->isChecked()) {
        box = kStepSound;
    } else {
        const int v = row.Col(options_->Combo1->currentIndex() + 1);
        if (v >= 1 && v <= 3) box = 7 + v;  // boxes 8, 9, 10
    }
    if (box >= 0) PlaySoundBox(box, kS2, options_->Option6[0]->isChecked());
    DispData(state.CurrentRow + 1);
}

int FareOperation::cellChoice(int combo) const { return options_->Combo4[combo]->currentIndex() + 1; }

void FareOperation::DispData(int n) {
    const AppState& state = appState();
    const DataIo::FareRow& row = DataIo::fareTable().row(n);
    // 1. Fares from the section's cell on.
    const bool lateNight = panel_->Check2->isChecked();
    for (int i = std::max<int>(state.SectionNo, 1); i <= 50; ++i) {
        const int16_t v = row.Col(i);
        display_->Degit[i]->setValue(DegitValue::integer(lateNight ? lateNightFare(v) : v));
    }
    // 2. Information digits replace the fare of their cell.
    auto info = [this](int combo, const DegitValue& v) {
        const int cell = cellChoice(combo);
        if (cell >= 1 && cell <= 50) display_->Degit[cell]->setValue(v);
    };
    if (options_->Check3[0]->isChecked())
        info(0, DegitValue::integer(int16_t(options_->Check3[4]->isChecked() ? n - 1 : n)));
    if (options_->Check3[1]->isChecked()) info(1, DegitValue::integer(row.TicketNo));
    if (options_->Check3[2]->isChecked()) info(2, DegitValue::text(state.RouteNo));
    if (options_->Check3[3]->isChecked())
        info(3, DegitValue::integer(row.Col(options_->Combo4[4]->currentIndex() + 1)));
    // 3. The date printed on the ticket.
    const QDateTime t = now();
    QString date;
    if (options_->Option4[1]->isChecked())
        date = panel_->RouteDate;
    else if (options_->Option4[2]->isChecked())
        date = options_->Label10->text();
    else
        date = t.date().toString(QStringLiteral("MM-dd-yyyy"));
    // 4. The ticket preview.
    PictureBox* preview = panel_->picSeirikenPrev;
    preview->clear();
    if (options_->chkUseSeiriPrev->isChecked()) {
        QRB4Res::QR4_DrawSeiriken(platform::toCp932(options_->txtSeiriPlgDir->text()), preview->device(),
                                  platform::toCp932(row.StopName), platform::toCp932(date),
                                  platform::toCp932(t.time().toString(QStringLiteral("HH:mm:ss"))),
                                  numericRouteText(state.RouteNo).toInt(), row.TicketNo, int16_t(n),
                                  int16_t(panel_->Combo1->currentIndex()));
        preview->update();
    }
    // 5.
    platform::doEvents();
    // 6. The stop name; the first row of a route never shows "次は".
    ChimeiCtl_DX* chimei = display_->ChimeiCtl;
    const int16_t m = int16_t(options_->Combo6->currentIndex());
    const QString name = row.StopName;
    if (n == 1) {
        panel_->SavedTsugiwaMode = m;
        chimei->setTsugiwaMode(0);
        chimei->SetChimei(name);
        chimei->setTsugiwaMode(m);
    } else {
        chimei->setTsugiwaMode(m);
        chimei->SetChimei(name);
    }
}

void FareOperation::setClearableEnabled(bool enabled) {
    const std::initializer_list<QWidget*> controls{panel_->Frame1[0], panel_->Frame1[1], panel_->Command2[0],
                                                   panel_->Command2[1], panel_->Frame6};
    for (QWidget* w : controls) w->setEnabled(enabled);
}

void FareOperation::DisplayClear(bool pressed) {
    if (pressed) {
        display_->ChimeiCtl->SetChimei(QString());
        for (int i = 1; i <= 50; ++i) display_->Degit[i]->ResetDegit(false);
        display_->Timer1->stop();
        display_->TimeDegit[0]->setValue(DegitValue::text(QString()));
        display_->TimeDegit[1]->setValue(DegitValue::text(QString()));
        setClearableEnabled(false);
        panel_->grpR_Tape->setEnabled(false);
        return;
    }
    setClearableEnabled(true);
    if (display_->TimeDegit[0]->isVisible()) display_->Timer1->start();
    panel_->grpR_Tape->setEnabled(mdlR_Tape::SpeechAvailable());
    DispData(appState().CurrentRow + 1);
}

void FareOperation::ShowSettings() {
    display_->setEnabled(false);
    panel_->setEnabled(false);
    options_->exec();
    display_->setEnabled(true);
    panel_->setEnabled(true);
    display_->ChimeiCtl->SetChimei(QString());
    display_->ChimeiCtl->SetChimei(DataIo::fareTable().row(appState().CurrentRow + 1).StopName);
}

QString FareOperation::versionText() {
    const platform::AppVersion v = platform::appVersion();
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("機種：") + platform::exeBaseName() + crlf + QStringLiteral("バージョン：") +
           QStringLiteral("%1.%2.%3").arg(v.major).arg(v.minor).arg(v.revision) +
           QStringLiteral("  ServiceRelease 1") + crlf + crlf +
           QStringLiteral("運賃表示器シミュレーター for Linux (Qt 6)") + crlf +
           QStringLiteral("路線データの確認・研修用。実車の運賃収受には使用しないでください。") + crlf;
}

void FareOperation::ShowVersion() {
    display_->setEnabled(false);
    QRB4Res::Call_dlg110(panel_, 1, platform::toCp932(versionText()));
    display_->setEnabled(true);
}

void FareOperation::ApplyScrollSettings(int speed, int startWait) {
    display_->ChimeiCtl->setSpeed(int16_t(speed));
    display_->ChimeiCtl->setScrollStartWait(int32_t(startWait));
}
