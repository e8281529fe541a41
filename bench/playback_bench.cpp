// SPDX-License-Identifier: GPL-3.0-or-later
// A 60-stop trip played at x60 by the real program, its announcements pressed and its
// display stepped: how far the departures drift from their scaled times. Each departure
// is timed from the start of play, so the drift is the lateness of one timer and the
// work of the step before it, not a sum.
#include "bench_support.h"

#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "announce/SpeechComponent.h"
#include "operation/Hy3Format.h"
#include "operation/Startup.h"
#include "operation/TripPlayer.h"
#include "platform/cp932.h"
#include "platform/events.h"
#include "settings/frmOption.h"

namespace {

constexpr int kStops = 60;
constexpr int kGapSeconds = 20;  // between stops, in the timetable
// At x60 the 20 s between stops shrink to 333.3 ms of real time.
constexpr int kSpeed = 60;

// Speaks nothing and reports status 0 at once, so the announcements pressed during the trip add no
// engine or sound time to the drift.
class SilentSpeech : public announce::SpeechComponent {
public:
    void stop() override {}
    void speak(const QString&) override {}
    int32_t status() const override { return 0; }
    void showAdjustmentDialog(QWidget*, const QString&) override {}
};

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

void BM_TripDrift60StopsX60(benchmark::State& state) {
    platform::setPauseHook([](int) {});  // the lamp test of the route setting takes no time
    QTemporaryDir dir;
    QList<hy3::Record> rows;
    QByteArray tape = platform::toCp932(QStringLiteral("毎度ご乗車ありがとうございます。,0,1\r\n"));
    QByteArray trips = "trip_id,stop_row,arrival_time,departure_time\n";
    // Row r fills its first r columns, falling by 10 to 110: row 3 holds 130, 120, 110.
    for (int r = 1; r <= kStops; ++r) {
        hy3::Record rec;
        rec.name = platform::toCp932(QStringLiteral("停留所%1").arg(r));
        rec.ticketNo = int16_t(r);
        for (int i = 0; i < r; ++i) rec.cols[size_t(i)] = int16_t(100 + 10 * (r - i));
        rows.append(rec);
        // The greeting already stands as the first line, so row 1 adds none and the tape ends with
        // one line per stop.
        if (r > 1) tape += platform::toCp932(QStringLiteral("次は、停留所%1です。,1,2\r\n").arg(r));
        // Row 4 gives 25200 + 60 = 25260 s, written 07:01:00; row 60 gives 07:19:40.
        const int t = 7 * 3600 + (r - 1) * kGapSeconds;
        const QByteArray time = QStringLiteral("%1:%2:%3")
                                    .arg(t / 3600, 2, 10, QChar(u'0'))
                                    .arg(t / 60 % 60, 2, 10, QChar(u'0'))
                                    .arg(t % 60, 2, 10, QChar(u'0'))
                                    .toLatin1();
        trips += "t," + QByteArray::number(r) + "," + time + "," + time + "\n";
    }
    if (!writeFile(dir.filePath("1.hy3"), hy3::encodeFile(rows)) || !writeFile(dir.filePath("1tp.csv"), tape) ||
        !writeFile(dir.filePath("1trips.csv"), trips)) {
        state.SkipWithError("cannot write the route's files");
        return;
    }
    k72::Program program;
    program.endProgram = [] {};
    program.speechFactory = [] { return std::make_unique<SilentSpeech>(); };
    program.start();
    program.options()->Text2[0]->setText(dir.path());
    program.options()->Text2[1]->setText(dir.path());
    double worst = 0, last = 0;
    for (auto _ : state) {
        k72::TripPlayer* player = program.tripPlayer();
        QElapsedTimer real;
        qint64 startNs = 0;
        double drift = 0;
        // Stops count from 0 here, so stop 3 is due 3 * 20 * 1000 / 60 = 1000 ms after the start.
        // The drift keeps the largest distance either way, while the last departure (stop 58)
        // keeps its sign: negative means early.
        auto departed = QObject::connect(player, &k72::TripPlayer::departed, [&](int stop, qint64) {
            const double ms = double(real.nsecsElapsed() - startNs) / 1e6;
            const double due = double(stop * kGapSeconds) * 1000.0 / kSpeed;
            drift = std::max(drift, std::abs(ms - due));
            if (stop == kStops - 2) last = ms - due;
        });
        // The trip's clock starts once the route is set.
        auto started = QObject::connect(player, &k72::TripPlayer::stateChanged, [&](k72::TripPlayer::State s) {
            if (s == k72::TripPlayer::State::Playing) startNs = real.nsecsElapsed();
        });
        QEventLoop loop;
        auto finished = QObject::connect(player, &k72::TripPlayer::finished, &loop, &QEventLoop::quit);
        // Runs before playTrip, since the handlers connected above read this clock and may be
        // called from within that call.
        real.start();
        if (!program.playTrip("1", "t", kSpeed)) {
            state.SkipWithError("the trip did not play");
            return;
        }
        // A trip that has already left the Playing state must not enter the loop: a quit sent
        // before exec() is lost, and the wait would not end.
        if (player->state() == k72::TripPlayer::State::Playing) loop.exec();
        // The player outlives this pass, but the handlers hold references to its local variables.
        QObject::disconnect(departed);
        QObject::disconnect(started);
        QObject::disconnect(finished);
        worst = std::max(worst, drift);
        // The time reported is the largest drift, in seconds, not how long the trip ran.
        state.SetIterationTime(drift / 1e3);
    }
    state.counters["drift_ms"] = worst;
    state.counters["last_departure_drift_ms"] = last;
    state.counters["goal_ms"] = 50;
}
// The pass count is fixed because the library would otherwise repeat until the reported times add
// up to its minimum, and with drifts of a few milliseconds that means many trips of about 20 s
// each.
BENCHMARK(BM_TripDrift60StopsX60)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

K72_BENCHMARK_MAIN();
