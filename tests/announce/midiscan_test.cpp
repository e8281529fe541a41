// SPDX-License-Identifier: GPL-3.0-or-later
// The play time of MIDI files read from their bytes: tempo maps, time divisions
// and tracks damaged or longer than the file.
#include <gtest/gtest.h>

#include "announce/MidiScan.h"
#include "soundfixtures.h"

namespace {

TEST(MidiScan, PlayTimeFollowsTheTempoMapOfAllTracks) {
    using soundtest::midiFile;
    using soundtest::tempoEvent;
    using soundtest::varLen;
    const QByteArray note = QByteArray("\x00\x90\x3C\x64", 4) + varLen(960) + QByteArray("\x80\x3C\x40", 3);
    // Running status: the note-off written as a note-on of velocity 0 without its status byte.
    const QByteArray running = QByteArray("\x00\x90\x3C\x64", 4) + varLen(960) + QByteArray("\x3C\x00", 2);
    struct Case {
        const char* name;
        QByteArray file;
        double seconds;
    };
    const QList<Case> cases = {
        {"default tempo: 960 ticks, 1 s", midiFile({note}), 1.0},
        {"running status", midiFile({running}), 1.0},
        {"tempo 1 s per quarter", midiFile({tempoEvent(1000000) + note}), 2.0},
        {"tempo track apart from the notes", midiFile({tempoEvent(250000), note}), 0.5},
        {"tempo change half way",
         midiFile({tempoEvent(500000) + varLen(480) + QByteArray("\xFF\x51\x03\x0F\x42\x40", 6), note}), 0.5 + 1.0},
        {"SMPTE 25 fps, 40 ticks a frame", midiFile({note}, 0xE728), 960.0 / 1000},
        {"end of track long after the last note", midiFile({note + varLen(480 * 10) + QByteArray("\xFF\x2F\x00", 3)}),
         1.0 + 5.0},
        {"sysex and a program change", midiFile({QByteArray("\x00\xF0\x03\x7E\x7F\xF7\x00\xC0\x05", 9) + note}), 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto s = announce::midiPlaySeconds(c.file);
        ASSERT_TRUE(s.has_value());
        EXPECT_NEAR(*s, c.seconds, 1e-6);
    }
}

TEST(MidiScan, DamagedFilesReadOnlyWhatTheyHold) {
    const QByteArray good = soundtest::midiNotes({{60, 480}, {62, 480}});
    EXPECT_FALSE(announce::midiPlaySeconds({}).has_value());
    EXPECT_FALSE(announce::midiPlaySeconds(good.left(13)).has_value());
    EXPECT_FALSE(announce::midiPlaySeconds(good.left(14)).has_value()) << "no track";
    QByteArray noDivision = good;
    noDivision[12] = noDivision[13] = 0;
    EXPECT_FALSE(announce::midiPlaySeconds(noDivision).has_value());
    // A track declared 2 GB long that stops after its first note: the first note's time.
    QByteArray cut = good.left(good.indexOf("\x80\x3C\x40") + 3);
    cut[18] = '\x7F';
    const auto s = announce::midiPlaySeconds(cut);
    ASSERT_TRUE(s.has_value());
    EXPECT_NEAR(*s, 0.5, 1e-6);
    // Bytes without a status byte end the track there.
    const auto garbage = announce::midiPlaySeconds(soundtest::midiFile({QByteArray(300, '\x05')}));
    ASSERT_TRUE(garbage.has_value());
    EXPECT_LT(*garbage, 1.0);
}

}  // namespace
