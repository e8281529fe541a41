// SPDX-License-Identifier: GPL-3.0-or-later
#include "announce/MidiScan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace announce {
namespace {

constexpr int64_t kDefaultTempoUs = 500000;  // 120 beats per minute
// Past this tick count a file plays for years at any tempo: stop adding.
constexpr int64_t kTickCeiling = int64_t{1} << 48;

struct TempoChange {
    int64_t tick;
    int64_t usPerQuarter;
};

class Bytes {
public:
    Bytes(const char* data, int64_t size) : p_(reinterpret_cast<const uint8_t*>(data)), size_(size) {}
    bool atEnd() const { return pos_ >= size_; }
    bool byte(uint8_t& b) {
        if (pos_ >= size_) return false;
        b = p_[pos_++];
        return true;
    }
    // A variable-length quantity of at most four bytes.
    bool varLen(uint32_t& v) {
        v = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t b;
            if (!byte(b)) return false;
            v = (v << 7) | (b & 0x7F);
            if (!(b & 0x80)) return true;
        }
        return false;
    }
    bool skip(int64_t n) {
        if (n > size_ - pos_) return false;
        pos_ += n;
        return true;
    }
    const uint8_t* here() const { return p_ + pos_; }
    int64_t left() const { return size_ - pos_; }

private:
    const uint8_t* p_;
    int64_t size_;
    int64_t pos_ = 0;
};

uint32_t be32(const char* p) {
    const auto* u = reinterpret_cast<const uint8_t*>(p);
    return (uint32_t{u[0]} << 24) | (uint32_t{u[1]} << 16) | (uint32_t{u[2]} << 8) | u[3];
}

// Reads one track's events; returns the tick of its last complete event.
int64_t scanTrack(Bytes in, std::vector<TempoChange>& tempos) {
    int64_t tick = 0, last = 0;
    uint8_t running = 0;
    while (!in.atEnd()) {
        uint32_t delta;
        uint8_t status;
        if (!in.varLen(delta) || !in.byte(status)) break;
        tick = std::min(tick + delta, kTickCeiling);
        if (status == 0xFF) {
            uint8_t type;
            uint32_t len;
            if (!in.byte(type) || !in.varLen(len) || len > in.left()) break;
            if (type == 0x51 && len >= 3) {
                const uint8_t* t = in.here();
                tempos.push_back({tick, (int64_t{t[0]} << 16) | (int64_t{t[1]} << 8) | t[2]});
            }
            in.skip(len);
            last = tick;
            if (type == 0x2F) break;
            continue;
        }
        if (status == 0xF0 || status == 0xF7) {
            uint32_t len;
            if (!in.varLen(len) || !in.skip(len)) break;
            last = tick;
            continue;
        }
        int dataBytes;
        if (status & 0x80) {
            running = status;
            dataBytes = (status & 0xE0) == 0xC0 ? 1 : 2;  // program change and channel pressure take one
        } else {
            if (!running) break;                           // data without a status: the track is damaged from here
            dataBytes = (running & 0xE0) == 0xC0 ? 0 : 1;  // the status byte read was the first data byte
        }
        if (!in.skip(dataBytes)) break;
        last = tick;
    }
    return last;
}

}  // namespace

std::optional<double> midiPlaySeconds(const QByteArray& bytes) {
    const int64_t size = bytes.size();
    const char* data = bytes.constData();
    if (size < 14 || std::memcmp(data, "MThd", 4) != 0) return std::nullopt;
    const uint32_t headerLen = be32(data + 4);
    if (headerLen < 6) return std::nullopt;
    const auto division = static_cast<uint16_t>((uint8_t(data[12]) << 8) | uint8_t(data[13]));
    // Ticks per quarter note, or (SMPTE) frames per second times ticks per frame.
    double ticksPerSecond = 0;
    int ticksPerQuarter = 0;
    if (division & 0x8000) {
        const int fps = -static_cast<int8_t>(division >> 8);
        ticksPerSecond = (fps == 29 ? 29.97 : fps) * (division & 0xFF);
        if (ticksPerSecond <= 0) return std::nullopt;
    } else {
        ticksPerQuarter = division;
        if (ticksPerQuarter == 0) return std::nullopt;
    }

    std::vector<TempoChange> tempos;
    int64_t endTick = 0;
    bool anyTrack = false;
    for (int64_t pos = 8 + int64_t{headerLen}; pos + 8 <= size;) {
        const int64_t declared = be32(data + pos + 4);
        const int64_t body = pos + 8;
        const int64_t held = std::min(declared, size - body);
        if (std::memcmp(data + pos, "MTrk", 4) == 0) {
            anyTrack = true;
            endTick = std::max(endTick, scanTrack(Bytes(data + body, held), tempos));
        }
        pos = body + declared;
    }
    if (!anyTrack) return std::nullopt;
    if (ticksPerSecond > 0) return static_cast<double>(endTick) / ticksPerSecond;

    // Tempo changes from every track apply to all of them, as a player merges the tracks.
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    double us = 0;
    int64_t tick = 0, tempo = kDefaultTempoUs;
    for (const TempoChange& t : tempos) {
        if (t.tick >= endTick) break;
        us += static_cast<double>(t.tick - tick) * static_cast<double>(tempo) / ticksPerQuarter;
        tick = t.tick;
        tempo = t.usPerQuarter;
    }
    us += static_cast<double>(endTick - tick) * static_cast<double>(tempo) / ticksPerQuarter;
    return us / 1e6;
}

}  // namespace announce
