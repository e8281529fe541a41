// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingsRecord.h"

#include <QtEndian>
#include <cstring>

#include "platform/cp932.h"
#include "settings/OptionFields.h"

namespace k72 {
namespace {

// A check box holds 0 (unticked), 1 (ticked) or 2 (grey); an option button
// -1 (selected) or 0.
constexpr int16_t kCheckLowest = 0, kCheckHighest = 2;
constexpr int16_t kOptionLowest = -1, kOptionHighest = 0;
// The panel's route-entry frame (0 the keypad, 1 the lists) and its two scroll bars.
constexpr int16_t kEntryModeLowest = 0, kEntryModeHighest = 1;
// range() deduces T from the field and both bounds together, so a bound must have its field's own
// type: int32_t here, int16_t for EntryMode.
constexpr int32_t kScrollSpeedLowest = 1, kScrollSpeedHighest = 2000;
constexpr int32_t kScrollIntervalLowest = 0, kScrollIntervalHighest = 3000;

// Visits the fields of OptionInfo in file order, by the field table.
template <class Info, class V>
void visitOption(Info& o, V& v) {
    // Encoding and decoding both walk this table, so they agree on the order; changing its order
    // or kinds changes the file layout. Info is deduced const for writing and plain for reading.
    for (const OptionField& f : optionFields()) {
        // The member pointer's type picks text or colour; kind matters only for the int16_t
        // fields, which share one width but differ in permitted range.
        if (auto* text = std::get_if<QString OptionInfo::*>(&f.member)) {
            v.text(o.*(*text), f.name);
        } else if (auto* color = std::get_if<uint32_t OptionInfo::*>(&f.member)) {
            v.color(o.*(*color));
        } else {
            auto& value = o.*std::get<int16_t OptionInfo::*>(f.member);
            switch (f.kind) {
                case OptionKind::Check:
                    v.check(value, f.name);
                    break;
                case OptionKind::Option:
                    v.option(value, f.name);
                    break;
                default:
                    v.list(value, f.entries, f.name);
                    break;
            }
        }
    }
}

// The shares after OptionInfo, in file order.
template <class Record, class V>
void visitTail(Record& r, V& v) {
    v.range(r.ctrlData.EntryMode, kEntryModeLowest, kEntryModeHighest, "EntryMode");
    v.range(r.ctrlData.ScrollSpeed, kScrollSpeedLowest, kScrollSpeedHighest, "ScrollSpeed");
    v.range(r.ctrlData.ScrollInterval, kScrollIntervalLowest, kScrollIntervalHighest, "ScrollInterval");
    v.check(r.ctrlData.LateNight, "LateNight");
    v.check(r.ctrlData.PreviewOpen, "PreviewOpen");
    v.i32(r.ctrlData.PanelLeft);
    v.i32(r.ctrlData.PanelTop);
    v.i32(r.form.DisplayLeft);
    v.i32(r.form.DisplayTop);
    for (auto& c : r.customColors) v.color(c);
    v.i16(r.DegitCount);
    for (auto& d : r.degit) {
        v.i16(d.Shift);
        v.i16(d.ZeroMode);
        v.i16(d.FillZero);
    }
}

// The code page 932 form of text, cut to max bytes at a character boundary.
QByteArray cutAtCharacter(const QByteArray& bytes, qsizetype max) {
    // Walks from the start because a trail byte can have a lead byte's value, so the bytes near
    // max alone don't show where a character begins. With two double-byte characters (4 bytes) and
    // max 3, the first moves end to 2, the second would reach 4, and 2 bytes are returned.
    if (bytes.size() <= max) return bytes;
    qsizetype end = 0;
    for (qsizetype i = 0; i < bytes.size();) {
        const qsizetype len = platform::isCp932LeadByte(static_cast<unsigned char>(bytes[i])) ? 2 : 1;
        if (i + len > max) break;
        i += len;
        end = i;
    }
    return bytes.left(end);
}

class Writer {
public:
    explicit Writer(QStringList* changed) : changed_(changed) {}
    QByteArray out;

