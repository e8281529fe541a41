// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plays a trip of the route by its timetable: sets the route at the trip's first row,
// then at each stop's departure (the trip's time scaled by the speed) does what the
// operator does, pressing the announcement group's "送り" until an entry whose step mark
// steps the fare display has been spoken, or "データ送り" where there are no
// announcements to press or no step-marked entry is left. Arrival at the last stop ends
// the trip. It runs on the event loop's timers: each departure is timed from the start
// of play, so no delay adds up, and everything it presses may run nested (a waiting
// sound, a scrolling stop name) without losing a step.
//
// An announcement still being spoken at a departure: at x1 the step waits for its end, as
// in a real bus; faster, the speech is cut (the log says so).
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

#include "operation/TripTable.h"

namespace k72 {

// What the player presses and reads, the same commands the operator's buttons use.
struct TripHost {
    // Sets the route with the given first row ("リセット"). An accepted route calls
    // routeReady() before its first row is presented (which may scroll, and so last).
    std::function<void(const QString& routeNo, int row)> setRoute;
    // The announcement group can be pressed: speech is available and the route's
    // announcement file was read.
    std::function<bool()> announcementsUsable;
    std::function<int()> tapeCount;
    std::function<int()> tapePosition;
    std::function<int(int entry)> stepMark;
    std::function<void()> pressTapeNext;  // "送り"
    std::function<void()> pressTapeStop;  // "■"
    std::function<void()> pressDataNext;  // "データ送り"
    std::function<bool()> speaking;
};

// The speed last chosen, kept beside the settings file (K72.ini, "Playback/Speed");
// 1 when none or no valid one is kept.
int loadPlaybackSpeed();
void savePlaybackSpeed(int speed);

class TripPlayer : public QObject {
    Q_OBJECT
public:
    enum class State { Stopped, Playing, Paused };
    static constexpr int kSpeeds[] = {1, 10, 60, 600};

    explicit TripPlayer(TripHost host, QObject* parent = nullptr);
    void setHost(TripHost host) { host_ = std::move(host); }

    // Sets the route and starts the trip from its first stop. False (and stopped) when
    // the route setting was refused or the trip has fewer than two stops.
    bool play(const QString& routeNo, const Trip& trip, int speed);
    // Holds the trip's clock; resume goes on from there.
    void pause();
    void resume();
    // Ends the trip where it is.
    void stop();
    // The route setting of play() was accepted: the trip's clock starts.
    void routeReady();
    // A step made by hand while playing: the person takes over, the trip pauses.
    void takeOver();
    // The speech component reports the end of an announcement.
    void speechEnded();

    State state() const { return state_; }
    int speed() const { return speed_; }
    // The trip's time now, in milliseconds after the service day's midnight.
    qint64 tripTimeMs() const;
    // The stop the trip leaves next (0-based), the number of stops after the last has been reached.
    qsizetype nextStop() const { return next_; }
    const Trip& trip() const { return trip_; }

signals:
    void stateChanged(k72::TripPlayer::State state);
    // The clock read-out: the trip's time as "07:15:30", empty when stopped.
    void clockChanged(const QString& text);
    // The display has been stepped for leaving stop `stop` (0-based), at the trip's time.
    void departed(int stop, qint64 tripTimeMs);
    // The last stop has been reached.
    void finished();

private:
    void setState(State s);
    void schedule();
    void onDue();
    // Leaves stop next_: the presses of one step.
    void depart();
    // Presses "送り" until a step-marked entry; waits for a non-marked entry's speech when wait.
    void pressOn(bool wait);
    void showClock();
    qint64 dueMs() const;  // trip time of the next event

    TripHost host_;
    Trip trip_;
    State state_ = State::Stopped;
    int speed_ = 1;
    qsizetype next_ = 0;     // stop to leave next; stops.size() - 1: the arrival at the last is due
    qint64 baseTripMs_ = 0;  // trip time when the elapsed timer was started
    qint64 pausedTripMs_ = 0;
    QElapsedTimer elapsed_;
    QTimer due_;             // the next departure or the arrival
    QTimer clockTimer_;      // the read-out
    QTimer speechPoll_;      // while waiting for speech: its end, also if no signal comes
    bool starting_ = false;  // play() is setting the route
    bool accepted_ = false;
    bool chain_ = false;          // a step's presses are not done yet (waiting for speech)
    bool waitingDepart_ = false;  // a departure waits for speech to end (x1)
    unsigned generation_ = 0;     // counts steps and stops: a press overtaken by a newer step ends
};

}  // namespace k72
