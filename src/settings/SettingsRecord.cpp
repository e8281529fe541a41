#include "settings/SettingsRecord.h"

#include <QtEndian>
#include <cstring>

#include "platform/cp932.h"

namespace k72 {
namespace {

// Entries of the dialog's lists, for the range of a list field.
constexpr int kTicketStyles = 12;
constexpr int kCells = 50;
constexpr int kColumns = 150;
constexpr int kChimeiFontModes = 5;
constexpr int kTsugiwaModes = 3;
constexpr int kTsugiwaFontModes = 4;

// A check box holds 0 (unticked), 1 (ticked) or 2 (grey); an option button
// -1 (selected) or 0.
constexpr int16_t kCheckLowest = 0, kCheckHighest = 2;
constexpr int16_t kOptionLowest = -1, kOptionHighest = 0;

// Visits the fields of OptionInfo in file order. The visitor has text(),
// i16(), color(), check(), option() and list() (a 16-bit index into a list of
// n entries).
template <class Info, class V>
void visitOption(Info& o, V& v) {
    v.text(o.FareFolder, "FareFolder");
    v.text(o.TapeFolder, "TapeFolder");
    v.check(o.SeiriNumOn, "SeiriNumOn");
    v.color(o.SeiriColorOff);
    v.color(o.SeiriColorOn1);
    v.color(o.SeiriColorOn2);
    v.list(o.TicketNumberStyle, kTicketStyles, "TicketNumberStyle");
    v.check(o.SeiriZeroPad, "SeiriZeroPad");
    v.option(o.PanelAuto, "PanelAuto");
    v.option(o.PanelEach, "PanelEach");
    v.option(o.OffBuiltIn, "OffBuiltIn");
    v.option(o.OffUser, "OffUser");
    v.option(o.On1BuiltIn, "On1BuiltIn");
    v.option(o.On1User, "On1User");
    v.option(o.On2BuiltIn, "On2BuiltIn");
    v.option(o.On2User, "On2User");
    v.text(o.OffPanelFile, "OffPanelFile");
    v.text(o.On1PanelFile, "On1PanelFile");
    v.text(o.On2PanelFile, "On2PanelFile");
    v.color(o.DegitBackColor);
    v.color(o.DegitBaseColor);
    v.color(o.DegitLitColor);
    v.check(o.InfoOrderOn, "InfoOrderOn");
    v.list(o.InfoOrderCell, kCells, "InfoOrderCell");
    v.check(o.InfoOrderFromZero, "InfoOrderFromZero");
    v.check(o.InfoSeiriOn, "InfoSeiriOn");
    v.list(o.InfoSeiriCell, kCells, "InfoSeiriCell");
    v.check(o.InfoRouteOn, "InfoRouteOn");
    v.list(o.InfoRouteCell, kCells, "InfoRouteCell");
    v.check(o.InfoColumnOn, "InfoColumnOn");
    v.list(o.InfoColumn, kColumns, "InfoColumn");
    v.list(o.InfoColumnCell, kCells, "InfoColumnCell");
    v.color(o.ChimeiBackColor);
    v.color(o.ChimeiForeColor);
    v.list(o.ChimeiFontMode, kChimeiFontModes, "ChimeiFontMode");
    v.check(o.ChimeiFontBold, "ChimeiFontBold");
    v.list(o.TsugiwaMode, kTsugiwaModes, "TsugiwaMode");
    v.color(o.TsugiwaColor);
    v.list(o.TsugiwaFontMode, kTsugiwaFontModes, "TsugiwaFontMode");
    v.check(o.TsugiwaBold, "TsugiwaBold");
    v.text(o.RouteSetSound, "RouteSetSound");
    v.text(o.ResetSound, "ResetSound");
    v.option(o.StepSoundAlways, "StepSoundAlways");
    v.option(o.StepSoundByColumn, "StepSoundByColumn");
    v.option(o.StepSoundSync, "StepSoundSync");
    v.option(o.StepSoundAsync, "StepSoundAsync");
    v.text(o.StepSound, "StepSound");
    v.list(o.StepSoundColumn, kColumns, "StepSoundColumn");
    v.text(o.StepSound1, "StepSound1");
    v.text(o.StepSound2, "StepSound2");
    v.text(o.StepSound3, "StepSound3");
    v.option(o.TapeSoundAlways, "TapeSoundAlways");
    v.option(o.TapeSoundByFlag, "TapeSoundByFlag");
    v.option(o.TapeSoundSync, "TapeSoundSync");
    v.option(o.TapeSoundAsync, "TapeSoundAsync");
    v.text(o.TapeSound, "TapeSound");
    v.text(o.TapeSound1, "TapeSound1");
    v.text(o.TapeSound2, "TapeSound2");
    v.text(o.TapeSound3, "TapeSound3");
    v.check(o.UseSeiriPrev, "UseSeiriPrev");
    v.text(o.SeiriPlgFile, "SeiriPlgFile");
    v.option(o.DateEachPrint, "DateEachPrint");
    v.option(o.DateAtRouteSet, "DateAtRouteSet");
    v.option(o.DateFixed, "DateFixed");
    v.text(o.FixedDate, "FixedDate");
}

// The shares after OptionInfo, in file order.
template <class Record, class V>
void visitTail(Record& r, V& v) {
    v.i16(r.ctrlData.EntryMode);
    v.i32(r.ctrlData.ScrollSpeed);
    v.i32(r.ctrlData.ScrollInterval);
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
    void list(int16_t v, int, const char*) { i16(v); }
    void check(int16_t v, const char*) { i16(v); }
    void option(int16_t v, const char*) { i16(v); }

private:
    template <class T>
    void put(T v) {
        char b[sizeof(T)];
        qToLittleEndian(v, b);
        out.append(b, sizeof(T));
    }
    QStringList* changed_;
};

class Reader {
public:
    explicit Reader(const QByteArray& bytes) : data_(bytes.constData()), left_(bytes.size()) {}
    SettingsDecodeResult result;

    void text(QString& t, const char* name) {
        int16_t len = 0;
        if (!get(len, name)) return;
        if (len < 0) return fail(SettingsDecodeError::TextLength, name);
        if (len > left_) return fail(SettingsDecodeError::EndOfData, name);
        t = platform::fromCp932(QByteArray(data_, len));
        advance(len);
    }
    void i16(int16_t& v) { get(v, nullptr); }
    void i32(int32_t& v) { get(v, nullptr); }
    void color(uint32_t& v) { get(v, nullptr); }
    void list(int16_t& v, int count, const char* name) {
        if (get(v, name) && (v < -1 || v >= count)) fail(SettingsDecodeError::ListIndex, name);
    }
    void check(int16_t& v, const char* name) {
        if (get(v, name) && (v < kCheckLowest || v > kCheckHighest)) fail(SettingsDecodeError::CheckValue, name);
    }
    void option(int16_t& v, const char* name) {
        if (get(v, name) && (v < kOptionLowest || v > kOptionHighest)) fail(SettingsDecodeError::OptionValue, name);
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
    SettingsRecord tail = record;
    tail.DegitCount = kDegitInfoCount;
    visitTail(std::as_const(tail), w);
    return w.out;
}

SettingsDecodeResult decodeSettings(const QByteArray& bytes, SettingsRecord* record) {
    SettingsRecord read;
    Reader r(bytes);
    visitOption(read.option, r);
    visitTail(read, r);
    if (r.result.ok()) *record = std::move(read);
    return r.result;
}

}  // namespace k72
