// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The speech back end: the text-to-speech component of the announcement
// buttons. It takes a text, passes it through the reading pre-pass and cuts it
// into phrases a piece at a time as they are needed (PhraseSource), makes
// their waves on worker threads with the chosen engine and plays them one
// after another on the speech output, starting with the first phrase as soon
// as it is ready. Stop silences the output at once and drops what is still
// being made. Voice settings are its own, kept in a file of its own in the
// user's configuration folder; the dialog that sets them belongs to the
// windows (SpeechDialog.h), which hand it to the back end.
#include <QObject>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "announce/SpeechComponent.h"
#include "announce/SpeechEngine.h"
#include "announce/SpeechText.h"

namespace announce {

// The settings file and its reading; values out of range are clamped, a
// damaged file gives the defaults for what cannot be read.
SpeechSettings loadSpeechSettings(const QString& path);
bool saveSpeechSettings(const QString& path, const SpeechSettings& settings);

class SpeechBackend : public QObject, public SpeechComponent {
    Q_OBJECT
public:
    static constexpr int32_t kStatusSpeaking = 0;
    static constexpr int32_t kStatusNothing = 1;
    static constexpr int32_t kStatusFailed = -1;

    // "K72/speech.ini" in the user's configuration folder.
    static QString defaultSettingsFile();
    // The reading tables read at creation: "readings.txt" of each data folder,
    // then the route's table routeTable when given, then the operator's own
    // "K72/readings.txt" in the configuration folder, whose readings win.
    static QStringList readingTableFiles(const QString& routeTable = {});
    // Those tables read, each with where its readings come from (the program's own tables,
    // the route's, the operator's).
    static ReadingTable loadReadings(const QString& routeTable = {});

    // Null when no engine can speak or the output has no device.
    static std::unique_ptr<SpeechBackend> create(SpeechOutput& output,
                                                 std::vector<std::unique_ptr<SpeechEngine>> engines,
                                                 const QString& settingsFile = defaultSettingsFile());
    // Open JTalk first, then MeCab with espeak-ng.
    static std::vector<std::unique_ptr<SpeechEngine>> defaultEngines();

    ~SpeechBackend() override;

    void stop() override;
    void speak(const QString& text) override;
    int32_t status() const override { return status_; }
    // Shows the dialog set with setAdjustmentDialog; without one nothing is shown.
    void showAdjustmentDialog(QWidget* owner, const QString& title) override;
    // What shows the voice adjustment dialog for this back end, modal, owned by owner.
    using AdjustmentDialog = std::function<void(SpeechBackend& backend, QWidget* owner, const QString& title)>;
    void setAdjustmentDialog(AdjustmentDialog show) { adjustmentDialog_ = std::move(show); }
    // Reads the tables again with the folder's "readings.txt" when it is another file,
    // or the same file changed, since the tables were read.
    void setRouteFolder(const QString& folder) override;

    // Speaks with the given settings in place of the kept ones (the dialog's sample).
    void speakWith(const QString& text, const SpeechSettings& settings);
    // Phrases are being made or played.
    bool speaking() const { return active_; }
    // Phrases are being made on the workers; once none is, every phrase made has been handed
    // to the event loop.
    bool making() const { return working_.load() > 0; }
    // Phrases made and waiting for the output to take them.
    size_t phrasesWaiting() const {
        return size_t(std::count_if(phrases_.begin(), phrases_.end(), [](const Phrase& p) { return p.ready; }));
    }
    // The characters of the announcement read into phrases so far.
    qsizetype preparedLength() const { return source_.position(); }

    const std::vector<std::unique_ptr<SpeechEngine>>& engines() const { return engines_; }
    // The engine the settings choose, or the first that can speak.
    const SpeechEngine* engineFor(const SpeechSettings& s) const;
    SpeechSettings settings() const { return settings_; }
    // Keeps the settings and writes them to the settings file.
    void setSettings(const SpeechSettings& s);
    void setVolume(int percent) { output_.setVolume(std::clamp(percent, 0, 100)); }
    ReadingTable& readings() { return readings_; }
    QString settingsFile() const { return settingsFile_; }

signals:
    // A phrase's wave has been handed to the output.
    void phraseStarted(int index);
    // The last phrase has ended, or speech was stopped.
    void finished();

private:
    SpeechBackend(SpeechOutput& output, std::vector<std::unique_ptr<SpeechEngine>> engines, QString settingsFile);
    // Makes phrase index of the utterance on a worker thread.
    void make(size_t index);
    // Starts making the phrases due next: the first alone, then up to a few ahead of
    // the one heard, reading more of the text when they run out.
    void makeAhead();
    // Reads the next pieces of the text until one yields phrases, a bounded part of it
    // at a time; false when none came.
    bool readMore();
    void phraseReady(quint64 generation, size_t index, const QByteArray& wav);
    void pump();
    void finish();

    struct Phrase {
        QString text;
        QByteArray wave;
        bool ready = false;
    };
    size_t queued() const { return first_ + phrases_.size(); }
    Phrase& phrase(size_t index) { return phrases_[index - first_]; }

    SpeechOutput& output_;
    std::vector<std::unique_ptr<SpeechEngine>> engines_;
    QString settingsFile_;
    SpeechSettings settings_;
    ReadingTable readings_;
    AdjustmentDialog adjustmentDialog_;
    QString routeTable_;  // the route's table in readings_ with its size and time, "" for none
    QThreadPool pool_;
    QTimer pump_;
    int32_t status_ = kStatusNothing;
    std::atomic<quint64> generation_{0};  // read by the workers
    std::atomic<int> working_{0};         // phrases being made
    bool active_ = false;
    // The utterance in progress: its text, read a piece at a time, and the phrases read
    // from it that have not yet been handed to the output, from number first_ on.
    PhraseSource source_;
    std::deque<Phrase> phrases_;
    size_t first_ = 0;
    const SpeechEngine* engine_ = nullptr;
    SpeechSettings using_;
    size_t next_ = 0;          // the next phrase to hand to the output
    size_t made_ = 0;          // the next phrase to start making
    bool firstReady_ = false;  // the first phrase has been made
    bool started_ = false;     // a phrase of this utterance has been handed to the output
    bool handing_ = false;     // inside the output's play
    bool prepared_ = false;    // the output was asked to get ready
};

}  // namespace announce
