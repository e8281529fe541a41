// SPDX-License-Identifier: GPL-3.0-or-later
// hy3 check: what it finds in damaged and doubtful route files, and nothing in the sample.
#include <gtest/gtest.h>

#include <functional>

#include <QBuffer>
#include <QJsonDocument>
#include <QJsonObject>

#include "check.h"
#include "glyphs.h"
#include "operation/Hy3Format.h"
#include "platform/cp932.h"
#include "route.h"
#include "testsupport.h"

namespace {

using hy3::check::Severity;

// One finding a damaged file must yield, compared field by field with what the checker returns.
// Rows count from 1, and row 0 marks a finding about the file as a whole, such as a bad count.
struct Expected {
    const char* code;
    int row;
    Severity severity;
    // Also counted from 1. A case that leaves it out still asserts something: the finding must
    // then carry column 0, meaning no column.
    int column = 0;
};

// A sound route of three stops: tickets 1..3, row r with fares in Col(1)..Col(r).
QList<hy3::Record> soundRoute() {
    // Columns not set below keep the record's default, which the checks must not take for a fare.
    QList<hy3::Record> records(3);
    const char* stopNames[] = {"駅前", "市役所前", "北部車庫"};
    for (int r = 0; r < 3; ++r) {
        records[r].name = platform::toCp932(QString::fromUtf8(stopNames[r]));
        records[r].ticketNo = qint16(r + 1);
        // Fares fall by 40 towards the row's own ticket: row 3 gets 230, 190 and 150, and row 1
        // only 150.
        for (int c = 0; c <= r; ++c) records[r].cols[c] = qint16(150 + 40 * (r - c));
    }
    return records;
}

// Encodes a sound route after one change. Each call starts from fresh records, so a finding can
// only come from that change and cases cannot affect one another.
QByteArray routeWith(const std::function<void(QList<hy3::Record>&)>& change) {
    QList<hy3::Record> records = soundRoute();
    change(records);
    return hy3::encodeFile(records);
}

// Options with the glyph check switched on, for the tests that expect name-cannot-draw.
hy3::check::Options withFonts() {
    // Static, so the lambda can use it without capturing it and may be called after this function
    // has returned. The faces are also loaded only once for all tests.
    static const hy3::glyphs::Faces faces;
    hy3::check::Options o;
    o.glyphs = [](char32_t c) { return faces.missing(c); };
    return o;
}

// Each case holds the complete list of findings, in order, so an extra finding fails it just as a
// lost one does. The cases with an empty list guard against false alarms.
TEST(Hy3Check, FindsEveryFaultOfDamagedFiles) {
    hy3::Record one = soundRoute()[0];
    // Two intact records to put behind a bad count. The count alone must decide: with a count of 0
    // the file has no data, although records follow.
    const QByteArray two = hy3::encodeRecord(one) + hy3::encodeRecord(one);
    const struct {
        const char* what;
        QByteArray bytes;
        QList<Expected> expected;
    } cases[] = {
        {"empty", "", {{"no-data", 0, Severity::Error}}},
        {"count cut off", "\x03", {{"count-cut-off", 0, Severity::Error}}},
        {"count 0", hy3::encodeCount(0) + two, {{"no-data", 0, Severity::Error}}},
        {"negative count", hy3::encodeCount(-2) + two, {{"count-negative", 0, Severity::Error}}},
        {"more than 301 records", hy3::encodeCount(302) + two, {{"too-many-records", 0, Severity::Error}}},
        {"one record", hy3::encodeCount(1) + hy3::encodeRecord(one), {{"one-record", 0, Severity::Error}}},
        {"truncated",
         (hy3::encodeCount(3) + two + hy3::encodeRecord(one)).chopped(1),
         {{"truncated", 3, Severity::Error}}},
        {"name length past the end",
         hy3::encodeCount(3) + two + "\xFF\xFF" + QByteArray(400, '\0'),
         {{"name-length-past-end", 3, Severity::Error}}},
        {"bytes after the last record",
         hy3::encodeFile(soundRoute()) + "xyz",
         {{"trailing-bytes", 0, Severity::Warning}}},
        {"fare below the marker",
         routeWith([](auto& r) { r[1].cols[0] = -2; }),
         {{"fare-out-of-range", 2, Severity::Warning, 1}}},
        {"marker and data columns beyond the fares are no fault",
         routeWith([](auto& r) {
             // -1 is the marker, the lowest value a fare column may hold; the case above uses -2
             // and is reported.
             r[1].cols[1] = -1;
             // Index 50 is Col(51), the first column after the fifty fares, so neither its
             // negative value nor the one in the last column is checked as a fare.
             r[2].cols[50] = -300;
             r[2].cols[149] = 3;
         }),
         {}},
        {"fares beyond the stops",
         routeWith([](auto& r) { r[2].cols[9] = 200; }),
         {{"fares-beyond-stops", 3, Severity::Warning, 10}}},
        {"fares up to the highest ticket are no fault",
         routeWith([](auto& r) {
             // The limit is the highest ticket number, not the number of stops. With ticket 10,
             // Col(10) is in use, while in the case above the highest ticket is 3 and the same
             // fare is reported.
             r[2].ticketNo = 10;
             r[2].cols[9] = 200;
         }),
         {}},
        {"fare whose night double passes 16 bits, and one too wide only at night",
         routeWith([](auto& r) {
             // Doubled this is 40000, beyond the 32767 of 16 bits. It has five digits by day too,
             // yet only the overflow is expected.
             r[1].cols[1] = 20000;
             // Four digits by day, but 10000 at night, one digit more than the cell has.
             r[2].cols[0] = 5000;
         }),
         {{"fare-night-overflow", 2, Severity::Warning, 2}, {"fare-night-too-wide", 3, Severity::Warning, 1}}},
        {"ticket numbers out of order",
         routeWith([](auto& r) { r[1].ticketNo = 5; }),
         {{"ticket-out-of-order", 3, Severity::Warning}}},
        {"name bytes that are no character",
         routeWith([](auto& r) { r[0].name += "\xFD"; }),
         {{"name-not-cp932", 1, Severity::Warning}}},
        {"line break in a name",
         routeWith([](auto& r) { r[1].name = "\x8E\x9F\r\n"; }),
         {{"name-control-character", 2, Severity::Warning}, {"name-control-character", 2, Severity::Warning}}},
        {"character without a glyph",
         routeWith([](auto& r) { r[2].name = "\x87\x94"; }),  // ∑ (U+2211)
         {{"name-cannot-draw", 3, Severity::Warning}}},
        {"user-defined character",
         routeWith([](auto& r) { r[0].name = "\xF0\x40\xF0\x40"; }),  // U+E000, once
         {{"name-cannot-draw", 1, Severity::Warning}}},
    };
    testsupport::TempDir dir;
    const hy3::check::Options options = withFonts();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case rewrites the same file, which is checked before the next case replaces it.
        const QList<hy3::check::Finding> found = hy3::check::checkFile(dir.write("r.hy3", c.bytes), options);
        // The loop below indexes both lists by the same i, so a difference in size has to end the
        // test here.
        ASSERT_EQ(found.size(), c.expected.size());
        for (qsizetype i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].code, c.expected[i].code) << found[i].message.toStdString();
            EXPECT_EQ(found[i].row, c.expected[i].row);
            EXPECT_EQ(found[i].severity, c.expected[i].severity);
            EXPECT_EQ(found[i].column, c.expected[i].column);
            EXPECT_FALSE(found[i].message.isEmpty());
        }
    }
}

