// SPDX-License-Identifier: GPL-3.0-or-later
#include "announce/SpeechBackend.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <utility>

#include "announce/LazyMecabEspeakEngine.h"
#include "announce/OpenJTalkEngine.h"
#include "announce/SoundModule.h"
#include "platform/appinfo.h"
#include "platform/devlog.h"

namespace announce {
namespace {
constexpr int kPumpMs = 5;
// Open JTalk is single-threaded per phrase; a few phrases at once keep the
// next phrase ready before the current one has been heard.
constexpr int kWorkers = 3;
// Phrases made ahead of the one heard: enough to keep speech going, few enough
// that a huge announcement does not pile up its waves in memory.
constexpr size_t kAhead = 4;
// Silence kept before a phrase and after it: the pause between phrases.
constexpr int kLeadMs = 10;
constexpr int kTailMs = 120;

// The words of a long first phrase by MeCab in the sound module, which the first phrase loads anyway.
QList<qsizetype> moduleWordEnds(const QString& text) {
    SoundModule* module = soundModule();
    return module ? module->wordEnds(text) : QList<qsizetype>();
}

}  // namespace

SpeechSettings loadSpeechSettings(const QString& path) {
    SpeechSettings s;
    if (!QFileInfo(path).isFile()) return s;
    QSettings f(path, QSettings::IniFormat);
    s.engine = f.value(QStringLiteral("speech/engine")).toString();
    s.voice = f.value(QStringLiteral("speech/voice")).toString();
    bool ok = false;
    int v = f.value(QStringLiteral("speech/speed")).toInt(&ok);
    if (ok) s.speed = v;
    v = f.value(QStringLiteral("speech/pitch")).toInt(&ok);
    if (ok) s.pitch = v;
    v = f.value(QStringLiteral("speech/volume")).toInt(&ok);
    if (ok) s.volume = v;
    return s.clamped();
}

bool saveSpeechSettings(const QString& path, const SpeechSettings& settings) {
    const SpeechSettings s = settings.clamped();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSettings f(path, QSettings::IniFormat);
    f.setValue(QStringLiteral("speech/engine"), s.engine);
    f.setValue(QStringLiteral("speech/voice"), s.voice);
    f.setValue(QStringLiteral("speech/speed"), s.speed);
    f.setValue(QStringLiteral("speech/pitch"), s.pitch);
    f.setValue(QStringLiteral("speech/volume"), s.volume);
    f.sync();
    return f.status() == QSettings::NoError;
}

QString SpeechBackend::defaultSettingsFile() { return platform::configFolder() + QStringLiteral("/speech.ini"); }

QStringList SpeechBackend::readingTableFiles(const QString& routeTable) {
    QStringList files;
    for (const QString& d : speechDataFolders()) files << d + QStringLiteral("/readings.txt");
    if (!routeTable.isEmpty()) files << routeTable;
    files << platform::configFolder() + QStringLiteral("/readings.txt");
    return files;
}

ReadingTable SpeechBackend::loadReadings(const QString& routeTable) {
    ReadingTable table;
    const QStringList files = readingTableFiles(routeTable);
    for (qsizetype i = 0; i < files.size(); ++i) {
        const bool own = i == files.size() - 1;
        const bool route = !routeTable.isEmpty() && i == files.size() - 2;
        table.load(files[i], own ? ReadingSource::Operator : route ? ReadingSource::Route : ReadingSource::Program);
    }
    return table;
}

std::vector<std::unique_ptr<SpeechEngine>> SpeechBackend::defaultEngines() {
    std::vector<std::unique_ptr<SpeechEngine>> engines;
    engines.push_back(std::make_unique<OpenJTalkEngine>());
    engines.push_back(std::make_unique<LazyMecabEspeakEngine>());
    return engines;
}

std::unique_ptr<SpeechBackend> SpeechBackend::create(SpeechOutput& output,
                                                     std::vector<std::unique_ptr<SpeechEngine>> engines,
                                                     const QString& settingsFile) {
    QStringList tried;
    for (const auto& e : engines) {
        if (e) tried << e->id();
    }
    std::erase_if(engines, [](const auto& e) { return !e || !e->available(); });
    if (engines.empty()) {
        qCDebug(platform::logSpeech) << "no speech engine can speak; tried" << tried;
        return nullptr;
    }
    if (!output.ready()) return nullptr;
    return std::unique_ptr<SpeechBackend>(new SpeechBackend(output, std::move(engines), settingsFile));
}

SpeechBackend::SpeechBackend(SpeechOutput& output, std::vector<std::unique_ptr<SpeechEngine>> engines,
                             QString settingsFile)
    : output_(output), engines_(std::move(engines)), settingsFile_(std::move(settingsFile)) {
    settings_ = loadSpeechSettings(settingsFile_);
    readings_ = loadReadings();
    output_.setVolume(settings_.volume);
    pool_.setMaxThreadCount(kWorkers);
    pump_.setInterval(kPumpMs);
    pump_.setTimerType(Qt::PreciseTimer);
    connect(&pump_, &QTimer::timeout, this, &SpeechBackend::pump);
}

SpeechBackend::~SpeechBackend() {
    ++generation_;
    pool_.clear();
    pool_.waitForDone();
}

const SpeechEngine* SpeechBackend::engineFor(const SpeechSettings& s) const {
    for (const auto& e : engines_) {
        if (e->id() == s.engine) return e.get();
    }
    return engines_.empty() ? nullptr : engines_.front().get();
}

void SpeechBackend::setSettings(const SpeechSettings& s) {
    settings_ = s.clamped();
    output_.setVolume(settings_.volume);
    saveSpeechSettings(settingsFile_, settings_);
}

void SpeechBackend::setRouteFolder(const QString& folder) {
    // Only a regular file is read: a pipe of that name would hold the announcement.
    const QFileInfo file(
        QDir(folder.isEmpty() ? QStringLiteral(".") : folder).filePath(QStringLiteral("readings.txt")));
    const QString stamp = file.isFile() ? QStringLiteral("%1|%2|%3")
                                              .arg(file.absoluteFilePath())
                                              .arg(file.size())
                                              .arg(file.lastModified().toMSecsSinceEpoch())
                                        : QString();
    if (stamp == routeTable_) return;
    routeTable_ = stamp;
    readings_ = loadReadings(stamp.isEmpty() ? QString() : file.absoluteFilePath());
}

void SpeechBackend::stop() {
    ++generation_;
    pool_.clear();  // phrases not yet begun are dropped; those being made finish unheard
    output_.stop();
    if (active_) finish();
}

void SpeechBackend::speak(const QString& text) { speakWith(text, settings_); }

void SpeechBackend::speakWith(const QString& text, const SpeechSettings& settings) {
    stop();
    const SpeechEngine* engine = engineFor(settings);
    if (!engine) {
        status_ = kStatusFailed;
        return;
    }
    source_ = PhraseSource(text, readings_, 12, moduleWordEnds);
    phrases_.clear();
    first_ = 0;
    next_ = 0;
    made_ = 0;
    firstReady_ = false;
    started_ = false;
    active_ = true;
    engine_ = engine;
    using_ = settings.clamped();
    // The first phrase is made alone, so that nothing competes with it for the processor;
    // only at the first announcement the output gets ready beside it.
    makeAhead();
    if (made_ == 0 && source_.atEnd()) {
        active_ = false;
        source_ = PhraseSource();
        status_ = kStatusNothing;
        return;
    }
    if (!prepared_) {
        prepared_ = true;
        pool_.start([this] { output_.prepare(); });
    }
    status_ = kStatusSpeaking;
    pump_.start();
}

void SpeechBackend::make(size_t index) {
    const quint64 generation = generation_;
    const SpeechEngine* engine = engine_;
    const QString text = std::exchange(phrase(index).text, QString());
    const SpeechSettings s = using_;
    // Counted until the job is done or dropped unstarted by a stop, whichever ends it.
    ++working_;
    const std::shared_ptr<void> counted(nullptr, [this](void*) { --working_; });
    pool_.start([this, engine, text, s, generation, index, counted] {
        // A stop or a newer announcement gives up the phrase, freeing the processor for the next.
        const auto cancelled = [this, generation] { return generation != generation_.load(); };
        const QByteArray wav = trimSilence(engine->synthesize(text, s, cancelled), kLeadMs, kTailMs);
        QMetaObject::invokeMethod(
            this, [this, generation, index, wav] { phraseReady(generation, index, wav); }, Qt::QueuedConnection);
    });
}

void SpeechBackend::makeAhead() {
    if (!active_) return;
    // The rest wait until the first phrase is ready, so that nothing competes with it.
    const size_t due = firstReady_ ? next_ + kAhead : 1;
    bool read = false;
    while (made_ < due) {
        if (made_ == queued()) {
            // Once a call, so that what an event reads of the text stays bounded.
            if (read || !readMore()) return;
            read = true;
        }
        make(made_++);
    }
}

bool SpeechBackend::readMore() {
    const qsizetype until = source_.position() + PhraseSource::kPieceLength;
    while (!source_.atEnd() && source_.position() < until) {
        const QStringList read = source_.next();
        for (const QString& p : read) phrases_.push_back({p, {}, false});
        if (!read.isEmpty()) return true;
    }
    return false;
}

void SpeechBackend::phraseReady(quint64 generation, size_t index, const QByteArray& wav) {
    if (generation != generation_ || index < first_ || index >= queued()) return;
    Phrase& p = phrase(index);
    p.wave = wav;
    p.ready = true;
    if (index == 0) firstReady_ = true;
    pump();
    makeAhead();
}

void SpeechBackend::pump() {
    // The output may process events while it takes a long wave: the timer must
    // not hand it the next phrase meanwhile.
    if (!active_ || handing_) return;
    if (started_ && output_.playing()) return;
    // A phrase that could not be made is passed over.
    while (next_ < queued() && phrase(next_).ready) {
        const size_t i = next_++;
        const QByteArray wav = std::move(phrase(i).wave);
        phrases_.pop_front();  // what is handed on is not kept
        ++first_;
        const quint64 generation = generation_;
        handing_ = true;
        const bool played = !wav.isEmpty() && output_.play(wav);
        handing_ = false;
        if (generation != generation_) return;  // stopped or replaced while the output took it
        if (played) {
            started_ = true;
            makeAhead();
            emit phraseStarted(int(i));
            return;
        }
    }
    if (next_ >= queued() && source_.atEnd())
        finish();
    else
        makeAhead();
}

void SpeechBackend::finish() {
    active_ = false;
    pump_.stop();
    phrases_.clear();
    source_ = PhraseSource();
    emit finished();
}

void SpeechBackend::showAdjustmentDialog(QWidget* owner, const QString& title) {
    if (adjustmentDialog_)
        adjustmentDialog_(*this, owner, title);
    else
        qCDebug(platform::logSpeech) << "no voice adjustment dialog to show";
}

}  // namespace announce
