#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the two sample sounds for trying the sound settings:

chime.wav   a two-tone door chime, about 1.2 s (16-bit mono, 44.1 kHz)
melody.mid  a short four-note phrase on a vibraphone, about 2 s (format 0)

Run from any folder; the files are written next to this script.
"""
import math
import os
import struct
import wave

HERE = os.path.dirname(os.path.abspath(__file__))


def chime(path, rate=44100):
    # Two struck tones (E5 then C5), each with a quick attack and an exponential decay.
    notes = [(659.25, 0.0), (523.25, 0.45)]
    length = 1.2
    frames = []
    for i in range(int(rate * length)):
        t = i / rate
        s = 0.0
        for freq, start in notes:
            u = t - start
            if u < 0:
                continue
            env = min(1.0, u / 0.005) * math.exp(-u * 4.0)
            s += env * (math.sin(2 * math.pi * freq * u) + 0.3 * math.sin(2 * math.pi * 2 * freq * u))
        frames.append(struct.pack('<h', int(max(-1.0, min(1.0, s * 0.45)) * 32767)))
    with wave.open(path, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b''.join(frames))


def varlen(v):
    out = [v & 0x7F]
    v >>= 7
    while v:
        out.append(0x80 | (v & 0x7F))
        v >>= 7
    return bytes(reversed(out))


def melody(path):
    division = 480  # ticks per quarter note
    track = bytearray()
    track += b'\x00\xFF\x51\x03' + (500000).to_bytes(3, 'big')  # 120 beats per minute
    track += b'\x00\xC0\x0B'  # program 12: vibraphone
    # G4 C5 E5 G5 (each an eighth note), the last one held for a half note.
    for key, ticks in [(67, 240), (72, 240), (76, 240), (79, 960)]:
        track += b'\x00' + bytes([0x90, key, 0x60])
        track += varlen(ticks) + bytes([0x80, key, 0x40])
    track += b'\x00\xFF\x2F\x00'
    header = b'MThd' + struct.pack('>IHHH', 6, 0, 1, division)
    with open(path, 'wb') as f:
        f.write(header + b'MTrk' + struct.pack('>I', len(track)) + bytes(track))


if __name__ == '__main__':
    chime(os.path.join(HERE, 'chime.wav'))
    melody(os.path.join(HERE, 'melody.mid'))
