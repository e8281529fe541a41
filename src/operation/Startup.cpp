// SPDX-License-Identifier: GPL-3.0-or-later
#include "operation/Startup.h"

#include <QApplication>
#include <QGroupBox>
#include <QPointer>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTimer>
#include <csignal>

#include "announce/AnnounceControl.h"
#include "announce/SpeechAudioOutput.h"
#include "announce/SpeechBackend.h"
#include "announce/mdlR_Tape.h"
#include "announce/mdlSndAPI.h"
#include "elements/ChimeiCtl_DX.h"
#include "elements/R_Degit.h"
#include "operation/AppState.h"
#include "operation/ApplyDisplayOptions.h"
#include "operation/CommandLine.h"
#include "operation/DataIo.h"
#include "operation/DisplayReport.h"
#include "operation/DisplayScale.h"
#include "operation/FareOperation.h"
#include "operation/FareWidgetViews.h"
#include "operation/Form1.h"
#include "operation/PanelAccessibility.h"
#include "operation/PanelButton.h"
#include "operation/PictureBox.h"
#include "operation/SettingsWiring.h"
#include "operation/TripPanel.h"
#include "operation/TripPlayer.h"
#include "operation/frmCtl.h"
#include "panel/mdlK72_000.h"
#include "platform/devlog.h"
#include "platform/endsignals.h"
#include "platform/msgbox.h"
#include "platform/qtplatform.h"
#include "settings/OptionSettings.h"
#include "settings/PluginPage.h"
#include "settings/frmOption.h"