// Pins the exact wording. The name holds ∑, two bytes in code page 932, and then a line feed: the
// first message must name the faces, the second only the code point, as a control character has
// nothing to print.
TEST(Hy3Check, NamesTheCharacterAndTheFacesThatLackIt) {
    testsupport::TempDir dir;
    const QList<hy3::check::Finding> found =
        hy3::check::checkFile(dir.write("r.hy3", routeWith([](auto& r) { r[2].name = "\x87\x94\x0A"; })), withFonts());
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].message, "the stop name holds \"∑\" (U+2211), which IPAGothic and IPAMincho cannot draw");
    EXPECT_EQ(found[1].message, "the stop name holds the control character U+000A, which the display cannot draw");
}

TEST(Hy3Check, RefusesWhatIsNoRegularFile) {
    testsupport::TempDir dir;
    // A folder, a path that does not exist and a device. /dev/zero never ends, so a checker that
    // tried to read it whole would not return.
    for (const QString& path : {dir.path(), dir.path() + "/missing.hy3", QStringLiteral("/dev/zero")}) {
        const QList<hy3::check::Finding> found = hy3::check::checkFile(path, {});
        ASSERT_EQ(found.size(), 1) << path.toStdString();
        EXPECT_EQ(found[0].code, "not-readable");
        EXPECT_EQ(found[0].severity, Severity::Error);
    }
}

TEST(Hy3Check, ReadsNoRecordOfARefusedCount) {
    // A count of 30000 before 20 MB of records: nothing after the count is read.
    QBuffer buffer;
    // The count is above the limit of 301, and the zero bytes give a reader that ignored the limit
    // plenty to go on with.
    buffer.setData(hy3::encodeCount(30000) + QByteArray(20 << 20, '\0'));
    buffer.open(QIODevice::ReadOnly);
    const hy3::route::Read read = hy3::route::read(buffer);
    EXPECT_EQ(read.problem, hy3::route::Read::Problem::TooManyRecords);
    EXPECT_TRUE(read.records.isEmpty());
    // The count takes two bytes, so the position shows that not one byte of a record was consumed.
    EXPECT_EQ(buffer.pos(), 2);
}

