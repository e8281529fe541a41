// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Open JTalk run as a child process for each phrase: the text goes to its
// standard input, the wave comes back on its standard output. No shell is
// involved; paths are passed as separate arguments.
#include <QStringList>

#include "announce/SpeechEngine.h"

namespace announce {

// Folders searched for the program's data (reading table, voices), first found first,
// for an executable in exeFolder. An installed copy (PREFIX/bin beside PREFIX/share/k72)
// reads PREFIX/share/k72 alone. Any other copy reads beside itself ("data", "../data",
// "../share/k72"), then /usr/local/share/k72 and /usr/share/k72; a development build run
// from its own build folder also reads its source tree's data folder, and no other copy
// does (a folder named at build time may be anyone's by the time a copy runs).
QStringList speechDataFolders(const QString& exeFolder);
// The same for the running program.
QStringList speechDataFolders();

class OpenJTalkEngine : public SpeechEngine {
public:
    static constexpr const char* kDefaultDictionary = "/var/lib/mecab/dic/open-jtalk/naist-jdic";
    // A phrase of kMaxPhrase characters takes well under a second, also on one busy processor.
    static constexpr int kTimeoutMs = 10000;
    static constexpr int kPollMs = 5;  // how often a cancel is looked for

    // program: the open_jtalk executable, empty to look it up on the path;
    // voiceFolders: searched (with their subfolders) for .htsvoice files,
    // empty for the "voices" folder of each data folder and /usr/share/hts-voice.
    explicit OpenJTalkEngine(QString program = {}, QString dictionary = QString::fromLatin1(kDefaultDictionary),
                             QStringList voiceFolders = {});

    QString id() const override { return QStringLiteral("openjtalk"); }
    QString title() const override { return QStringLiteral("Open JTalk"); }
    QStringList voices() const override { return voiceNames_; }
    using SpeechEngine::synthesize;
    QByteArray synthesize(const QString& text, const SpeechSettings& settings,
                          const Cancelled& cancelled) const override;
    QString reading(const QString& text) const override;

    // Full path of a voice by name, empty when unknown.
    QString voicePath(const QString& name) const;
    // How long a phrase may take before the program is stopped and the phrase passed over
    // (with a line in the developer log); kTimeoutMs unless set.
    void setTimeoutMs(int ms) { timeoutMs_ = ms; }

private:
    // Runs the program with args and text on its standard input; false when it
    // cannot start, times out or fails.
    // cancelled, when given, is asked every few milliseconds and ends the run.
    bool run(const QStringList& args, const QString& text, QByteArray* out, QByteArray* err,
             const Cancelled& cancelled = {}) const;

    QString program_;
    QString dictionary_;
    QStringList voiceNames_;
    QStringList voicePaths_;
    int timeoutMs_ = kTimeoutMs;
};

}  // namespace announce
