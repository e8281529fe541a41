// SPDX-License-Identifier: GPL-3.0-or-later
// The trip player against a fake panel: what it presses at each departure, how it
// waits for or cuts an announcement still spoken, and pausing when a person steps.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QSettings>
#include <QTimer>

#include "operation/TripPlayer.h"
#include "testsupport.h"

namespace {

using k72::Trip;
using k72::TripPlayer;

// Runs the event loop for ms, or until the player stops.
void runFor(TripPlayer& p, int ms) {
    // Returns early only if finished comes while the loop is running. A player that had already
    // stopped before the call lets the whole ms pass. The 5000 used below is therefore an upper
    // limit for trips that end by themselves, while the short waits usually run out with the trip
    // still going.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    // The local loop is the receiver, so Qt drops this connection when the loop is destroyed at
    // return, and repeated calls with the same player do not pile up.
    QObject::connect(&p, &TripPlayer::finished, &loop, &QEventLoop::quit);
    loop.exec();
}

// Stops leaving at the given times (seconds after 07:00), the last one's arrival at its time.
Trip trip(std::initializer_list<int> times) {
    // Rows count from 1 and arrival equals departure: trip({0, 60}) gives row 1 at 25200 s and row
    // 2 at 25260 s. A list of one time gives the one-stop trip that play() must refuse.
    Trip t;
    t.id = QStringLiteral("t1");
    int row = 0;
    for (int s : times) t.stops.append({++row, 7 * 3600 + s, 7 * 3600 + s});
    return t;
}

// The panel: an announcement table of step marks, the speech's state, and a log of presses.
struct FakePanel {
    QList<int> marks;  // step mark of entries 1..n
    bool usable = true;
    // When false, setRoute logs the request but never calls routeReady(), which is how a refused
    // route looks to the player.
    bool accept = true;
    // Copied into speaking at each tape press. A test that sets it must clear speaking itself to
    // let an announcement end.
    bool speakAfterPress = false;
    bool speaking = false;
    int position = 0;
    int row = 0;
    QStringList log;
    // Not owned. It must be set before setRoute runs, since that calls routeReady() through it.
    TripPlayer* player = nullptr;

