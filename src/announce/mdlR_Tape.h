// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The announcement data of the route last set: the table read from the route's
// announcement file "<route>tp.csv" and the current position in it.
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

namespace mdlR_Tape {

struct TapeEntry {
    QString Text;
    int16_t StepMark = 0;
    int16_t SoundFlag = 0;
};

// Entries 1..TapeCount are held at indexes 0..TapeCount-1.
using TapeTable = QList<TapeEntry>;

// The table as last loaded (empty until the first successful load).
const TapeTable& GetTapeTable();
// Entry i (1..TapeCount); an empty entry outside the table.
TapeEntry GetTapeEntry(int32_t i);

// The folder the table was read from ("" before the first load).
QString GetTapeFolder();

int32_t GetTapeCount();
int32_t GetTapePosition();
void setTapePosition(int32_t position);
// StepMark / SoundFlag of entry i when 1 <= i <= TapeCount, else 0.
int16_t GetStepMark(int32_t i);
int16_t GetSoundFlag(int32_t i);

bool SpeechAvailable();
void setSpeechAvailable(bool available);

// Where a load reports to the panel's announcement group: groupEnabled(true)
// and enableButtons() after a successful load while speech is available,
// groupEnabled(false) after a failed one. Either may be empty.
void setGroupSink(std::function<void(bool enabled)> groupEnabled, std::function<void()> enableButtons);

// Reads folder + routeText + "tp.csv" (the file name matched in any letter
// case, an exact match preferred) into the table and sets the position to 0.
// A "/" is put between folder and name when the folder does not end in one.
// On failure the group is disabled and the table, count and position stay as
// they were.
void LoadTapeData(const QString& folder, const QString& routeText);
// A larger announcement file, or one that is not a regular file, is refused
// like an unreadable one (thousands of announcements fit in far less).
constexpr qint64 kMaxTapeFileBytes = 4 * 1024 * 1024;

// Why a file is refused, or what of it is read leniently. Lines and fields count
// from 1 (field 1 the text, 2 StepMark, 3 SoundFlag); 0 where one does not apply.
struct TapeProblem {
    enum class Kind {
        // Refusals: the file is not read.
        NotReadable,  // missing, no regular file, or a read error; detail: the reason
        TooLarge,     // more than kMaxTapeFileBytes
        NoLines,      // not a single line
        NotANumber,   // a number field that is no decimal integer; detail: the field
        OutOfRange,   // a number outside -32768..32767; detail: the field
        // Read, but perhaps not as meant.
        ExtraFields,     // fields after the third (an unquoted comma in the text?), ignored; detail: the first
        TextAfterQuote,  // text between the closing quote and the comma, dropped; detail: that text
        QuoteNotClosed,  // the quoted text runs to the end of the line
        BlankLine,       // an empty line: an entry that says nothing
        NotCp932,        // bytes that are no code page 932 character, read as U+FFFD
    };
    Kind kind = Kind::NotReadable;
    int line = 0;
    int field = 0;
    QString detail;

    bool refusal() const { return kind <= Kind::OutOfRange; }
};

// The problem in a line of English, for the developer log.
QString describe(const TapeProblem& problem);

// The reader behind LoadTapeData: the records of a whole file's bytes (code
// page 932). False, leaving table untouched, when the file has no line or a
// number field is not a 16-bit integer; *refusal (when given) then says where.
// *lenient (when given) receives what was read leniently, in file order.
bool ParseTapeFile(const QByteArray& bytes, TapeTable& table, TapeProblem* refusal = nullptr,
                   QList<TapeProblem>* lenient = nullptr);

// The file at path read and parsed as LoadTapeData reads it: a regular file of at
// most kMaxTapeFileBytes, read whole. False, leaving table untouched, with *refusal
// (when given) set.
bool ReadTapeFile(const QString& path, TapeTable& table, TapeProblem* refusal = nullptr,
                  QList<TapeProblem>* lenient = nullptr);

// The announcement file of routeText in folder, found in any letter case;
// empty when there is none.
QString FindTapeFile(const QString& folder, const QString& routeText);

}  // namespace mdlR_Tape
