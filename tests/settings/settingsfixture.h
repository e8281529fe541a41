// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An independent writer of settings files, made from the file's layout table
// rather than from the program's encoder: the fields of OptionInfo in file
// order with their types, then the fixed shares.
#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <variant>
#include <vector>

#include "platform/cp932.h"
#include "settings/SettingsRecord.h"

namespace settingsfixture {

using k72::OptionInfo;
using TextField = QString OptionInfo::*;
using ShortField = int16_t OptionInfo::*;
using ColorField = uint32_t OptionInfo::*;

// What a 16-bit field holds: a list index, a check box's value (0, 1, 2 grey)
// or an option button's (-1 selected, 0).
enum class Short { List, Check, Option };

struct Field {
    const char* name;
    std::variant<TextField, ShortField, ColorField> member;
    int listEntries = 0;  // a list field: the entries of its list
    Short kind = Short::List;
};

inline const std::vector<Field>& optionLayout() {
    static const std::vector<Field> fields = {
        {"FareFolder", &OptionInfo::FareFolder},
        {"TapeFolder", &OptionInfo::TapeFolder},
        {"SeiriNumOn", &OptionInfo::SeiriNumOn, 0, Short::Check},
        {"SeiriColorOff", &OptionInfo::SeiriColorOff},
        {"SeiriColorOn1", &OptionInfo::SeiriColorOn1},
        {"SeiriColorOn2", &OptionInfo::SeiriColorOn2},
        {"TicketNumberStyle", &OptionInfo::TicketNumberStyle, 12},
        {"SeiriZeroPad", &OptionInfo::SeiriZeroPad, 0, Short::Check},
        {"PanelAuto", &OptionInfo::PanelAuto, 0, Short::Option},
        {"PanelEach", &OptionInfo::PanelEach, 0, Short::Option},
        {"OffBuiltIn", &OptionInfo::OffBuiltIn, 0, Short::Option},
        {"OffUser", &OptionInfo::OffUser, 0, Short::Option},
        {"On1BuiltIn", &OptionInfo::On1BuiltIn, 0, Short::Option},
        {"On1User", &OptionInfo::On1User, 0, Short::Option},
        {"On2BuiltIn", &OptionInfo::On2BuiltIn, 0, Short::Option},
        {"On2User", &OptionInfo::On2User, 0, Short::Option},
        {"OffPanelFile", &OptionInfo::OffPanelFile},
        {"On1PanelFile", &OptionInfo::On1PanelFile},
        {"On2PanelFile", &OptionInfo::On2PanelFile},
        {"DegitBackColor", &OptionInfo::DegitBackColor},
        {"DegitBaseColor", &OptionInfo::DegitBaseColor},
        {"DegitLitColor", &OptionInfo::DegitLitColor},
        {"InfoOrderOn", &OptionInfo::InfoOrderOn, 0, Short::Check},
        {"InfoOrderCell", &OptionInfo::InfoOrderCell, 50},
        {"InfoOrderFromZero", &OptionInfo::InfoOrderFromZero, 0, Short::Check},
        {"InfoSeiriOn", &OptionInfo::InfoSeiriOn, 0, Short::Check},
        {"InfoSeiriCell", &OptionInfo::InfoSeiriCell, 50},
        {"InfoRouteOn", &OptionInfo::InfoRouteOn, 0, Short::Check},
        {"InfoRouteCell", &OptionInfo::InfoRouteCell, 50},
        {"InfoColumnOn", &OptionInfo::InfoColumnOn, 0, Short::Check},
        {"InfoColumn", &OptionInfo::InfoColumn, 150},
        {"InfoColumnCell", &OptionInfo::InfoColumnCell, 50},
        {"ChimeiBackColor", &OptionInfo::ChimeiBackColor},
        {"ChimeiForeColor", &OptionInfo::ChimeiForeColor},
        {"ChimeiFontMode", &OptionInfo::ChimeiFontMode, 5},
        {"ChimeiFontBold", &OptionInfo::ChimeiFontBold, 0, Short::Check},
        {"TsugiwaMode", &OptionInfo::TsugiwaMode, 3},
        {"TsugiwaColor", &OptionInfo::TsugiwaColor},
        {"TsugiwaFontMode", &OptionInfo::TsugiwaFontMode, 4},
        {"TsugiwaBold", &OptionInfo::TsugiwaBold, 0, Short::Check},
        {"RouteSetSound", &OptionInfo::RouteSetSound},
        {"ResetSound", &OptionInfo::ResetSound},
        {"StepSoundAlways", &OptionInfo::StepSoundAlways, 0, Short::Option},
        {"StepSoundByColumn", &OptionInfo::StepSoundByColumn, 0, Short::Option},
        {"StepSoundSync", &OptionInfo::StepSoundSync, 0, Short::Option},
        {"StepSoundAsync", &OptionInfo::StepSoundAsync, 0, Short::Option},
        {"StepSound", &OptionInfo::StepSound},
        {"StepSoundColumn", &OptionInfo::StepSoundColumn, 150},
        {"StepSound1", &OptionInfo::StepSound1},
        {"StepSound2", &OptionInfo::StepSound2},
        {"StepSound3", &OptionInfo::StepSound3},
        {"TapeSoundAlways", &OptionInfo::TapeSoundAlways, 0, Short::Option},
        {"TapeSoundByFlag", &OptionInfo::TapeSoundByFlag, 0, Short::Option},
        {"TapeSoundSync", &OptionInfo::TapeSoundSync, 0, Short::Option},
        {"TapeSoundAsync", &OptionInfo::TapeSoundAsync, 0, Short::Option},
        {"TapeSound", &OptionInfo::TapeSound},
        {"TapeSound1", &OptionInfo::TapeSound1},
        {"TapeSound2", &OptionInfo::TapeSound2},
        {"TapeSound3", &OptionInfo::TapeSound3},
        {"UseSeiriPrev", &OptionInfo::UseSeiriPrev, 0, Short::Check},
        {"SeiriPlgFile", &OptionInfo::SeiriPlgFile},
        {"DateEachPrint", &OptionInfo::DateEachPrint, 0, Short::Option},
        {"DateAtRouteSet", &OptionInfo::DateAtRouteSet, 0, Short::Option},
        {"DateFixed", &OptionInfo::DateFixed, 0, Short::Option},
        {"FixedDate", &OptionInfo::FixedDate},
    };
    return fields;
}

// Collects the bytes of the image without padding. Each call returns the object itself, so writes
// can be chained in file order.
class Bytes {
public:
    QByteArray out;
    // Keeps the low 16 bits only, so a value has to lie between -32768 and 32767 to be written
    // unchanged.
    Bytes& i16(int v) { return put<int16_t>(int16_t(v)); }
    // The 64-bit parameter accepts unsigned colours as well as negative positions; the low 32 bits
    // are what is stored.
    Bytes& i32(int64_t v) { return put<int32_t>(int32_t(v)); }
    // The length counts encoded bytes, not characters, and no terminator follows. 文字0 has three
    // characters but is written as length 5 and five bytes.
    Bytes& text(const QByteArray& cp932) {
        i16(int(cp932.size()));
        out.append(cp932);
        return *this;
    }

private:
    template <class T>
    Bytes& put(T v) {
        char b[sizeof(T)];
        // Fixes the byte order whatever the machine uses: 1000 becomes E8 03.
        qToLittleEndian(v, b);
        out.append(b, sizeof(T));
        return *this;
    }
};

// A record in which every field holds a value of its own as far as its range
// lets it: field i of OptionInfo holds i within its list for a list field, i
// within the values of a check box or an option button, a colour made of i or
// a text naming i; the later shares count on from 2000.
inline k72::SettingsRecord distinctRecord() {
    k72::SettingsRecord r;
    const auto& fields = optionLayout();
    for (int i = 0; i < int(fields.size()); ++i) {
        const Field& f = fields[i];
        if (auto t = std::get_if<TextField>(&f.member))
            r.option.*(*t) = QStringLiteral("文字%1").arg(i);
        else if (auto s = std::get_if<ShortField>(&f.member))
            r.option.*(*s) = int16_t(f.kind == Short::List    ? i % f.listEntries
                                     : f.kind == Short::Check ? i % 3
                                                              : -(i % 2));
        else
            r.option.*std::get<ColorField>(f.member) = uint32_t(0x00010203u * i);
    }
    r.ctrlData = {1, 1999, 2998, 1, 2, 2006, -2007};  // each within its range
    r.form = {2008, -2009};
    for (int i = 0; i < k72::kCustomColorCount; ++i) r.customColors[i] = 0x00F00000u + uint32_t(i);
    for (int k = 0; k < k72::kDegitInfoCount; ++k)
        r.degit[k] = {int16_t(3000 + k), int16_t(4000 + k), int16_t(5000 + k)};
    return r;
}

// The file image of r as the layout gives it, with the count field as given.
inline QByteArray layoutImage(const k72::SettingsRecord& r, int degitCount = 50) {
    Bytes b;
    for (const Field& f : optionLayout()) {
        if (auto t = std::get_if<TextField>(&f.member))
            b.text(platform::toCp932(r.option.*(*t)));
        else if (auto s = std::get_if<ShortField>(&f.member))
            b.i16(r.option.*(*s));
        else
            b.i32(r.option.*std::get<ColorField>(f.member));
    }
    const k72::CtrlDataInfo& c = r.ctrlData;
    // The widths are mixed: 2, 4, 4, 2 and 2 bytes here and two of 4 in the next line, 22 in all.
    b.i16(c.EntryMode).i32(c.ScrollSpeed).i32(c.ScrollInterval).i16(c.LateNight).i16(c.PreviewOpen);
    b.i32(c.PanelLeft).i32(c.PanelTop);
    b.i32(r.form.DisplayLeft).i32(r.form.DisplayTop);
    for (uint32_t color : r.customColors) b.i32(color);
    // Only the count field follows the argument. The loop below still writes every entry of
    // r.degit, so another number gives an image whose count disagrees with its data.
    b.i16(degitCount);
    for (const k72::DegitInfo& d : r.degit) b.i16(d.Shift).i16(d.ZeroMode).i16(d.FillZero);
    return b.out;
}

// Byte offset of the named OptionInfo field in layoutImage(r).
inline int fieldOffset(const k72::SettingsRecord& r, const char* name) {
    // Text sizes depend on the record, so r must be the one the image was made from. With
    // distinctRecord() the two folder texts take 7 bytes each, which puts SeiriNumOn at 14 and
    // SeiriColorOff at 16.
    int offset = 0;
    for (const Field& f : optionLayout()) {
        if (QByteArray(f.name) == name) return offset;
        if (auto t = std::get_if<TextField>(&f.member))
            offset += 2 + int(platform::toCp932(r.option.*(*t)).size());
        else
            offset += std::holds_alternative<ShortField>(f.member) ? 2 : 4;
    }
    // The name is not in the table; this also holds for members of the later shares. Check for it
    // before using the result as an index.
    return -1;
}

}  // namespace settingsfixture
