// SPDX-License-Identifier: GPL-3.0-or-later
// The sound module as the program reaches it: the loader refuses what is not
// the module, finds the one built beside the program, and the speech engine
// held by the program tells its availability from files before it is made.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "announce/AudioBackend.h"
#include "announce/LazyMecabEspeakEngine.h"
#include "announce/MecabEspeakEngine.h"
#include "announce/SoundModule.h"
#include "announce/SpeechAudioOutput.h"
#include "logcapture.h"
#include "soundfixtures.h"
#include "testsupport.h"

using namespace announce;

using namespace Qt::Literals::StringLiterals;

namespace {

// Writes a file at name inside dir, making its folders.
void writeIn(const testsupport::TempDir& dir, const QString& name, const QByteArray& bytes = {}) {
    QDir(dir.path()).mkpath(QFileInfo(name).path());
    dir.write(name, bytes);
}

// The file of a shared library loaded in this process, found by one of its symbols.
QString libraryOf(const void* symbol) {
    Dl_info info{};
    return dladdr(symbol, &info) && info.dli_fname ? QFile::decodeName(info.dli_fname) : QString();
}

TEST(SoundModuleLoader, RefusesWhatIsNotTheModule) {
    testsupport::TempDir dir;
    const QString qtCore = libraryOf(reinterpret_cast<const void*>(&qVersion));
    ASSERT_FALSE(qtCore.isEmpty());
    const QStringList notModules[] = {
        {dir.path() + "/missing/libk72_sound.so"},
        {dir.write("libk72_sound.so", "not a shared library")},
        {dir.write("empty.so", {})},
        {qtCore},      // a shared library without the entry point
        {dir.path()},  // a folder
    };
    testsupport::LogCapture log;
    for (const QStringList& files : notModules)
        EXPECT_EQ(openSoundModule(files), nullptr) << files.join(' ').toStdString();
    // Why, in the developer log: the dynamic linker's own words for the file that is no library.
    const QString junk = dir.path() + "/libk72_sound.so";
    EXPECT_TRUE(log.has("k72.sound", {"not loaded:", junk + ":"}))
        << log.messages("k72.sound").join('\n').toStdString();
    EXPECT_TRUE(log.has("k72.sound", {"not loaded:", qtCore + ":", kSoundModuleEntry}));
}

TEST(SoundModuleLoader, FindsTheBuiltModuleAndItsBackEndIsTheOneThisProcessHas) {
    testsupport::TempDir dir;
    const QString built = QStringLiteral(K72_BINARY_DIR) + "/" + kSoundModuleFile;
    // The first file that is no module is passed over.
    SoundModule* module = openSoundModule({dir.write("libk72_sound.so", "junk"), built});
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(&module->channels(), static_cast<SoundChannels*>(&AudioBackend::instance()));
    EXPECT_EQ(soundModule(), module) << "the program's loader finds the module linked into this test";
    EXPECT_TRUE(soundModuleFound());
}

TEST(SoundModuleLoader, LooksWhereTheDynamicLinkerLooksForTheProgramsLibraries) {
    const QStringList files = soundModuleFiles();
    const auto index = [&files](const QString& file) {
        for (qsizetype i = 0; i < files.size(); ++i)
            if (QFileInfo(files[i]).absoluteFilePath() == QFileInfo(file).absoluteFilePath()) return i;
        return qsizetype(-1);
    };
    // This test's run path names the build folder, where it found the module it links.
    const qsizetype runPath = index(QStringLiteral(K72_BINARY_DIR "/libk72_sound.so"));
    ASSERT_GE(runPath, 0) << files.join(' ').toStdString();
    EXPECT_EQ(QFileInfo(files[runPath]).canonicalFilePath(),
              QFileInfo(libraryOf(reinterpret_cast<const void*>(&AudioBackend::instance))).canonicalFilePath());
    // The system's folders come after it.
    const qsizetype system = index(QStringLiteral("/lib/libk72_sound.so"));
    EXPECT_GT(system, runPath) << files.join(' ').toStdString();
}

// The module's MeCab tells where words end, in characters of the text.
TEST(SoundModuleWords, WordEndsByMeCab) {
    if (!QFileInfo::exists(QString(MecabEspeakEngine::kDefaultDictionary) + "/sys.dic"))
        GTEST_SKIP() << "mecab-ipadic-utf8 is not installed";
    SoundModule* module = soundModule();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->wordEnds(u"次は市役所前です"_s), (QList<qsizetype>{1, 2, 5, 6, 8}));
    // A character outside the basic plane counts as the two it takes.
    EXPECT_EQ(module->wordEnds(u"\U00020BB7野家へ"_s).back(), 5);
    EXPECT_TRUE(module->wordEnds(QString()).isEmpty());
}