namespace k72 {
namespace {
void run(const std::function<void()>& step) {
    if (step) step();
}

// The saved size, as far as the screen the display is on can show it.
void restoreDisplayScale(Form1& display) {
    const QScreen* screen = display.screen();
    const QSize available =
        screen ? screen->availableGeometry().size() : QSize(Form1::kClientWidth, Form1::kClientHeight);
    const QSize base(Form1::kClientWidth, Form1::kClientHeight);
    display.setDisplayScale(std::min(loadDisplayScale(), largestFittingScale(base, available)));
    if (screen && display.displayScale() > 1)
        display.move(placeWithin(QRect(display.pos(), display.size()), screen->availableGeometry()));
}
}  // namespace

Program::Program()
    : settingsFile(mdlIniIoEx::SettingsFilePath()),
      optionSettings_(std::make_unique<OptionSettings>(mdlIniIoEx::Record().option)) {
    startup.CloseAllSounds = [] { mdlSndAPI::CloseAllSounds(); };
    startup.ResetFareDigits = [this] { mdlK72_000::ResetFareDigits(form1_->Degit); };
    startup.ApplyModelDefaults = [this] {
        mdlK72_000::ApplyModelDefaults(*optionSettings_, form1_->imgRes,
                                       [this](const QPixmap& picture) { form1_->setPanelPicture(picture); });
    };
    startup.InitSpeech = [this] {
        announce_->InitSpeech();
        // The end of an announcement lets a trip that waits for it go on.
        if (auto* b = dynamic_cast<announce::SpeechBackend*>(announce_->component()))
            QObject::connect(b, &announce::SpeechBackend::finished, tripPlayer_.get(), &TripPlayer::speechEnded);
    };
    speechFactory = [] { return announce::createDefaultSpeech(); };
    startup.ReadSettingsFile = [this] {
        mdlIniIoEx::LoadSettings(settingsHost(form1_.get(), ctl_.get(), optionSettings_.get()), settingsFile);
        startPlaces_ = windowPlaces(*form1_, *ctl_);
    };
    // An end from outside may come while the start-up waits on a box, before all is made.
    shutdown.ClearStopName = [this] {
        if (form1_) form1_->ChimeiCtl->SetChimei(QString());
    };
    shutdown.CloseAllSounds = [] { mdlSndAPI::CloseAllSounds(); };
    shutdown.ReleaseSpeech = [this] {
        if (announce_) announce_->ReleaseSpeech();
    };
    shutdown.WriteSettingsFile = [this] {
        mdlIniIoEx::SettingsHost host = settingsHost(form1_.get(), ctl_.get(), optionSettings_.get());
        if (platform::compositorPlacesWindows(QGuiApplication::platformName())) keepWindowPlaces(host, startPlaces_);
        mdlIniIoEx::SaveSettings(host, settingsFile);
    };
    endProgram = [] {
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
        QCoreApplication::exit(0);
    };
}

Program::~Program() = default;

frmOption* Program::options() const {
    if (option_) return option_.get();
    option_ = std::make_unique<frmOption>(*optionSettings_);
    // Built hidden, its controls are polished when it is first shown or drawn,
    // as the dialog itself is (see frmOption::event).
    for (QWidget* w : option_->findChildren<QWidget*>()) QCoreApplication::removePostedEvents(w, QEvent::PolishRequest);
    if (ctl_) option_->pluginPage->setPanelControls(ctl_->picSeirikenPrev, ctl_->Combo1);
    return option_.get();
}

void Program::start() {
    const QScopedValueRollback<bool> starting(starting_, true);
    R_Degit::installDialogSample();
    run(startup.CloseAllSounds);
    form1_ = std::make_unique<Form1>();
    run(startup.ResetFareDigits);
    // The options start in the dialog's design state. They are the working
    // copy of every option; the dialog is built when it is first needed.
    mdlIniIoEx::Record().option = OptionSettings::designState();
    // Qt asks every new control to polish itself at the first turn of the
    // event loop. The display's are polished when it is shown: the requests
    // made so far are dropped, in one pass.
    QCoreApplication::removePostedEvents(nullptr, QEvent::PolishRequest);
    connectDisplayOptions();
    run(startup.ApplyModelDefaults);
    if (shutDown_) return;  // ended from outside while a box waited

    // The panel's load step (key shapes, speech) runs when it is first shown.
    ctl_ = std::make_unique<frmCtl>(form1_.get());
    connectOperation();
    ctl_->setLoadHook([this] { run(startup.InitSpeech); });
    ctl_->setShutdownHandler([this] { runShutdown(); });
    ctl_->setBacklightHandler([this](int16_t state) { applyBacklight(*form1_, optionSettings_->info(), state); });
    form1_->setCloseRequestHandler([this] { ctl_->close(); });
    // Placed before it is shown: a window manager maps a window where it was
    // placed, and one shown unplaced where its own rule puts it.
    form1_->move(0, 0);
    ctl_->placeBottomRight();
    ctl_->show();
    if (shutDown_) return;

    ctl_->raise();  // top of the z-order, not kept on top
    form1_->applyShape();
    form1_->update();
    // The settings file may move both windows before the display is shown.
    run(startup.ReadSettingsFile);
    if (shutDown_) return;
    restoreDisplayScale(*form1_);  // the size chosen in the display's menu
    form1_->show();
}

void Program::connectDisplayOptions() {
    // Until the panel exists its backlight is OFF, the state every start begins with.
    auto backlightState = [this] { return ctl_ ? ctl_->backlightState() : int16_t(0); };
    OptionSettings* options = optionSettings_.get();
    options->setPropHook = [this, options, backlightState](const DisplayOptions& o) {
        applyDisplayOptions(*form1_, options->info(), backlightState(), o);
    };
    options->backlightHook = [this, options, backlightState] {
        applyBacklight(*form1_, options->info(), backlightState());
    };
    // A named plug-in reports on the dialog's page: loading it builds the dialog.
    options->loadPluginHook = [this](const QString& path) {
        if (path.isEmpty()) return;
        QString p = path;
        this->options()->pluginPage->SetPlgin(p);
    };
}

void Program::connectOperation() {
    displayView_ = std::make_unique<DisplayWindowView>(form1_.get());
    panelView_ = std::make_unique<OperationPanelView>(ctl_.get(), [this] {
        options()->exec();
        ctl_->takeFocusBack();  // the dialog is opened from the panel
    });
    operation_ = std::make_unique<FareOperation>(*displayView_, *panelView_, *optionSettings_);
    FareOperation* op = operation_.get();
    frmCtl* ctl = ctl_.get();
    form1_->setOperationPanel(ctl);
    ctl->setSoundRequest([op](int box, const QString& channel, bool wait) { op->PlaySoundBox(box, channel, wait); });
    // A route set or a step made by hand ends or pauses a trip being played.
    tripPlayer_ = std::make_unique<TripPlayer>(TripHost{});
    TripPlayer* player = tripPlayer_.get();
    QObject::connect(ctl, &frmCtl::setRouteRequested, player, &TripPlayer::stop);
    QObject::connect(ctl, &frmCtl::stepRequested, player, &TripPlayer::takeOver);
    QObject::connect(ctl, &frmCtl::displayClearToggled, player, &TripPlayer::takeOver);
    // After a route setting or a step, a screen reader says what the display now shows;
    // the fare cells tell of their changes after that report.
    auto* reporter = new DisplayReporter(ctl);
    Form1* display = form1_.get();
    auto report = [reporter, display] {
        const int ticketNo = DataIo::fareTable().row(appState().CurrentRow + 1).TicketNo;
        reporter->report(k72::displayReport(display->ChimeiCtl->accessibleName(), ticketNo, [display](int i) {
            return display->Degit[size_t(i)]->accessibleValueText();
        }));
    };
    QObject::connect(ctl, &frmCtl::setRouteRequested, op, [op, report](int source) {
        const R_Degit::AnnouncementHold hold;
        op->SetRoute(source);
        report();
    });
    QObject::connect(ctl, &frmCtl::stepRequested, op, [op, report](int direction) {
        const R_Degit::AnnouncementHold hold;
        op->StepData(direction);
        report();
    });
    QObject::connect(ctl, &frmCtl::displayClearToggled, op, &FareOperation::DisplayClear);
    QObject::connect(ctl, &frmCtl::settingsRequested, op, &FareOperation::ShowSettings);
    QObject::connect(ctl, &frmCtl::versionRequested, op, &FareOperation::ShowVersion);
    QObject::connect(ctl, &frmCtl::scrollSettingsChanged, op, &FareOperation::ApplyScrollSettings);
    // A loaded ticket plug-in sizes the panel's preview and fills its company list.
    if (option_) option_->pluginPage->setPanelControls(ctl->picSeirikenPrev, ctl->Combo1);
    // The announcement data reports to the panel's announcement group.
    mdlR_Tape::setGroupSink(
        [ctl](bool enabled) { ctl->grpR_Tape->setEnabled(enabled); },
        [ctl] {
            for (PanelButton* b : {ctl->cmdTapeNext, ctl->cmdTapeBack, ctl->cmdTapeStop, ctl->cmdTapeSet})
                b->setEnabled(true);
        });
    // The announcement buttons.
    const OptionSettings* options = optionSettings_.get();
    announce::AnnounceHost host;
    host.playSound = [op](int box, const QString& channel, bool wait) { op->PlaySoundBox(box, channel, wait); };
    host.alwaysSameSound = [options] { return options->info().TapeSoundAlways != 0; };
    host.waitForSound = [options] { return options->info().TapeSoundSync != 0; };
    host.stepData = [op, report](int direction) {
        const R_Degit::AnnouncementHold hold;
        op->StepData(direction);
        report();
    };
    host.setGroup = [ctl](bool enabled, const QString& caption) {
        ctl->grpR_Tape->setTitle(caption);
        ctl->grpR_Tape->setEnabled(enabled);
    };
    host.owner = [ctl] { return static_cast<QWidget*>(ctl); };
    announce_ = std::make_unique<announce::AnnounceControl>(
        std::move(host), [this] { return speechFactory ? speechFactory() : nullptr; });
    announce::AnnounceControl* a = announce_.get();
    QObject::connect(ctl->cmdTapeNext, &QPushButton::clicked, [a] { a->cmdTapeNext_Click(); });
    QObject::connect(ctl->cmdTapeBack, &QPushButton::clicked, [a] { a->cmdTapeBack_Click(); });
    QObject::connect(ctl->cmdTapeStop, &QPushButton::clicked, [a] { a->cmdTapeStop_Click(); });
    QObject::connect(ctl->cmdTapeSet, &QPushButton::clicked, [a] { a->cmdTapeSet_Click(); });
    connectPlayback();
}

void Program::connectPlayback() {
    FareOperation* op = operation_.get();
    frmCtl* ctl = ctl_.get();
    announce::AnnounceControl* a = announce_.get();
    TripHost host;
    host.setRoute = [ctl, op](const QString& routeNo, int row) {
        // As the operator does: the route and the section on the keypad, then "リセット".
        ctl->Label2[0]->setText(routeNo);
        ctl->Label2[2]->setText(QString::number(row));
        op->SetRoute(1);
    };
    host.announcementsUsable = [ctl] { return ctl->grpR_Tape->isEnabled() && ctl->cmdTapeNext->isEnabled(); };
    host.tapeCount = [] { return int(mdlR_Tape::GetTapeCount()); };
    host.tapePosition = [] { return int(mdlR_Tape::GetTapePosition()); };
    host.stepMark = [](int i) { return int(mdlR_Tape::GetStepMark(i)); };
    host.pressTapeNext = [a] { a->cmdTapeNext_Click(); };
    host.pressTapeStop = [a] { a->cmdTapeStop_Click(); };
    host.pressDataNext = [op] { op->StepData(1); };
    host.speaking = [a] {
        auto* b = dynamic_cast<announce::SpeechBackend*>(a->component());
        return b && b->speaking();
    };
    tripPlayer_->setHost(std::move(host));
    for (PanelButton* b : {ctl->cmdTapeNext, ctl->cmdTapeBack})
        QObject::connect(b, &QPushButton::clicked, tripPlayer_.get(), &TripPlayer::takeOver);
    tripPanel_ = new TripPanel(*tripPlayer_, ctl);
    tripPanel_->setGeometry(0, frmCtl::kClientHeight, frmCtl::kClientWidth, TripPanel::kHeight);
    tripPanel_->hide();
    QObject::connect(op, &FareOperation::routeSet, tripPlayer_.get(), [this] {
        refreshTrips();
        tripPlayer_->routeReady();
    });
}

void Program::refreshTrips() {
    QList<Trip> trips;
    QString error;
    if (!loadTrips(tripFilePath(optionSettings_->fareFolder(), appState().RouteNo), &trips, &error))
        qCDebug(platform::logFiles) << "the route's timetable is not used:" << error;
    tripPanel_->setTrips(appState().RouteNo, trips);
    tripPanel_->setVisible(!trips.isEmpty());
    ctl_->setExtraHeight(trips.isEmpty() ? 0 : TripPanel::kHeight);
}

bool Program::playTrip(const QString& routeNo, const QString& trip, int speed) {
    QList<Trip> trips;
    QString error;
    if (!loadTrips(tripFilePath(optionSettings_->fareFolder(), routeNo), &trips, &error)) return false;
    const qsizetype i = findTrip(trips, trip);
    if (i < 0) return false;
    tripPanel_->setTrips(routeNo, trips);
    tripPanel_->choose(i, speed);
    return tripPlayer_->play(routeNo, trips[i], speed);
}

void Program::runShutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    run(shutdownBegins);
    run(shutdown.ClearStopName);
    run(shutdown.CloseAllSounds);
    run(shutdown.ReleaseSpeech);
    if (starting_)
        qCDebug(platform::logSettings) << "ended during the start-up: the settings file is left as it was";
    else
        run(shutdown.WriteSettingsFile);
    run(endProgram);
}