TEST(Hy3Check, SampleRouteIsCleanAndItsLongNamesAreNotes) {
    const QString sample = QStringLiteral(K72_SOURCE_DIR "/samples/1.hy3");
    hy3::check::Options options = withFonts();
    EXPECT_TRUE(hy3::check::checkFile(sample, options).isEmpty());

    // Notes are off unless asked for: the same file and fonts gave no finding just above.
    options.notes = true;
    const QList<hy3::check::Finding> notes = hy3::check::checkFile(sample, options);
    ASSERT_EQ(notes.size(), 2);
    // 県立総合運動公園入口 (10 characters) and 西が丘ニュータウン (9), each after "次は".
    EXPECT_EQ(notes[0].row, 7);
    // Ten characters and the two of the prefix make 12 cells; the second name makes 9 + 2 = 11.
    EXPECT_TRUE(notes[0].message.startsWith("the stop name takes 12 cells")) << notes[0].message.toStdString();
    EXPECT_EQ(notes[1].row, 14);
    EXPECT_TRUE(notes[1].message.startsWith("the stop name takes 11 cells")) << notes[1].message.toStdString();
    // Notes alone leave the status at 0, so a script can ask for them without seeing a failure.
    EXPECT_EQ(hy3::check::exitStatus(notes), 0);
}

// The first two stops get the same name, so only the prefix can make the difference: 7 cells for
// the first, 7 + 2 = 9 for the second. The third stop keeps its four characters, 6 cells with the
// prefix, and is not reported.
TEST(Hy3Check, ScrollingCountsThePrefixFromTheSecondStopOn) {
    // Seven characters fit without "次は" (the first stop) and scroll with it.
    testsupport::TempDir dir;
    hy3::check::Options options;
    options.notes = true;
    const QByteArray seven = platform::toCp932(QStringLiteral("一二三四五六七"));
    const QList<hy3::check::Finding> found =
        hy3::check::checkFile(dir.write("r.hy3", routeWith([&](auto& r) { r[0].name = r[1].name = seven; })), options);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].row, 2);
    EXPECT_EQ(found[0].code, "name-scrolls");
}

// The exit status follows the gravest finding: 0 for none or notes, 1 for warnings, 2 for errors.
// The text and JSON forms are checked on findings built by hand, without a file.
TEST(Hy3Check, ExitStatusAndFormats) {
    const hy3::check::Finding note{"a.hy3", 7, 0, Severity::Note, "name-scrolls", "n"};
    const hy3::check::Finding warning{"a.hy3", 3, 10, Severity::Warning, "fares-beyond-stops", "fares in 10 columns"};
    const hy3::check::Finding error{"b.hy3", 0, 0, Severity::Error, "no-data", "empty"};
    EXPECT_EQ(hy3::check::exitStatus({}), 0);
    EXPECT_EQ(hy3::check::exitStatus({note}), 0);
    EXPECT_EQ(hy3::check::exitStatus({note, warning}), 1);
    // The error comes first here, so a status taken from the last finding would give 1.
    EXPECT_EQ(hy3::check::exitStatus({error, warning}), 2);

    // The text form leaves out column 10, which only the JSON form carries as a field of its own.
    EXPECT_EQ(hy3::check::formatText(warning), "a.hy3: row 3: warning: fares in 10 columns");
    EXPECT_EQ(hy3::check::formatText(error), "b.hy3: error: empty");
    const QString json = hy3::check::formatJson(warning);
    // Without line breaks, findings can be printed one object to a line and read back line by
    // line.
    EXPECT_FALSE(json.contains(u'\n'));
    const QJsonObject o = QJsonDocument::fromJson(json.toUtf8()).object();
    EXPECT_EQ(o.value("file").toString(), "a.hy3");
    EXPECT_EQ(o.value("row").toInt(), 3);
    EXPECT_EQ(o.value("column").toInt(), 10);
    EXPECT_EQ(o.value("severity").toString(), "warning");
    EXPECT_EQ(o.value("code").toString(), "fares-beyond-stops");
    // Row 0 becomes null, not the number 0. The key has to be present, since Qt gives an undefined
    // value for a missing key and isNull() is false for that.
    EXPECT_TRUE(QJsonDocument::fromJson(hy3::check::formatJson(error).toUtf8()).object().value("row").isNull());
}

}  // namespace