// Availability from the files alone; the engine is made at the first reading or phrase.
TEST(LazyMecabEspeak, AvailabilityComesFromTheFilesWithoutMakingTheEngine) {
    testsupport::TempDir dir;
    const QString dictionary = dir.path() + "/dic";
    const QString espeak = dir.path() + "/espeak-ng-data";
    writeIn(dir, "dic/sys.dic");
    writeIn(dir, "espeak-ng-data/ja_dict");
    writeIn(dir, "other-espeak/en_dict");
    struct Case {
        QString dictionary;
        QString espeakData;
        bool speaks;
    };
    const Case cases[] = {
        {dictionary, espeak, true},
        {dir.path() + "/none", espeak, false},
        {dictionary, dir.path() + "/other-espeak", false},
        {dictionary, dir.path() + "/none", false},
    };
    for (const Case& c : cases) {
        LazyMecabEspeakEngine engine(c.dictionary, {c.espeakData});
        EXPECT_EQ(engine.voices(), c.speaks ? QStringList{"ja"} : QStringList())
            << c.dictionary.toStdString() << " " << c.espeakData.toStdString();
        EXPECT_FALSE(engine.made());
        if (!c.speaks) {
            EXPECT_TRUE(engine.synthesize(u"次は"_qs, {}).isEmpty());
            EXPECT_FALSE(engine.made()) << "no engine is made for files that are not there";
        }
    }
}

TEST(LazyMecabEspeak, ADamagedDictionaryFoundAtFirstUseFailsThePhrase) {
    testsupport::TempDir dir;
    writeIn(dir, "dic/sys.dic", "not a dictionary");
    writeIn(dir, "espeak/ja_dict");
    LazyMecabEspeakEngine engine(dir.path() + "/dic", {dir.path() + "/espeak"});
    ASSERT_EQ(engine.voices(), QStringList{"ja"});
    EXPECT_TRUE(engine.synthesize(u"次は"_qs, {}).isEmpty());
    EXPECT_TRUE(engine.reading(u"次は"_qs).isEmpty());
    EXPECT_TRUE(engine.made());
    EXPECT_TRUE(engine.voices().isEmpty()) << "once made, the engine's own answer";
}

// The volume set before the module was loaded reaches the speech channel with each phrase.
TEST(SpeechAudioOutput, VolumeSetBeforeTheFirstPhraseIsHandedOver) {
    SpeechAudioOutput output;
    ASSERT_TRUE(output.ready());
    output.setVolume(30);
    AudioBackend::instance().setSpeechVolume(100);  // as a back end that has not heard of it yet
    soundtest::MixRecorder rec;
    const int64_t start = rec.frames();
    ASSERT_TRUE(output.play(soundtest::toneWav(220, 300)));  // amplitude 12000
    EXPECT_TRUE(output.playing());
    ASSERT_TRUE(rec.waitUntil(start + rec.msToFrames(400)));
    const int peak = rec.peak(start, rec.frames());
    EXPECT_GT(peak, 12000 * 0.2);
    EXPECT_LT(peak, 12000 * 0.4) << "played at 30 %";
    output.stop();
    EXPECT_FALSE(output.playing());
}

}  // namespace
