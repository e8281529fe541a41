// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sound and speech libraries (SDL2, SDL2_mixer, FluidSynth, espeak-ng,
// MeCab and all they pull in) live in a module of their own, libk72_sound.so,
// loaded at the first sound or speech: a program that has just started holds
// none of them, has opened no audio device and has mapped no dictionary.
// The program reaches the module through the interfaces below and the one
// entry point k72_sound_module. When the module cannot be loaded no sound
// plays, as when no device works, and speech is unavailable.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace announce {

class SpeechEngine;

enum class SoundKind { Wave, Midi };

// The four sound channels and the speech channel of the audio back end; see
// AudioBackend for what each call does.
class SoundChannels {
public:
    static constexpr int kChannels = 4;  // S1..S4

    virtual bool open(int channel, const QString& path, SoundKind kind) = 0;
    virtual void close(int channel) = 0;
    virtual void stop(int channel) = 0;
    virtual void play(int channel) = 0;
    virtual void playAndWait(int channel) = 0;
    virtual bool playSpeech(const QByteArray& wavBytes) = 0;
    virtual void stopSpeech() = 0;
    virtual bool speechPlaying() const = 0;
    virtual void setSpeechVolume(int percent) = 0;

protected:
    ~SoundChannels() = default;
};

// What the module offers; it lives as long as the process.
class SoundModule {
public:
    virtual SoundChannels& channels() = 0;
    // The in-process speech engine on MeCab and espeak-ng.
    virtual std::unique_ptr<SpeechEngine> createMecabEspeakEngine(const QString& dictionary) = 0;
    // Where the words of text end, by MeCab with its default dictionary; empty without it.
    virtual QList<qsizetype> wordEnds(const QString& text) = 0;

protected:
    ~SoundModule() = default;
};

inline constexpr char kSoundModuleFile[] = "libk72_sound.so";
inline constexpr char kSoundModuleEntry[] = "k72_sound_module";

// Where the module is looked for, first found first: where the dynamic linker
// looks for the program's libraries, its run path among them, which names the
// build folder or, installed, the private PREFIX/lib/<arch>/k72.
QStringList soundModuleFiles();

// The module of the first of files that loads and has the entry point; null
// when none does.
SoundModule* openSoundModule(const QStringList& files);

// The module, loaded at the first call from any thread: the one already in
// the process (a program linked with it), else the first of soundModuleFiles().
// Null when it cannot be loaded; that is not retried.
SoundModule* soundModule();
// The module if it has been loaded, without loading it.
SoundModule* loadedSoundModule();
// Whether the module is loaded or one of soundModuleFiles() exists: cheap,
// loads nothing.
bool soundModuleFound();

}  // namespace announce
