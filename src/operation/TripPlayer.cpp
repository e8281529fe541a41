// SPDX-License-Identifier: GPL-3.0-or-later
#include "operation/TripPlayer.h"

#include <QLoggingCategory>
#include <algorithm>

#include "operation/DisplayScale.h"

namespace k72 {
namespace {
// The developer log of playback (QT_LOGGING_RULES="k72.playback.debug=true"), off by default.
Q_LOGGING_CATEGORY(logPlayback, "k72.playback", QtWarningMsg)

constexpr int kClockIntervalMs = 100;
constexpr int kSpeechPollMs = 50;
}  // namespace

// Membership in kSpeeds is tested, not a range: a kept 30 lies between 10 and 60 and still gives
// 1, as does text that is no number, which toInt() reads as 0.
int loadPlaybackSpeed() {
    const std::unique_ptr<QSettings> settings = userSettings();
    const int kept = settings ? settings->value(QStringLiteral("Playback/Speed"), 1).toInt() : 1;
    return std::find(std::begin(TripPlayer::kSpeeds), std::end(TripPlayer::kSpeeds), kept) !=
                   std::end(TripPlayer::kSpeeds)
               ? kept
               : 1;
}

void savePlaybackSpeed(int speed) {
    const std::unique_ptr<QSettings> settings = userSettings();
    if (!settings) return;
    settings->setValue(QStringLiteral("Playback/Speed"), speed);
    settings->sync();
}

TripPlayer::TripPlayer(TripHost host, QObject* parent) : QObject(parent), host_(std::move(host)) {
    // Single shot, because schedule() arms it anew for each stop. Precise, because Qt's coarse
    // timers may be off by 5 percent, which is 15 s in a wait of five minutes.
    due_.setSingleShot(true);
    due_.setTimerType(Qt::PreciseTimer);
    connect(&due_, &QTimer::timeout, this, &TripPlayer::onDue);
    clockTimer_.setInterval(kClockIntervalMs);
    connect(&clockTimer_, &QTimer::timeout, this, &TripPlayer::showClock);
    speechPoll_.setInterval(kSpeechPollMs);
    connect(&speechPoll_, &QTimer::timeout, this, [this] {
        if (state_ != State::Playing || (host_.speaking && host_.speaking())) return;
        speechPoll_.stop();
        // speechEnded() starts this timer with 0, which replaces its interval; without this the
        // next plain start() would poll without a break.
        speechPoll_.setInterval(kSpeechPollMs);
        // A step that is only half pressed goes before a departure that waits. chain_ is cleared
        // first because pressOn() sets it again when the next entry speaks, and then the departure
        // keeps waiting.
        if (chain_) {
            chain_ = false;
            pressOn(true);
        }
        if (waitingDepart_ && !chain_ && state_ == State::Playing) {
            waitingDepart_ = false;
            depart();
        }
    });
}

void TripPlayer::setState(State s) {
    if (state_ == s) return;
    state_ = s;
    emit stateChanged(s);
}

// Multiplies before dividing, so that fractions of a millisecond are scaled too. At x60, 2.5 s
// after a start at 07:15:00 the trip's time is 07:17:30. While not playing it is the held value,
// so callers that need the running time must read it before the state changes.
qint64 TripPlayer::tripTimeMs() const {
    if (state_ != State::Playing) return pausedTripMs_;
    return baseTripMs_ + elapsed_.nsecsElapsed() * speed_ / 1000000;
}

qint64 TripPlayer::dueMs() const {
    const qsizetype last = trip_.stops.size() - 1;
    return 1000 * qint64(next_ < last ? trip_.leaveTime(next_) : trip_.arriveTime(last));
}

bool TripPlayer::play(const QString& routeNo, const Trip& trip, int speed) {
    stop();
    if (trip.stops.size() < 2) return false;
    trip_ = trip;
    // The lower bound keeps the division by speed_ in schedule() valid; speeds that are not in
    // kSpeeds are accepted here.
    speed_ = std::clamp(speed, 1, 3600);
    qCDebug(logPlayback) << "playing trip" << trip.id << "of route" << routeNo << "at x" << speed_;
    starting_ = true;
    accepted_ = false;
    // The host has to call routeReady() from within this call: starting_ is true only that long,
    // and accepted_ is read right after it.
    if (host_.setRoute) host_.setRoute(routeNo, trip.stops.first().row);
    starting_ = false;
    if (!accepted_) qCDebug(logPlayback) << "the route setting was refused: nothing is played";
    return accepted_;
}

void TripPlayer::routeReady() {
    if (!starting_) return;
    starting_ = false;
    accepted_ = true;
    next_ = 0;
    // The clock starts at the first stop's arrival, the first step comes at its departure: with
    // 07:14:00 and 07:15:00 at x10, six seconds later. The time base is set before the state,
    // since listeners of stateChanged may ask for the trip's time.
    baseTripMs_ = 1000 * qint64(trip_.arriveTime(0));
    pausedTripMs_ = baseTripMs_;
    elapsed_.start();
    setState(State::Playing);
    clockTimer_.start();
    showClock();
    schedule();
}

void TripPlayer::pause() {
    if (state_ != State::Playing) return;
    // Read while still Playing; after the change of state tripTimeMs() would return the old held
    // value. chain_ and waitingDepart_ are left set, so that resume() can take up an unfinished
    // step.
    pausedTripMs_ = tripTimeMs();
    due_.stop();
    clockTimer_.stop();
    speechPoll_.stop();
    setState(State::Paused);
    showClock();
}

void TripPlayer::resume() {
    if (state_ != State::Paused) return;
    baseTripMs_ = pausedTripMs_;
    elapsed_.start();
    setState(State::Playing);
    clockTimer_.start();
    schedule();
    if (chain_ || waitingDepart_) speechPoll_.start();
}

void TripPlayer::stop() {
    // Raised even when already stopped: a pressOn() still running further up in a nested event
    // loop sees the new number and presses nothing more.
    ++generation_;
    starting_ = false;  // a route set meanwhile (by hand) starts no trip
    due_.stop();
    clockTimer_.stop();
    speechPoll_.stop();
    chain_ = false;
    waitingDepart_ = false;
    if (state_ == State::Stopped) return;
    pausedTripMs_ = tripTimeMs();
    setState(State::Stopped);
    emit clockChanged(QString());
}

void TripPlayer::takeOver() {
    if (state_ != State::Playing) return;
    qCDebug(logPlayback) << "a step by hand: the trip pauses at" << tripTimeText(int(tripTimeMs() / 1000));
    pause();
}

void TripPlayer::speechEnded() {
    // Checked from the event loop: the end of speech is also reported from inside a press.
    if (state_ == State::Playing && (chain_ || waitingDepart_)) speechPoll_.start(0);
}

void TripPlayer::schedule() {
    if (state_ != State::Playing || next_ >= trip_.stops.size()) return;
    const qint64 ahead = std::max<qint64>(0, dueMs() - tripTimeMs());
    // Rounded up, so that the timer does not end before the trip time is due: 1000 ms ahead at
    // x600 gives 2 ms, where 1 ms would cover only 600. An overdue event gives 0 and fires on the
    // next turn of the event loop. The cap of one day keeps the value within int; onDue() arms the
    // timer again if it ends too soon.
    due_.start(int(std::min<qint64>((ahead + speed_ - 1) / speed_, 24LL * 3600 * 1000)));
}

void TripPlayer::showClock() {
    if (state_ == State::Stopped) return;
    emit clockChanged(tripTimeText(int(tripTimeMs() / 1000)));
}

void TripPlayer::onDue() {
    if (state_ != State::Playing) return;
    if (tripTimeMs() < dueMs()) {  // a timer may end a little early
        schedule();
        return;
    }
    const qsizetype last = trip_.stops.size() - 1;
    if (next_ >= last) {
        // The clock is held at the timetable's arrival, not at the slightly later moment the timer
        // fired. Unlike stop(), this ending leaves the time on the read-out, because the text is
        // sent after the state has become Stopped.
        pausedTripMs_ = dueMs();
        next_ = trip_.stops.size();
        qCDebug(logPlayback) << "arrived at the last stop at" << tripTimeText(int(pausedTripMs_ / 1000));
        ++generation_;
        clockTimer_.stop();
        speechPoll_.stop();
        chain_ = waitingDepart_ = false;
        setState(State::Stopped);
        emit clockChanged(tripTimeText(int(pausedTripMs_ / 1000)));
        emit finished();
        return;
    }
    const bool speaking = host_.speaking && host_.speaking();
    if (chain_ || speaking) {
        if (speed_ == 1) {
            // due_ is not armed again here; the speech poll calls depart() once nothing is spoken
            // and no step is pending, and depart() arms it for the following stop.
            waitingDepart_ = true;
            speechPoll_.start();
            return;
        }
        qCDebug(logPlayback) << "x" << speed_ << ": the announcement still spoken is cut at the departure from stop"
                             << next_ + 1;
        const bool chain = chain_;
        chain_ = false;
        if (speaking && host_.pressTapeStop) host_.pressTapeStop();
        if (chain) pressOn(false);  // the step that waited is made first
        // The presses may have let a pause or stop in. next_ has not moved yet, so after a pause
        // resume() finds this departure overdue and makes it at once.
        if (state_ != State::Playing) return;
    }
    depart();
}

void TripPlayer::depart() {
    // next_ moves on before schedule(), which then times the following stop. The departure's time
    // is taken before the presses, as these may last.
    const qsizetype k = next_++;
    ++generation_;
    const qint64 at = tripTimeMs();
    schedule();  // armed first: what is pressed may run the event loop nested
    emit departed(int(k), at);
    pressOn(true);
}

void TripPlayer::pressOn(bool wait) {
    // Remembers which step these presses belong to; depart(), stop() and the arrival raise the
    // number, and the check after each press then ends this loop.
    const unsigned g = generation_;
    const auto usable = [this] { return host_.announcementsUsable && host_.announcementsUsable(); };
    while (true) {
        // Asked anew on each round, since a press can change both answers. The loop ends because
        // each round must move the tape position forward.
        if (!usable() || host_.tapePosition() >= host_.tapeCount()) {
            chain_ = false;
            host_.pressDataNext();
            return;
        }
        const int before = host_.tapePosition();
        host_.pressTapeNext();
        if (g != generation_ || state_ == State::Stopped) return;  // a newer step or a stop took over
        if (host_.tapePosition() <= before) {  // the press did not move on: the display is stepped instead
            chain_ = false;
            host_.pressDataNext();
            return;
        }
        if (host_.stepMark(host_.tapePosition()) == 1) {
            chain_ = false;
            return;
        }
        // An entry without the mark is heard out before the next press: with marks 0, 0, 1 the
        // poll calls back twice and the third press ends the step. If the trip was paused during
        // the press, only chain_ is set, and resume() starts the poll.
        if (wait && host_.speaking && host_.speaking()) {
            chain_ = true;
            if (state_ == State::Playing) speechPoll_.start();
            return;
        }
    }
}

}  // namespace k72
