// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Start-up and shutdown of the program: the three windows in their order,
// placement and shapes, and the steps that the other subsystems add.
#include <QString>
#include <functional>
#include <memory>

#include "operation/SettingsWiring.h"

class QApplication;
class Form1;
class frmCtl;
class frmOption;
namespace announce {
class AnnounceControl;
class SpeechComponent;
}  // namespace announce

namespace k72 {

class DisplayWindowView;
class FareOperation;
class OperationPanelView;
class OptionSettings;
class TripPanel;
class TripPlayer;
struct PlayRequest;

// Start-up steps owned by other subsystems, run at their place in the
// sequence when set.
struct StartupHooks {
    std::function<void()> CloseAllSounds;      // close the four sound channels
    std::function<void()> ResetFareDigits;     // value 0 into Degit(1)..Degit(50)
    std::function<void()> ApplyModelDefaults;  // model defaults, SetProp
    std::function<void()> InitSpeech;          // in the panel's load step: speech, announcement group
    std::function<void()> ReadSettingsFile;    // read and apply the .in4 file
};

// Shutdown steps after the operator confirmed, in this order.
struct ShutdownHooks {
    std::function<void()> ClearStopName;  // SetChimei with an empty text
    std::function<void()> CloseAllSounds;
    std::function<void()> ReleaseSpeech;
    std::function<void()> WriteSettingsFile;
};

// The program's windows and their life.
class Program {
public:
    // The hooks start out as the program's own steps; tests may replace them.
    Program();
    ~Program();

    StartupHooks startup;
    ShutdownHooks shutdown;
    // The settings file read at start-up and written at shutdown.
    QString settingsFile;
    // The last step of shutdown: ends the program. By default it hides every window
    // and leaves the event loop; tests replace it.
    std::function<void()> endProgram;
    // Makes the speech component at the panel's load; tests replace it.
    std::function<std::unique_ptr<announce::SpeechComponent>()> speechFactory;

    // Runs the start-up sequence; afterwards both windows are shown.
    void start();
    // The shutdown steps after the close question was answered Yes, also run
    // without the question when the desktop session ends. They run once: a
    // later call does nothing.
    void runShutdown();
    // The end asked from outside (SIGTERM, SIGHUP, the desktop session's end),
    // where nobody may be there to answer a box: the shutdown steps, with any
    // message written to standard error instead of shown. Asked while the
    // start-up waits on a box, the program ends the same way but writes no
    // settings file: nothing has changed since it was read.
    void endFromOutside();
    // Whether the shutdown steps have run (or, ended during the start-up, been skipped).
    bool shutDown() const { return shutDown_; }
    // Runs as the shutdown steps begin; the end signals are ignored from then on.
    std::function<void()> shutdownBegins;

    Form1* display() const { return form1_.get(); }
    frmCtl* panel() const { return ctl_.get(); }
    // The options of the run, and their dialog, built when first asked for.
    OptionSettings* optionSettings() const { return optionSettings_.get(); }
    frmOption* options() const;
    bool optionsBuilt() const { return option_ != nullptr; }
    FareOperation* operation() const { return operation_.get(); }
    announce::AnnounceControl* announcements() const { return announce_.get(); }
    TripPlayer* tripPlayer() const { return tripPlayer_.get(); }
    TripPanel* tripPanel() const { return tripPanel_; }
    // Sets the route and plays the trip (trip_id, or first departure "HH:MM") at the speed,
    // as the playback strip does; false when the route has no such trip or was refused.
    bool playTrip(const QString& routeNo, const QString& trip, int speed);

private:
    void connectOperation();
    void connectDisplayOptions();
    void connectPlayback();
    // The set route's trips into the playback strip, shown when there are any.
    void refreshTrips();

    std::unique_ptr<Form1> form1_;
    std::unique_ptr<OptionSettings> optionSettings_;
    mutable std::unique_ptr<frmOption> option_;
    std::unique_ptr<frmCtl> ctl_;
    std::unique_ptr<DisplayWindowView> displayView_;
    std::unique_ptr<OperationPanelView> panelView_;
    std::unique_ptr<FareOperation> operation_;
    std::unique_ptr<announce::AnnounceControl> announce_;
    std::unique_ptr<TripPlayer> tripPlayer_;
    TripPanel* tripPanel_ = nullptr;  // a child of the panel
    bool shutDown_ = false;
    bool starting_ = false;
    // Where start-up placed the windows: saved in place of where they are
    // when the windowing system places them itself.
    WindowPlaces startPlaces_;
};

// Ends the program as the confirmed close does, settings written, when the
// desktop session ends (the session manager asks to save) or SIGTERM or SIGHUP
// arrives, as long as the returned object lives (Program::endFromOutside).
// Once the shutdown has begun, further end signals are ignored.
std::unique_ptr<QObject> endWithSession(QApplication& app, Program& program);

}  // namespace k72

// Creates the windows in start-up order, runs the program and returns its exit code.
// With a play request (K72 --play) the trip is played once the windows are up.
int runK72(QApplication& app, const k72::PlayRequest* play = nullptr);
