// SPDX-License-Identifier: GPL-3.0-or-later
#include "announce/LazyMecabEspeakEngine.h"

#include <QFileInfo>
#include <algorithm>

#include "announce/SoundModule.h"
#include "platform/devlog.h"

namespace announce {
namespace {

// Answers whether the engine can speak from file checks in the constructor, and puts off making
// the real engine until it is needed. synthesize and reading go through engine(), which makes it
// once and gives null when it cannot. voices never triggers that: it answers from the file checks
// until the engine has been made.
QStringList defaultEspeakData() {
    QStringList folders;
    const QString fromEnvironment = qEnvironmentVariable("ESPEAK_DATA_PATH");
    if (!fromEnvironment.isEmpty()) folders << fromEnvironment + QStringLiteral("/espeak-ng-data");
#ifdef K72_ESPEAK_DATA_DIR
    folders << QStringLiteral(K72_ESPEAK_DATA_DIR);
#endif
    return folders;
}

}  // namespace

LazyMecabEspeakEngine::LazyMecabEspeakEngine(QString dictionary, QStringList espeakData)
    : dictionary_(std::move(dictionary)) {
    if (espeakData.isEmpty()) espeakData = defaultEspeakData();
    // The "ja" voice reads with the Japanese dictionary of espeak-ng's data.
    const bool japanese = std::any_of(espeakData.begin(), espeakData.end(), [](const QString& folder) {
        return QFileInfo(folder + QStringLiteral("/ja_dict")).isFile();
    });
    const bool hasDictionary = QFileInfo(dictionary_ + QStringLiteral("/sys.dic")).isFile();
    const bool module = soundModuleFound();
    // Checked once per object: files installed later are not noticed by it.
    filesFound_ = japanese && hasDictionary && module;
    if (!japanese) qCDebug(platform::logSpeech) << "MeCab + eSpeak NG: no Japanese voice (ja_dict) in" << espeakData;
    if (!hasDictionary)
        qCDebug(platform::logSpeech).noquote() << "MeCab + eSpeak NG: no MeCab dictionary in" << dictionary_;
    if (!module) qCDebug(platform::logSpeech) << "MeCab + eSpeak NG: the sound module is not there";
}

LazyMecabEspeakEngine::~LazyMecabEspeakEngine() = default;

const SpeechEngine* LazyMecabEspeakEngine::engine() const {
    if (!filesFound_) return nullptr;
    // Threads arriving during the making wait here until it is done. A null result is kept too, so
    // a failed load is not tried again.
    std::call_once(once_, [this] {
        if (SoundModule* module = soundModule()) engine_ = module->createMecabEspeakEngine(dictionary_);
        // Set after engine_ is assigned: voices reads engine_ without call_once, and seeing true
        // here guarantees it sees the finished pointer.
        made_.store(true);
    });
    return engine_.get();
}

bool LazyMecabEspeakEngine::made() const { return made_.load(); }

QStringList LazyMecabEspeakEngine::voices() const {
    if (!filesFound_) return {};
    if (!made()) return {QStringLiteral("ja")};
    return engine_ ? engine_->voices() : QStringList();
}

QByteArray LazyMecabEspeakEngine::synthesize(const QString& text, const SpeechSettings& settings,
                                             const Cancelled& cancelled) const {
    const SpeechEngine* e = engine();
    return e ? e->synthesize(text, settings, cancelled) : QByteArray();
}

QString LazyMecabEspeakEngine::reading(const QString& text) const {
    const SpeechEngine* e = engine();
    return e ? e->reading(text) : QString();
}

}  // namespace announce