    // The callbacks hold this, so the panel must stay at its address and outlive the player's use
    // of the host. Played ensures that by declaring panel before player, so the player is
    // destroyed first.
    k72::TripHost host() {
        k72::TripHost h;
        // routeReady() is called from inside this callback, so the player gets its answer before
        // its own call to setRoute has returned.
        h.setRoute = [this](const QString& route, int first) {
            log << QStringLiteral("route %1 row %2").arg(route).arg(first);
            position = 0;
            row = first;
            if (accept) player->routeReady();
        };
        h.announcementsUsable = [this] { return usable; };
        h.tapeCount = [this] { return int(marks.size()); };
        h.tapePosition = [this] { return position; };
        // Entries count from 1, as tapePosition does, with 0 meaning before the first. An index
        // outside the table reads as an entry without a step mark.
        h.stepMark = [this](int i) { return i >= 1 && i <= marks.size() ? marks[i - 1] : 0; };
        // The position moves first, so the log and the mark both belong to the entry just pressed.
        // At the end of the table the position stays where it is.
        h.pressTapeNext = [this] {
            if (position < marks.size()) ++position;
            log << QStringLiteral("送り %1").arg(position);
            speaking = speakAfterPress;
            if (marks[position - 1] == 1) ++row;  // the entry steps the display
        };
        h.pressTapeStop = [this] {
            log << QStringLiteral("■");
            speaking = false;
        };
        h.pressDataNext = [this] {
            log << QStringLiteral("データ送り");
            ++row;
        };
        h.speaking = [this] { return speaking; };
        return h;
    }
};

struct Played {
    FakePanel panel;
    TripPlayer player{k72::TripHost{}};
    // The player starts with an empty host because the real one needs the panel's callbacks.
    // Signals and presses go into one log, which lets the tests check their order against each
    // other. The stop index counts from 0 and is logged plus one, so departed(0) becomes "発車 1".
    Played() {
        panel.player = &player;
        player.setHost(panel.host());
        QObject::connect(&player, &TripPlayer::departed,
                         [this](int stop, qint64) { panel.log << QStringLiteral("発車 %1").arg(stop + 1); });
        QObject::connect(&player, &TripPlayer::finished, [this] { panel.log << QStringLiteral("終点"); });
    }
};

// Each departure presses entries until one carries a step mark. With marks {0, 1, 0, 1} the first
// departure presses entries 1 and 2, the second 3 and 4, and the third finds none left and uses
// the data step. With {0, 0} the first departure presses both entries, and the data step still
// follows because neither moved the display.
TEST(TripPlayer, PressesAtEachDepartureUntilAStepMarkedEntry) {
    const struct {
        const char* name;
        QList<int> marks;
        bool usable;
        QStringList expected;
    } cases[] = {
        {"announcements between the steps are spoken first",
         {0, 1, 0, 1},
         true,
         {"route 12 row 1", "発車 1", "送り 1", "送り 2", "発車 2", "送り 3", "送り 4", "発車 3", "データ送り",
          "終点"}},
        {"no announcements to press: the data step",
         {0, 1},
         false,
         {"route 12 row 1", "発車 1", "データ送り", "発車 2", "データ送り", "発車 3", "データ送り", "終点"}},
        {"no step-marked entry left",
         {0, 0},
         true,
         {"route 12 row 1", "発車 1", "送り 1", "送り 2", "データ送り", "発車 2", "データ送り", "発車 3", "データ送り",
          "終点"}},
    };
    // A new Played for each case starts with an empty log and a stopped player. At x600 the trip's
    // 180 s take 0.3 s.
    for (const auto& c : cases) {
        Played p;
        p.panel.marks = c.marks;
        p.panel.usable = c.usable;
        ASSERT_TRUE(p.player.play(QStringLiteral("12"), trip({0, 60, 120, 180}), 600)) << c.name;
        runFor(p.player, 5000);
        EXPECT_EQ(p.panel.log, c.expected) << c.name;
        // Four stops have three departures, since the last one is only arrived at. Each departure
        // steps once, so the row goes from 1 to 4.
        EXPECT_EQ(p.panel.row, 4) << c.name << ": one row per stop";
        EXPECT_EQ(p.player.state(), TripPlayer::State::Stopped) << c.name;
    }
}

// Only lower bounds are checked, because a busy machine may deliver a timer late but a departure
// must never come early.
TEST(TripPlayer, DeparturesComeAtTheirScaledTimes) {
    Played p;
    p.panel.usable = false;
    QList<qint64> tripTimes;
    QObject::connect(&p.player, &TripPlayer::departed, [&](int, qint64 at) { tripTimes << at; });
    QElapsedTimer real;
    QList<qint64> realTimes;
    QObject::connect(&p.player, &TripPlayer::departed, [&](int, qint64) { realTimes << real.elapsed(); });
    // Started before play(), so the measured time can only be longer than the player's own. The
    // departure at 60000 ms of trip time is due after 60000 / 600 = 100 ms.
    real.start();
    // 07:00, 07:01, 07:03 and 07:04 at x600: 0.1 s, 0.3 s after the start.
    ASSERT_TRUE(p.player.play(QStringLiteral("12"), trip({0, 60, 180, 240}), 600));
    runFor(p.player, 5000);
    ASSERT_EQ(tripTimes.size(), 3);
    const qint64 leave[] = {0, 60000, 180000};
    for (int k = 0; k < 3; ++k) {
        EXPECT_GE(tripTimes[k], 7 * 3600000 + leave[k]) << "departure " << k << " is not early by the trip's clock";
        EXPECT_GE(realTimes[k], leave[k] / 600) << "departure " << k << " is not early by the real clock";
    }
}

TEST(TripPlayer, AnAnnouncementStillSpokenWaitsAtX1AndIsCutFaster) {
    // All four stops leave at the same second, so the clock holds nothing back and speech alone
    // decides when the next departure comes. At x1 the 300 ms run out while waiting; at x10 the
    // trip reaches its end.
    for (int speed : {1, 10}) {
        Played p;
        p.panel.marks = {1, 1, 1};
        p.panel.speakAfterPress = true;  // every announcement is still spoken at the next departure
        ASSERT_TRUE(p.player.play(QStringLiteral("12"), trip({0, 0, 0, 0}), speed));
        runFor(p.player, 300);
        if (speed == 1) {
            EXPECT_EQ(p.panel.log, QStringList({"route 12 row 1", "発車 1", "送り 1"})) << "the next step waits";
            // The flag is cleared before the report, so the panel already answers "not speaking"
            // when the player hears of the end.
            p.panel.speaking = false;
            p.player.speechEnded();
            runFor(p.player, 300);
            EXPECT_EQ(p.panel.log, QStringList({"route 12 row 1", "発車 1", "送り 1", "発車 2", "送り 2"}));
        } else {
            EXPECT_EQ(p.panel.log, QStringList({"route 12 row 1", "発車 1", "送り 1", "■", "発車 2", "送り 2", "■",
                                                "発車 3", "送り 3", "終点"}))
                << "cut at each departure";
        }
    }
}

// All three presses belong to the first departure, as the mark is on the third entry. The next
// stop lies an hour ahead at x1, so no other departure can add to the log.
TEST(TripPlayer, AnnouncementsBeforeTheStepWaitForTheirSpeech) {
    Played p;
    p.panel.marks = {0, 0, 1};
    p.panel.speakAfterPress = true;
    ASSERT_TRUE(p.player.play(QStringLiteral("12"), trip({0, 3600}), 1));
    runFor(p.player, 200);
    EXPECT_EQ(p.panel.log, QStringList({"route 12 row 1", "発車 1", "送り 1"}));
    p.panel.speaking = false;  // noticed also without a report of its end
    runFor(p.player, 200);
    EXPECT_EQ(p.panel.log, QStringList({"route 12 row 1", "発車 1", "送り 1", "送り 2"}));
    p.panel.speaking = false;
    p.player.speechEnded();
    runFor(p.player, 200);
    EXPECT_EQ(p.panel.log.last(), QStringLiteral("送り 3"));
    EXPECT_EQ(p.panel.row, 2);
}

// The stops are 600 s apart, which is 10 s at x60. The second departure is never reached in these
// short runs, so the log must stay at its three lines.
TEST(TripPlayer, AStepByHandPausesAndResumeGoesOnFromTheHeldClock) {
    Played p;
    p.panel.usable = false;
    ASSERT_TRUE(p.player.play(QStringLiteral("12"), trip({0, 600, 1200}), 60));
    runFor(p.player, 50);
    p.player.takeOver();
    EXPECT_EQ(p.player.state(), TripPlayer::State::Paused);
    // Had the clock run on, 200 ms at x60 would have added 12 s of trip time.
    const qint64 held = p.player.tripTimeMs();
    runFor(p.player, 200);
    EXPECT_EQ(p.player.tripTimeMs(), held) << "the clock stands while paused";
    EXPECT_EQ(p.panel.log, QStringList({"route 12 row 1", "発車 1", "データ送り"}));
    p.player.resume();
    EXPECT_EQ(p.player.state(), TripPlayer::State::Playing);
    EXPECT_GE(p.player.tripTimeMs(), held);
    p.player.stop();
    EXPECT_EQ(p.player.state(), TripPlayer::State::Stopped);
    runFor(p.player, 100);
    EXPECT_EQ(p.panel.log.size(), 3) << "nothing is pressed after stop";
}

// The refused route is logged once. The one-stop trip adds no line, so it is turned down before
// setRoute is called.
TEST(TripPlayer, ARefusedRouteOrAOneStopTripPlaysNothing) {
    Played p;
    p.panel.accept = false;
    EXPECT_FALSE(p.player.play(QStringLiteral("12"), trip({0, 60}), 600));
    EXPECT_FALSE(p.player.play(QStringLiteral("12"), trip({0}), 600));
    runFor(p.player, 100);
    EXPECT_EQ(p.panel.log, QStringList({"route 12 row 1"}));
    EXPECT_EQ(p.player.state(), TripPlayer::State::Stopped);

    // "リセット" pressed while the trip's route is being set: that route starts no trip.
    Played q;
    // This setRoute replaces the logging one, which is why the log ends up empty. It stops the
    // player and then reports the route ready, all inside play(), so the stop must outweigh the
    // later report.
    q.player.setHost([&q] {
        k72::TripHost h = q.panel.host();
        h.setRoute = [&q](const QString&, int) {
            q.player.stop();
            q.player.routeReady();
        };
        return h;
    }());
    EXPECT_FALSE(q.player.play(QStringLiteral("12"), trip({0, 60}), 600));
    runFor(q.player, 100);
    EXPECT_EQ(q.player.state(), TripPlayer::State::Stopped);
    EXPECT_TRUE(q.panel.log.isEmpty());
}

}  // namespace

namespace {

TEST(TripPlayer, TheSpeedIsKeptBesideTheSettingsFile) {
    testsupport::TempDir dir;
    testsupport::ScopedEnv config("XDG_CONFIG_HOME", dir.path());
    EXPECT_EQ(k72::loadPlaybackSpeed(), 1) << "nothing kept";
    k72::savePlaybackSpeed(60);
    EXPECT_EQ(k72::loadPlaybackSpeed(), 60);
    QSettings stored(dir.path() + "/K72/K72.ini", QSettings::IniFormat);
    EXPECT_EQ(stored.value("Playback/Speed").toInt(), 60);
    // Text, a number that is not an offered speed and a negative one all read back as 1. sync()
    // writes each value to the file before it is loaded.
    for (const QVariant& bad : {QVariant(QStringLiteral("fast")), QVariant(7), QVariant(-600)}) {
        stored.setValue("Playback/Speed", bad);
        stored.sync();
        EXPECT_EQ(k72::loadPlaybackSpeed(), 1) << bad.toString().toStdString();
    }
}

}  // namespace