void Program::endFromOutside() {
    platform::setUnattended(true);
    runShutdown();
}

std::unique_ptr<QObject> endWithSession(QApplication& app, Program& program) {
    auto watcher = std::make_unique<platform::EndSignals>(std::initializer_list<int>{SIGTERM, SIGHUP});
    platform::EndSignals* w = watcher.get();
    program.shutdownBegins = [w = QPointer<platform::EndSignals>(w)] {
        if (w) w->ignoreFurther();
    };
    QObject::connect(w, &platform::EndSignals::received, [&program](int signalNumber) {
        qCDebug(platform::logSettings) << "signal" << signalNumber << "ends the program, settings written";
        program.endFromOutside();
    });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, w, [&program] {
        qCDebug(platform::logSettings) << "the desktop session ends: settings written";
        program.endFromOutside();
    });
    return watcher;
}

}  // namespace k72

int runK72(QApplication& app, const k72::PlayRequest* play) {
    // Only the panel's close question ends the program, or the session's end.
    app.setQuitOnLastWindowClosed(false);
    k72::Program program;
    // Also while the start-up waits on a box (a refused settings file).
    const std::unique_ptr<QObject> sessionEnd = k72::endWithSession(app, program);
    program.start();
    if (program.shutDown()) return 0;  // ended from outside during the start-up
    if (play)
        QTimer::singleShot(
            0, &app, [&program, request = *play] { program.playTrip(request.route, request.trip, request.speed); });
    return app.exec();
}
