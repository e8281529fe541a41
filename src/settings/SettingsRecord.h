// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings record: everything that survives a restart, as the ".in4" file
// holds it. Fields appear here in file order. On disk every integer is
// little-endian and signed, fields follow one another without padding, and a
// text is a 16-bit length followed by that many bytes of code page 932.
//
// Check-box fields hold 0 or 1 (2, grey, is also taken), option-button fields
// -1 (the chosen button of its group) or 0, list fields the zero-based index of the chosen entry or -1
// for none, colour fields 0x00BBGGRR (red in the low byte).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace k72 {

// The options share: the working copy of every option while the program runs
// (OptionSettings). Each field is shown by the control of frmOption named
// beside it; OptionFields lists the fields with their kinds and ranges.
// Defaults are the options after the model defaults, without a file.
struct OptionInfo {
    QString FareFolder;                   // Text2(0)
    QString TapeFolder;                   // Text2(1)
    int16_t SeiriNumOn = 1;               // Check1
    uint32_t SeiriColorOff = 0xFFFFFF;    // Command5(0)
    uint32_t SeiriColorOn1 = 0xC0FFC0;    // Command5(1)
    uint32_t SeiriColorOn2 = 0xC0FFC0;    // Command5(2)
    int16_t TicketNumberStyle = 0;        // Combo2, 0..11
    int16_t SeiriZeroPad = 0;             // Check2
    int16_t PanelAuto = -1;               // Option3(0)
    int16_t PanelEach = 0;                // Option3(1)
    int16_t OffBuiltIn = -1;              // Option3(7)
    int16_t OffUser = 0;                  // Option3(6)
    int16_t On1BuiltIn = -1;              // Option3(3)
    int16_t On1User = 0;                  // Option3(2)
    int16_t On2BuiltIn = -1;              // Option3(4)
    int16_t On2User = 0;                  // Option3(5)
    QString OffPanelFile;                 // txtSelectPanel(0)
    QString On1PanelFile;                 // txtSelectPanel(1)
    QString On2PanelFile;                 // txtSelectPanel(2)
    uint32_t DegitBackColor = 0x808080;   // Command8(0)
    uint32_t DegitBaseColor = 0x969696;   // Command8(1)
    uint32_t DegitLitColor = 0x72D2F8;    // Command8(2)
    int16_t InfoOrderOn = 0;              // Check3(0)
    int16_t InfoOrderCell = 0;            // Combo4(0), cells 1..50 as 0..49
    int16_t InfoOrderFromZero = 0;        // Check3(4)
    int16_t InfoSeiriOn = 0;              // Check3(1)
    int16_t InfoSeiriCell = 0;            // Combo4(1)
    int16_t InfoRouteOn = 0;              // Check3(2)
    int16_t InfoRouteCell = 0;            // Combo4(2)
    int16_t InfoColumnOn = 0;             // Check3(3)
    int16_t InfoColumn = 0;               // Combo4(4), columns 1..150 as 0..149
    int16_t InfoColumnCell = 0;           // Combo4(3)
    uint32_t ChimeiBackColor = 0x808080;  // Command9(0)
    uint32_t ChimeiForeColor = 0x00FFFF;  // Command9(1)
    int16_t ChimeiFontMode = -1;          // Combo3, 0..4
    int16_t ChimeiFontBold = 0;           // Check4
    int16_t TsugiwaMode = -1;             // Combo6, 0..2
    uint32_t TsugiwaColor = 0x00FFFF;     // Command9(2)
    int16_t TsugiwaFontMode = -1;         // Combo5, 0..3
    int16_t TsugiwaBold = 0;              // Check5
    QString RouteSetSound;                // txtSelectSound(0)
    QString ResetSound;                   // txtSelectSound(1)
    int16_t StepSoundAlways = -1;         // Option2(0)
    int16_t StepSoundByColumn = 0;        // Option2(1)
    int16_t StepSoundSync = 0;            // Option6(0)
    int16_t StepSoundAsync = -1;          // Option6(1)
    QString StepSound;                    // txtSelectSound(7)
    int16_t StepSoundColumn = 0;          // Combo1, columns 1..150 as 0..149
    QString StepSound1;                   // txtSelectSound(8)
    QString StepSound2;                   // txtSelectSound(9)
    QString StepSound3;                   // txtSelectSound(10)
    int16_t TapeSoundAlways = -1;         // Option2(2)
    int16_t TapeSoundByFlag = 0;          // Option2(3)
    int16_t TapeSoundSync = -1;           // Option7(0)
    int16_t TapeSoundAsync = 0;           // Option7(1)
    QString TapeSound;                    // txtSelectSound(3)
    QString TapeSound1;                   // txtSelectSound(4)
    QString TapeSound2;                   // txtSelectSound(5)
    QString TapeSound3;                   // txtSelectSound(6)
    int16_t UseSeiriPrev = 0;             // chkUseSeiriPrev
    QString SeiriPlgFile;                 // txtSeiriPlgDir
    int16_t DateEachPrint = -1;           // Option4(0)
    int16_t DateAtRouteSet = 0;           // Option4(1)
    int16_t DateFixed = 0;                // Option4(2)
    QString FixedDate;                    // Label10, "yyyy/mm/dd"; the dialog starts with today's date
};