    // The cut comes before the length is written, so the size fits int16_t and the prefix matches
    // the bytes after it. "AB" becomes 02 00 41 42. A name is appended once even if the text was
    // both cut and partly unconvertible.
    void text(const QString& t, const char* name) {
        bool ok = true;
        QByteArray bytes = platform::toCp932(t, &ok);
        if (bytes.size() > kMaxTextBytes) {
            bytes = cutAtCharacter(bytes, kMaxTextBytes);
            ok = false;
        }
        if (!ok && changed_) changed_->append(QString::fromLatin1(name));
        i16(static_cast<int16_t>(bytes.size()));
        out.append(bytes);
    }
    void i16(int16_t v) { put(v); }
    void i32(int32_t v) { put(v); }
    void color(uint32_t v) { put(v); }
    // The bounds and names are accepted so that the visitors can call Writer and Reader alike; the
    // values are checked on reading, not here.
    void list(int16_t v, int, const char*) { i16(v); }
    void check(int16_t v, const char*) { i16(v); }
    template <class T>
    void range(T v, T, T, const char*) {
        put(v);
    }
    void option(int16_t v, const char*) { i16(v); }

private:
    template <class T>
    void put(T v) {
        // The field's type sets its width in the file: an int16_t of -1 gives FF FF.
        char b[sizeof(T)];
        qToLittleEndian(v, b);
        out.append(b, sizeof(T));
    }
    QStringList* changed_;
};

class Reader {
public:
    // Points into bytes without copying, so the array must outlive the Reader.
    explicit Reader(const QByteArray& bytes) : data_(bytes.constData()), left_(bytes.size()) {}
    SettingsDecodeResult result;

    void text(QString& t, const char* name) {
        int16_t len = 0;
        if (!get(len, name)) return;
        // Both length checks come before the text bytes are touched: a length of 5 with 3 bytes
        // left ends as EndOfData.
        if (len < 0) return fail(SettingsDecodeError::TextLength, name);
        if (len > left_) return fail(SettingsDecodeError::EndOfData, name);
        t = platform::fromCp932(QByteArray(data_, len));
        advance(len);
    }
    // No name is passed, so data ending inside such a field leaves result.field empty.
    void i16(int16_t& v) { get(v, nullptr); }
    void i32(int32_t& v) { get(v, nullptr); }
    void color(uint32_t& v) { get(v, nullptr); }
    void list(int16_t& v, int count, const char* name) {
        // The range is tested only after a successful read; otherwise a field skipped after a
        // failure could replace the first error, since fail() overwrites it. With a count of 12,
        // -1 to 11 pass.
        if (get(v, name) && (v < -1 || v >= count)) fail(SettingsDecodeError::ListIndex, name);
    }
    void check(int16_t& v, const char* name) {
        if (get(v, name) && (v < kCheckLowest || v > kCheckHighest)) fail(SettingsDecodeError::CheckValue, name);
    }
    void option(int16_t& v, const char* name) {
        if (get(v, name) && (v < kOptionLowest || v > kOptionHighest)) fail(SettingsDecodeError::OptionValue, name);
    }
    template <class T>
    void range(T& v, T lowest, T highest, const char* name) {
        if (get(v, name) && (v < lowest || v > highest)) fail(SettingsDecodeError::PanelValue, name);
    }

private:
    // Once failed, every later read leaves its field alone.
    template <class T>
    bool get(T& v, const char* name) {
        if (!result.ok()) return false;
        if (left_ < qsizetype(sizeof(T))) {
            fail(SettingsDecodeError::EndOfData, name);
            return false;
        }
        v = qFromLittleEndian<T>(data_);
        advance(sizeof(T));
        return true;
    }
    void advance(qsizetype n) {
        data_ += n;
        left_ -= n;
    }
    void fail(SettingsDecodeError error, const char* name) {
        result.error = error;
        if (name) result.field = QString::fromLatin1(name);
    }

    const char* data_;
    qsizetype left_;
};

}  // namespace

QByteArray encodeSettings(const SettingsRecord& record, QStringList* changedFields) {
    Writer w(changedFields);
    w.out.reserve(kSettingsFixedBytes);
    visitOption(record.option, w);
    // record is const, so the count is set in a copy: a record read with DegitCount 7 is written
    // with 50.
    SettingsRecord tail = record;
    tail.DegitCount = kDegitInfoCount;
    visitTail(std::as_const(tail), w);
    return w.out;
}

bool savableText(const QString& text) {
    bool ok = true;
    const QByteArray bytes = platform::toCp932(text, &ok);
    // encodeSettings makes no such round trip, so an empty changedFields does not prove that a
    // text reads back as itself.
    return ok && bytes.size() <= kMaxTextBytes && platform::fromCp932(bytes) == text;
}

SettingsDecodeResult decodeSettings(const QByteArray& bytes, SettingsRecord* record) {
    SettingsRecord read;
    Reader r(bytes);
    // After a failure the visits still run to the end without changing more fields. A rejected
    // value may already sit in read, so the caller's record is assigned only once everything has
    // passed.
    visitOption(read.option, r);
    visitTail(read, r);
    if (r.result.ok()) *record = std::move(read);
    return r.result;
}

}  // namespace k72
