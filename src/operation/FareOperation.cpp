// SPDX-License-Identifier: GPL-3.0-or-later
#include "operation/FareOperation.h"

#include <algorithm>
#include <exception>

#include "announce/mdlR_Tape.h"
#include "announce/mdlSndAPI.h"
#include "operation/AppState.h"
#include "operation/DataIo.h"
#include "operation/FareViews.h"
#include "platform/appinfo.h"
#include "platform/cp932.h"
#include "platform/events.h"
#include "settings/OptionSettings.h"

using degit::DegitValue;

namespace k72 {

namespace {

const QString kS1 = QStringLiteral("S1");
const QString kS2 = QStringLiteral("S2");
constexpr int kRouteSetSound = 0;  // "系統設定時のサウンド"
constexpr int kStepSound = 7;      // "常に右記のサウンドを鳴らす"
constexpr int kLampTestMs = 3000;

const QString kSelecting = QStringLiteral("系統選別中");
const QString kDateFormat = QStringLiteral("MM-dd-yyyy");

}  // namespace

FareOperation::FareOperation(FareDisplayView& display, FarePanelView& panel, const k72::OptionSettings& options,
                             QObject* parent)
    : QObject(parent), display_(display), panel_(panel), options_(options) {
    playSound = [this](int box, const QString& channel, bool wait) {
        mdlSndAPI::PlaySoundFile(options_.soundFile(box), channel, wait ? 1 : 0, 0);
    };
    processEvents = [] { platform::doEvents(); };
}

void FareOperation::PlaySoundBox(int box, const QString& channel, bool wait) {
    // Boxes run from 0 to 10; another number is ignored without a message.
    if (box < 0 || box > 10 || !playSound) return;
    playSound(box, channel, wait);
}

int16_t FareOperation::lateNightFare(int16_t fare) {
    // -1 is kept as it is instead of becoming -2. Other fares are doubled as int and then limited
    // to 16 bits: 210 gives 420, 20000 gives 32767 rather than wrapping round to a negative fare.
    if (fare == -1) return fare;
    return int16_t(std::clamp(2 * int(fare), -32768, 32767));
}

void FareOperation::runLampTest() {
    for (int i = 1; i <= 50; ++i) display_.resetCell(i, true);
    // The pause paints but holds the operator's input.
    processEvents();
    platform::pauseMs(kLampTestMs);
    // This also sets the cells before the boarding section to 0, which DispData() does not fill
    // with fares.
    for (int i = 1; i <= 50; ++i) display_.setCell(i, DegitValue::integer(0));
}

void FareOperation::SetRoute(int source) {
    AppState& state = appState();
    // The reader appends the separator to the fare folder itself.
    const QString fareFolder = options_.fareFolder();
    const QString tapeFolder = DataIo::withTrailingSeparator(options_.tapeFolder());
    // The route-setting sound plays on while the route is set.
    PlaySoundBox(kRouteSetSound, kS1, false);
    state.RouteNo = panel_.routeText(source);
    // An empty section text reads as 0 and becomes section 1.
    state.SectionNo = int16_t(std::clamp(panel_.sectionText(source).toInt(), 1, 300));
    const QString route = numericRouteText(state.RouteNo);
    try {
        // The announcements load even when the fare data then turns out to be missing.
        mdlR_Tape::LoadTapeData(tapeFolder, route);
        const DataIo::ReadResult read = DataIo::ReadFareFile(fareFolder, state.RouteNo, state.SectionNo);
        DataIo::ApplyFareRead(read, state);
        switch (read.status) {
            case DataIo::ReadResult::Status::Ok:
                break;
            case DataIo::ReadResult::Status::NotFound:
                panel_.showMessage(QStringLiteral("指定した系統のデータがありません..."));
                return;
            case DataIo::ReadResult::Status::NoData:
                panel_.showMessage(QStringLiteral("指定した系統はデータの数が0(未登録)の可能性があります..."));
                return;
            case DataIo::ReadResult::Status::SectionBeyondData:
                panel_.showMessage(
                    QStringLiteral("指定した区間はデータの数よりも多いです...\r\n"
                                   "  解決法：正しい区間を入力して下さい."));
                return;
            case DataIo::ReadResult::Status::Error:
                panel_.showMessage(read.description);
                return;
        }
        // "系統選別中" without the prefix.
        panel_.setSavedTsugiwaMode(display_.tsugiwaMode());
        display_.setTsugiwaMode(0);
        display_.setNotice(kSelecting);
        display_.setTsugiwaMode(panel_.savedTsugiwaMode());
        runLampTest();
        panel_.enableStepping();
        // The date the ticket keeps when so configured.
        panel_.setRouteDate(options_.dateMode() == 2 ? options_.fixedDate() : now().date().toString(kDateFormat));
        display_.setTsugiwaMode(panel_.savedTsugiwaMode());
        emit routeSet();
        DispData(state.CurrentRow + 1);
    } catch (const std::exception& e) {
        panel_.showMessage(QString::fromUtf8(e.what()));
    }
}

void FareOperation::StepData(int direction) {
    AppState& state = appState();
    // A refused route can leave RowCount beyond the rows held: step within
    // both, so that no row outside 1..301 or beyond the table is presented.
    const int last = DataIo::steppableRowCount(state) - 1;
    if (direction == 0) {
        if (state.CurrentRow <= 0) return;
        state.CurrentRow = int16_t(std::min<int>(state.CurrentRow - 1, DataIo::kRowCount - 1));
    } else {
        if (state.CurrentRow >= last) return;
        state.CurrentRow = int16_t(state.CurrentRow + 1);
    }
    const DataIo::FareRow& row = DataIo::fareTable().row(state.CurrentRow + 1);
    int box = -1;
    if (options_.stepSoundAlways()) {
        box = kStepSound;
    } else {
        const int v = row.Col(options_.stepSoundColumn());
        if (v >= 1 && v <= 3) box = 7 + v;  // boxes 8, 9, 10
    }
    if (box >= 0) PlaySoundBox(box, kS2, options_.stepSoundWaits());
    DispData(state.CurrentRow + 1);
}

QString FareOperation::dateText(const QDateTime& t) const {
    switch (options_.dateMode()) {
        case 1:
            return panel_.routeDate();
        case 2:
            return options_.fixedDate();
        default:
            return t.date().toString(kDateFormat);
    }
}

void FareOperation::drawTicketPreview(int n, const QString& stopName, int16_t ticketNo, const QDateTime& t) {
    panel_.clearPreview();
    if (!options_.ticketPreviewOn()) return;
    TicketPreview ticket;
    ticket.plugin = options_.ticketPlugin();
    ticket.stopName = platform::toCp932(stopName);
    ticket.dateText = platform::toCp932(dateText(t));
    ticket.timeText = platform::toCp932(t.time().toString(QStringLiteral("HH:mm:ss")));
    ticket.routeNo = numericRouteText(appState().RouteNo).toInt();
    ticket.ticketNo = ticketNo;
    ticket.rowNo = int16_t(n);
    ticket.companyIndex = panel_.companyIndex();
    panel_.drawPreview(ticket);
}

void FareOperation::DispData(int n) {
    // Example: this call takes 5, and a step clicked during processEvents() below takes 6 and
    // presents its row completely. Back here 5 no longer matches, and the older stop name is not
    // written over the newer one.
    const unsigned serial = ++presentations_;
    const AppState& state = appState();
    const DataIo::FareRow& row = DataIo::fareTable().row(n);
    // Fares from the section's cell on.
    const bool lateNight = panel_.lateNight();
    // Section 3 fills cells 3 to 50 and leaves 1 and 2 as they are. A section above 50 fills none,
    // as there are 50 cells.
    for (int i = std::max<int>(state.SectionNo, 1); i <= 50; ++i) {
        const int16_t v = row.Col(i);
        display_.setCell(i, DegitValue::integer(lateNight ? lateNightFare(v) : v));
    }
    // Information digits replace the fare of their cell; they are never doubled.
    auto info = [this](int k, const DegitValue& v) {
        // These run after the fares, since the loop above would otherwise overwrite them. A cell
        // number outside 1 to 50 drops the digit.
        if (!options_.infoDigitOn(k)) return;
        const int cell = options_.infoCell(k);
        if (cell >= 1 && cell <= 50) display_.setCell(cell, v);
    };
    // Table row 5 shows as 4 when counting from zero.
    info(0, DegitValue::integer(int16_t(options_.rowNumberFromZero() ? n - 1 : n)));
    info(1, DegitValue::integer(row.TicketNo));
    info(2, DegitValue::text(state.RouteNo));
    info(3, DegitValue::integer(row.Col(options_.infoColumn())));
    drawTicketPreview(n, row.StopName, row.TicketNo, now());
    processEvents();
    // A step clicked meanwhile has presented its own row: its stop name stands.
    if (serial != presentations_) return;
    presentStopName(n, row.StopName, serial);
}

void FareOperation::presentStopName(int n, const QString& name, unsigned serial) {
    const int16_t m = options_.tsugiwaMode();
    if (n != 1) {
        display_.setTsugiwaMode(m);
        display_.setStopName(name);
        return;
    }
    // The first row of a route never shows "次は".
    panel_.setSavedTsugiwaMode(m);
    display_.setTsugiwaMode(0);
    display_.setStopName(name);
    if (serial == presentations_) display_.setTsugiwaMode(m);
}

void FareOperation::DisplayClear(bool pressed) {
    if (pressed) {
        display_.setStopName(QString());
        for (int i = 1; i <= 50; ++i) display_.resetCell(i, false);
        display_.clearClock();
        panel_.setClearableEnabled(false);
        panel_.setAnnouncementsEnabled(false);
        return;
    }
    panel_.setClearableEnabled(true);
    display_.resumeClock();
    panel_.setAnnouncementsEnabled(mdlR_Tape::SpeechAvailable());
    // Clearing leaves CurrentRow alone and saves nothing, so the row is presented anew, with the
    // options as they are now.
    DispData(appState().CurrentRow + 1);
}

void FareOperation::ShowSettings() {
    display_.setWindowEnabled(false);
    panel_.setWindowEnabled(false);
    panel_.showOptionsDialog();
    display_.setWindowEnabled(true);
    panel_.setWindowEnabled(true);
    display_.setStopName(QString());
    display_.setStopName(DataIo::fareTable().row(appState().CurrentRow + 1).StopName);
}

QString FareOperation::versionText() {
    const platform::AppVersion v = platform::appVersion();
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("機種：") + platform::exeBaseName() + crlf + QStringLiteral("バージョン：") +
           QStringLiteral("%1.%2.%3").arg(v.major).arg(v.minor).arg(v.revision) + QStringLiteral("  ServiceRelease 1") +
           crlf + crlf + QStringLiteral("運賃表示器シミュレーター for Linux (Qt 6)") + crlf +
           QStringLiteral("路線データの確認・研修用です。") + crlf;
}

void FareOperation::ShowVersion() {
    display_.setWindowEnabled(false);
    panel_.showTextDialog(versionText());
    display_.setWindowEnabled(true);
}

void FareOperation::ApplyScrollSettings(int speed, int startWait) {
    // The speed is narrowed to 16 bits, so callers must keep it within -32768 to 32767.
    display_.setScroll(int16_t(speed), int32_t(startWait));
}

}  // namespace k72