// The display window's share: its position on the screen in 1/1440 inch.
struct FormInfo {
    int32_t DisplayLeft = 0;
    int32_t DisplayTop = 0;
};

// The operation panel's share.
struct CtrlDataInfo {
    int16_t EntryMode = 0;       // which route-entry frame is in front: 0 the keypad, 1 the lists
    int32_t ScrollSpeed = 1;     // HScroll1(0), 1..2000
    int32_t ScrollInterval = 0;  // HScroll1(1), 0..3000
    int16_t LateNight = 0;       // Check2 "深夜料金", 0 or 1 (2, grey, is also taken)
    int16_t PreviewOpen = 0;     // Check4 ">>", 0 or 1 (2 also taken)
    int32_t PanelLeft = 0;       // 1/1440 inch
    int32_t PanelTop = 0;        // 1/1440 inch
};

// The colour picker's custom colours, entries 0..16.
constexpr int kCustomColorCount = 17;
using CustomColors = std::array<uint32_t, kCustomColorCount>;

// The digit settings of one fare cell Degit(k). File order: Shift first.
struct DegitInfo {
    int16_t Shift = 0;
    int16_t ZeroMode = 0;
    int16_t FillZero = 0;
};

constexpr int kDegitInfoCount = 50;

struct SettingsRecord {
    OptionInfo option;
    CtrlDataInfo ctrlData;
    FormInfo form;
    CustomColors customColors{};
    // Always written as 50; on reading, fifty entries follow whatever it holds.
    int16_t DegitCount = kDegitInfoCount;
    std::array<DegitInfo, kDegitInfoCount> degit{};  // degit[0] is cell 1
};

// Sizes in the file: the numbers of OptionInfo with its 17 length fields, and
// the shares after it (CtrlDataInfo 22, FormInfo 8, CustomColors 68,
// DegitCount 2, the fifty DegitInfo 300). A file is their sum plus its texts.
constexpr qsizetype kOptionFixedBytes = 148;
constexpr qsizetype kTailBytes = 400;
constexpr qsizetype kSettingsFixedBytes = kOptionFixedBytes + kTailBytes;
constexpr int kSettingsTextCount = 17;
// The longest text the signed 16-bit length can give.
constexpr qsizetype kMaxTextBytes = 0x7FFF;
// The longest file with meaning; bytes after the record are ignored.
constexpr qsizetype kMaxSettingsBytes = kSettingsFixedBytes + kSettingsTextCount * kMaxTextBytes;

// The file image of a record. A character with no code page 932 form is
// written as "?" and a text longer than kMaxTextBytes is cut at the last whole
// character; the names of the fields so changed go to changedFields.
QByteArray encodeSettings(const SettingsRecord& record, QStringList* changedFields = nullptr);
// Whether the file keeps text as it is: every character has a code page 932
// form that reads back as itself (look-alikes the code page maps to other
// characters would name another file), within kMaxTextBytes.
bool savableText(const QString& text);

enum class SettingsDecodeError {
    None,
    EndOfData,    // the bytes end before the record does
    TextLength,   // a text length below 0
    ListIndex,    // a list index outside its list (-1 is no choice)
    CheckValue,   // a check box's value other than 0, 1 or 2
    OptionValue,  // an option button's value other than -1 or 0
    PanelValue,   // a value of the panel's share outside its range
};

struct SettingsDecodeResult {
    SettingsDecodeError error = SettingsDecodeError::None;
    QString field;  // the field where decoding stopped
    bool ok() const { return error == SettingsDecodeError::None; }
};

// Reads a record from a file image. A damaged image is refused as a whole:
// record is written only when the result is ok. Never reads past the bytes
// given. Bytes after the record are ignored; DegitCount is kept as read but
// fifty entries are read whatever it holds.
SettingsDecodeResult decodeSettings(const QByteArray& bytes, SettingsRecord* record);

}  // namespace k72
