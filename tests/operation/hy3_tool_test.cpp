// SPDX-License-Identifier: GPL-3.0-or-later
// The hy3 command-line tool, run as a route maker runs it.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "operation/AppState.h"
#include "operation/DataIo.h"
#include "operation/Hy3Format.h"
#include "platform/cp932.h"
#include "testsupport.h"
#include "toolrun.h"

using k72::appState;

namespace {

using toolrun::hy3;
using toolrun::ToolRun;

// An unopenable file comes back as an empty array, the same as an empty file. A comparison of two
// results therefore means something only where one side is known to have content, which is why the
// tests check exit codes first or compare with encoded records.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The expected file is built by hand as records and run through hy3::encodeFile, so pack is
// measured against the format code and not against its own output. The dump is then packed once
// more, which shows that the dump's CSV loses nothing.
TEST(Hy3Tool, PacksByteExactAndDumpsBack) {
    testsupport::TempDir dir;
    QByteArray wide = "終点,9";
    // The widest row allowed: a name, a ticket number and 150 data columns holding 1 to 149 and
    // then -32768, the lowest 16-bit value, in the last.
    for (int i = 1; i <= 150; ++i) wide += "," + QByteArray::number(i == 150 ? -32768 : i);
    // One file mixes what spreadsheets produce: a byte order mark, CR LF beside LF, a blank line,
    // an empty cell, quoted numbers, doubled quotes and a line break inside quotes. The blank line
    // yields no record, so six records come out.
    const QString csv = dir.write("r.csv",
                                  "\xEF\xBB\xBF"
                                  "市役所前,1,150,,-1\r\n"
                                  "\r\n"
                                  "\"駅前, 北口\",2,\"180\"\n"
                                  "\"He said \"\"hi\"\"\",3\n"
                                  "\"two\nlines\",32767\n"
                                  ",-32768\n" +
                                      wide + "\n");
    const QString hy3File = dir.path() + "/r.hy3";
    const ToolRun packed = hy3({"pack", csv, hy3File});
    ASSERT_EQ(packed.exitCode, 0) << packed.err.toStdString();

    // Before "::" the compiler looks up hy3 as a namespace or type and passes over functions, so
    // the hy3 namespace and the function hy3() brought in from toolrun can be used side by side.
    QList<hy3::Record> expected(6);
    const char* names[] = {"市役所前", "駅前, 北口", "He said \"hi\"", "two\nlines", "", "終点"};
    const qint16 tickets[] = {1, 2, 3, 32767, -32768, 9};
    for (int r = 0; r < 6; ++r) {
        expected[r].name = platform::toCp932(QString::fromUtf8(names[r]));
        expected[r].ticketNo = tickets[r];
    }
    // cols[1] is left at its default because the empty cell between 150 and -1 packs as zero.
    expected[0].cols[0] = 150;
    expected[0].cols[2] = -1;
    expected[1].cols[0] = 180;
    // Data columns count from 0 here: index 0 holds 1, index 148 holds 149, and index 149 holds
    // -32768.
    for (int i = 0; i < 150; ++i) expected[5].cols[i] = qint16(i == 149 ? -32768 : i + 1);
    EXPECT_EQ(readAll(hy3File), hy3::encodeFile(expected));

    const ToolRun dumped = hy3({"dump", hy3File});
    ASSERT_EQ(dumped.exitCode, 0) << dumped.err.toStdString();
    // The dump starts straight with the name, without a byte order mark, and ends rows with LF. A
    // zero between values is printed (150,0,-1), but zeros after the last value are left off, so
    // the third record ends at its ticket number.
    EXPECT_TRUE(dumped.out.startsWith("市役所前,1,150,0,-1\n\"駅前, 北口\",2,180\n\"He said \"\"hi\"\"\",3\n"))
        << dumped.out.toStdString();
    const QString again = dir.write("again.csv", dumped.out);
    ASSERT_EQ(hy3({"pack", again, dir.path() + "/again.hy3"}).exitCode, 0);
    EXPECT_EQ(readAll(dir.path() + "/again.hy3"), readAll(hy3File));
}

// Each row of the table breaks one rule, and the message has to name the place. Lines count from 1
// and columns count fields, so the name is column 1, the ticket number column 2 and the first fare
// column 3.
TEST(Hy3Tool, RefusesBadCsvWithLineAndColumnAndWritesNothing) {
    QByteArray tooManyRows;
    for (int r = 1; r <= 302; ++r) tooManyRows += "停" + QByteArray::number(r) + "," + QByteArray::number(r) + "\n";
    // The name, the ticket number and 151 zeros make 153 fields. The limit is 2 + 150 = 152, so
    // column 153 is the first one too many, and a zero there counts like any other value.
    QByteArray tooManyColumns = "a,1";
    for (int i = 1; i <= 151; ++i) tooManyColumns += ",0";
    const struct {
        const char* what;
        QByteArray csv;
        const char* message;
    } cases[] = {
        {"name without CP932 form", "駅前,1\n한국,2\n",
         "line 2, column 1: the stop name \"한국\" holds \"한\" (U+D55C)"},
        {"ticket not a number", "駅前,1\n市役所前,x\n", "line 2, column 2: ticket number \"x\" is not a whole number"},
        {"value above 16 bits", "駅前,1,150,32768\n", "line 1, column 4: value 32768 is outside -32768..32767"},
        {"value below 16 bits", "駅前,1,-32769\n", "line 1, column 3: value -32769 is outside"},
        {"fraction", "駅前,1,1.5\n", "line 1, column 3: value \"1.5\" is not a whole number"},
        {"more than 301 rows", tooManyRows, "line 302: more than 301 rows"},
        {"more than 150 data columns", tooManyColumns, "line 1, column 153: more than 150 data columns"},
        {"quote not closed", "駅前,1\n\"市役所前,2\n", "line 2, column 1: the quoted field is not closed"},
        {"text after a quote", "\"駅前\"x,1\n", "line 1, column 1: text after the closing quote"},
        {"neither UTF-8 nor CP932", "eki,1\n\x81\x20,2\n", "line 2: the text is not valid code page 932"},
        {"forced UTF-8", "--encoding=utf-8", "line 1: the text is not valid UTF-8"},
        {"forced CP932", "--encoding=cp932", "line 1: the text is not valid code page 932"},
        {"full-width fraction", "駅前,１.５\n", "line 1, column 2: ticket number \"１.５\" is not a whole number"},
    };
    testsupport::TempDir dir;
    // The target exists beforehand with known content, so a refused pack that had already
    // truncated or replaced it would show.
    const QString out = dir.write("out.hy3", "previous");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A forced encoding is tried on a text that is not in it.
        const bool forced = c.csv.startsWith("--");
        // For the two forced rows the csv field holds the command-line option, and the text is
        // made here. The CP932 case starts with a UTF-8 byte order mark: the forced encoding has
        // to win over the mark, and the text is then refused.
        const QByteArray text = c.csv == "--encoding=utf-8" ? platform::toCp932(QStringLiteral("駅前,1\n市役所前,2\n"))
                                : forced                    ? QByteArray("\xEF\xBB\xBF\xE9\xA7\x85,1\n")
                                                            : c.csv;
        const ToolRun r = hy3(forced ? QStringList{"pack", QString::fromLatin1(c.csv), dir.write("in.csv", text), out}
                                     : QStringList{"pack", dir.write("in.csv", text), out});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        EXPECT_EQ(readAll(out), "previous");
    }
    // The same promise for a target that did not exist: a failed pack leaves no new file behind.
    EXPECT_EQ(hy3({"pack", dir.write("in.csv", "駅前,1,x\n"), dir.path() + "/new.hy3"}).exitCode, 1);
    EXPECT_FALSE(QFile::exists(dir.path() + "/new.hy3"));
}

// A spreadsheet saves CP932 and an input method writes full-width digits: the same
// route comes out byte for byte.
TEST(Hy3Tool, PacksCp932AndFullWidthDigitsLikeTheirUtf8Twin) {
    // The names include half-width kana and a circled digit, both of which code page 932 can hold.
    // They must reach the record as they are, while full-width digits are converted in the number
    // columns.
    const QString utf8 =
        QStringLiteral("市役所前,1,150,,-1\r\n\"駅前, 北口\",2,180\r\nｼﾔｸｼｮﾏｴ,3,\"-32768\"\r\n終点①,4\r\n");
    QString wide = utf8;
    // Each pattern includes a neighbouring comma, sign or CR, so that just the intended number
    // changes.
    wide.replace(QStringLiteral(",150,"), QStringLiteral(",１５０,"))
        .replace(QStringLiteral("-1\r"), QStringLiteral("－１\r"));
    // This fare also gets a full-width plus sign and ideographic spaces around it; it still has to
    // pack as 180.
    wide.replace(QStringLiteral(",180"), QStringLiteral(",　＋１８０　"))
        .replace(QStringLiteral("4\r"), QStringLiteral("４\r"));
    testsupport::TempDir dir;
    const QString twin = dir.path() + "/utf8.hy3";
    ASSERT_EQ(hy3({"pack", dir.write("u.csv", utf8.toUtf8()), twin}).exitCode, 0);
    // The UTF-8 result is first checked against records built by hand. After that it can serve as
    // the reference for the cases below.
    QList<hy3::Record> expected(4);
    const char* names[] = {"市役所前", "駅前, 北口", "ｼﾔｸｼｮﾏｴ", "終点①"};
    for (int r = 0; r < 4; ++r) {
        expected[r].name = platform::toCp932(QString::fromUtf8(names[r]));
        expected[r].ticketNo = qint16(r + 1);
    }
    expected[0].cols[0] = 150;
    expected[0].cols[2] = -1;
    expected[1].cols[0] = 180;
    expected[2].cols[0] = -32768;
    ASSERT_EQ(readAll(twin), hy3::encodeFile(expected));
    // Without an option the tool has to find the encoding itself. The option is tried in both
    // spellings, joined with "=" and as two arguments.
    const struct {
        const char* what;
        QStringList options;
        QByteArray csv;
    } cases[] = {
        {"CP932", {}, platform::toCp932(utf8)},
        {"CP932 forced", {"--encoding=cp932"}, platform::toCp932(utf8)},
        {"full-width digits in UTF-8", {}, wide.toUtf8()},
        {"full-width digits in CP932", {"--encoding", "cp932"}, platform::toCp932(wide)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // From the second case on this file already exists, so the loop also packs over an
        // existing regular file.
        const QString out = dir.path() + "/out.hy3";
        const ToolRun r = hy3(QStringList{"pack"} << c.options << dir.write("in.csv", c.csv) << out);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(readAll(out), readAll(twin));
    }
}

// Nothing but a regular file is written over, and a write that did not reach the disk
// is no success.
TEST(Hy3Tool, PackRefusesFifosAndDevicesAndAFullDisk) {
    testsupport::TempDir dir;
    const QString csv = dir.write("x.csv", "駅前,1,150\n市役所前,2\n");
    const QString tape = dir.write("x-tp.csv", "次は駅前です,0,1\n");
    const QString fifo = dir.path() + "/pipe";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A null device of the test's own where it may make one (as root, where a tool that
    // wrote over device nodes would replace the system's /dev/null); elsewhere the
    // system's, which a tool without root's rights could not replace.
    QString device = dir.path() + "/null";
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        device = QStringLiteral("/dev/null");
    // Opening a pipe for writing normally waits for a reader, and none ever comes here. The tool
    // has to refuse the target without such a wait, in pack as well as in tp pack.
    for (const QString& target : {fifo, device}) {
        for (const QStringList& args : {QStringList{"pack", csv, target}, QStringList{"tp", "pack", tape, target}}) {
            SCOPED_TRACE(args.join(' ').toStdString());
            const ToolRun r = hy3(args);
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_TRUE(r.err.contains("is not a regular file")) << r.err.toStdString();
            struct stat st {};
            // lstat looks at the node itself and does not follow a link. A tool that wrote a
            // temporary file and renamed it over the target would leave a regular file here, and
            // the type check would catch it.
            ASSERT_EQ(::lstat(QFile::encodeName(target).constData(), &st), 0);
            EXPECT_TRUE(target == fifo ? S_ISFIFO(st.st_mode) : S_ISCHR(st.st_mode)) << "the node was replaced";
        }
    }

    // A small file system of its own, filled to the last byte.
    const QString full = dir.path() + "/full";
    ASSERT_TRUE(QDir(dir.path()).mkdir("full"));
    // Mounting needs rights that a normal user lacks. The skip ends the test here, but failures
    // recorded in the pipe and device checks above still count.
    if (::mount("tmpfs", QFile::encodeName(full).constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    // Declared after dir and so destroyed before it: the file system is unmounted before the
    // temporary folder goes, also when an ASSERT returns early.
    struct Unmount {
        QByteArray path;
        ~Unmount() { ::umount(path.constData()); }
    } unmount{QFile::encodeName(full)};
    {
        // The filler lives in a block of its own so that it is closed before the unmount, which
        // fails while a file on the mount is open.
        QFile filler(full + "/filler");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        // QFile buffers, so write() can succeed with no room left; flush() brings the error out.
        // At most 65536 / 4096 = 16 blocks fit before the loop ends.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    // Hidden entries are listed too, so a leftover temporary file with a dot name would be
    // noticed. On a full tmpfs an empty file can still be created and just its data fails, so the
    // tool has to clean up after itself.
    const QStringList before = QDir(full).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QStringList& args :
         {QStringList{"pack", csv, full + "/1.hy3"}, QStringList{"tp", "pack", tape, full + "/1tp.csv"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const ToolRun r = hy3(args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains("cannot write")) << r.err.toStdString();
        EXPECT_EQ(QDir(full).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    }
}

TEST(Hy3Tool, DumpRefusesDamagedFiles) {
    hy3::Record rec;
    rec.name = platform::toCp932("駅前");
    // The count promises two records, and the missing last byte falls in the second; the first is
    // whole.
    QByteArray truncated = hy3::encodeCount(2) + hy3::encodeRecord(rec) + hy3::encodeRecord(rec);
    truncated.chop(1);
    // The count is read as signed (-1) but the name length as unsigned (FF FF is 65535). A count
    // of 0 is refused even with a record behind it, and 302 records are refused although the file
    // is complete.
    const struct {
        const char* what;
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {"truncated", truncated, "record 2 of 2 is incomplete"},
        {"huge name length", hy3::encodeCount(1) + QByteArray("\xFF\xFF", 2),
         "record 1 of 1 has the name length 65535, which runs past the end of the file"},
        {"negative count", hy3::encodeCount(-1), "the record count is -1"},
        {"count cut off", QByteArray("\x01", 1), "it ends inside the record count"},
        {"empty", QByteArray(), "the file is empty"},
        {"count 0", hy3::encodeCount(0) + hy3::encodeRecord(rec), "the record count is 0"},
        {"more than 301 records", hy3::encodeCount(302) + hy3::encodeRecord(rec).repeated(302),
         "holds 302 records, more than the 301 K72 reads"},
    };
    testsupport::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun r = hy3({"dump", dir.write("d.hy3", c.bytes)});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        // Nothing may be printed before the damage is found, not even the whole first record of
        // the truncated file.
        EXPECT_TRUE(r.out.isEmpty());
    }
    EXPECT_EQ(hy3({"dump", dir.path() + "/missing.hy3"}).exitCode, 1);
}

TEST(Hy3Tool, RefusesWhatIsNoRegularFileWithoutReadingOrBlocking) {
    testsupport::TempDir dir;
    const QString fifo = dir.path() + "/pipe";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString out = dir.path() + "/out.hy3";
    // /dev/zero never ends and a pipe without a writer blocks on opening, so reading first and
    // judging later would hang. A folder may get a message of its own.
    for (const QStringList& args :
         {QStringList{"pack", "/dev/zero", out}, QStringList{"pack", fifo, out}, QStringList{"dump", fifo},
          QStringList{"dump", "/dev/zero"}, QStringList{"dump", dir.path()}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const ToolRun r = hy3(args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains("not a regular file") || r.err.contains("a folder")) << r.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(out));
    // A byte order mark and a blank line leave no row, and a file without records is not worth
    // writing: dump refuses a count of 0 as well.
    const ToolRun empty = hy3({"pack", dir.write("e.csv", "\xEF\xBB\xBF\r\n"), out});
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_TRUE(empty.err.contains("holds no rows")) << empty.err.toStdString();
}

TEST(Hy3Tool, DumpThenPackGivesBackEveryNameByte) {
    // Every byte value in every position of a two-byte name, with CR and LF around it:
    // characters, halves of characters, undefined bytes and second forms of characters.
    QList<hy3::Record> records;
    // Each byte value stands first, second and last in some name. For b = 129 the name is 81 7E,
    // CR CR LF, 81: a whole two-byte character at the start and a lone first half at the end.
    for (int b = 0; b < 256; ++b) {
        hy3::Record r;
        r.name = QByteArray(1, char(b)) + char(255 - b) + (b % 2 ? "\r\r\n" : "\n\r") + char(b);
        r.ticketNo = qint16(b - 128);
        // A value in the last data column forces the dump to write out all the zeros before it.
        // Only b = 0 gives a zero here.
        r.cols[149] = qint16(-b);
        records.append(r);
    }
    // Names that careless CSV handling would change: line breaks alone, a single quote mark, outer
    // spaces and an empty name. With these six the file has 262 records, under the limit of 301.
    for (const char* name : {"a\r\r\nb", "\r\n", "\"", " x ", "\xED\x40\x87\x90\x81\xE0", ""}) {
        hy3::Record r;
        r.name = name;
        records.append(r);
    }
    testsupport::TempDir dir;
    const QByteArray original = hy3::encodeFile(records);
    const ToolRun dumped = hy3({"dump", dir.write("in.hy3", original)});
    ASSERT_EQ(dumped.exitCode, 0) << dumped.err.toStdString();
    // The notice goes to the error stream while the exit code stays 0, so the standard output is
    // pure CSV that pack can read back.
    EXPECT_TRUE(dumped.err.contains("written as ⟨HH⟩")) << dumped.err.toStdString();
    const QString again = dir.path() + "/again.hy3";
    const ToolRun packed = hy3({"pack", dir.write("in.csv", dumped.out), again});
    ASSERT_EQ(packed.exitCode, 0) << packed.err.toStdString();
    EXPECT_EQ(readAll(again), original);

    // And from the CSV side: a CR before CR LF inside quotes stays in the name.
    ASSERT_EQ(hy3({"pack", dir.write("crlf.csv", "\"a\r\r\nb\",1\r\n"), again}).exitCode, 0);
    // The CR LF that ends the row is dropped, but the CR CR LF within the quotes is part of the
    // name.
    EXPECT_EQ(readAll(again), hy3::encodeFile({hy3::Record{"a\r\r\nb", 1, {}}}));
    const ToolRun back = hy3({"dump", again});
    EXPECT_EQ(back.out, "\"a\r\r\nb\",1\n");
}

TEST(Hy3Tool, CheckReportsOneLinePerFindingWithItsExitStatus) {
    testsupport::TempDir dir;
    const QString sample = QStringLiteral(K72_SOURCE_DIR "/samples/1.hy3");
    QList<hy3::Record> records(3);
    // Row 2 (2 after 3) and row 3 (1 after 2) each give one warning.
    for (int r = 0; r < 3; ++r) records[r].ticketNo = qint16(3 - r);  // 3, 2, 1: two out of order
    const QString warned = dir.write("w.hy3", hy3::encodeFile(records));
    const QString broken = dir.write("e.hy3", hy3::encodeCount(0));

    const ToolRun clean = hy3({"check", sample});
    EXPECT_EQ(clean.exitCode, 0) << clean.err.toStdString();
    EXPECT_TRUE(clean.out.isEmpty()) << clean.out.toStdString();
    EXPECT_TRUE(clean.err.isEmpty()) << clean.err.toStdString();

    // The sample adds no line, so the two lines are those of the second file. The exit status is 0
    // for no findings, 1 for warnings and 2 once there is an error.
    const ToolRun warnings = hy3({"check", sample, warned});
    EXPECT_EQ(warnings.exitCode, 1);
    EXPECT_EQ(warnings.out.count('\n'), 2);
    EXPECT_TRUE(warnings.out.startsWith((warned + ": row 2: warning: ticket number 2 follows 3").toUtf8()))
        << warnings.out.toStdString();

    // One error and two warnings make three lines, in the order of the files given, and the error
    // decides the exit status. Each line is a JSON object by itself; the output as a whole is not
    // one document.
    const ToolRun errors = hy3({"check", "--json", broken, warned});
    EXPECT_EQ(errors.exitCode, 2);
    const QList<QByteArray> lines = errors.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 3);
    for (const QByteArray& line : lines) EXPECT_TRUE(QJsonDocument::fromJson(line).isObject()) << line.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(lines[0]).object().value("code").toString(), "no-data");

    // The option also works after the file name, and a file's findings do not depend on the other
    // files in the run.
    EXPECT_EQ(hy3({"check", broken, "--json"}).out, errors.out.left(errors.out.indexOf('\n') + 1));
    EXPECT_EQ(hy3({"check"}).exitCode, 2);
    EXPECT_EQ(hy3({"check", "--jsn", sample}).exitCode, 2);
}

TEST(Hy3Tool, PackWarnsOfAFareTheCellCannotShowAndWritesTheFile) {
    testsupport::TempDir dir;
    const QString csv = dir.write("r.csv", "駅前,1,150\n市役所前,2,20000,150\n");
    const ToolRun packed = hy3({"pack", csv, dir.path() + "/r.hy3"});
    EXPECT_EQ(packed.exitCode, 0);
    // A single line: the two fares of 150 draw no warning, and the warning for 20000 does not turn
    // the run into a failure.
    EXPECT_EQ(packed.err.count('\n'), 1) << packed.err.toStdString();
    EXPECT_TRUE(
        packed.err.startsWith("hy3: " + csv.toUtf8() + ": record 2: cell 1 at stop \"市役所前\": the fare 20000"))
        << packed.err.toStdString();
    EXPECT_TRUE(packed.err.contains("\"2767\"")) << packed.err.toStdString();
    EXPECT_TRUE(QFile::exists(dir.path() + "/r.hy3"));
}

TEST(Hy3Tool, BadArgumentsShowUsage) {
    // No command, a missing output path, an unknown command and an unknown encoding. They exit
    // with 2, where pack and dump use 1 for input they refuse.
    for (const QStringList& args : {QStringList{}, QStringList{"pack", "a.csv"}, QStringList{"unpack", "a"},
                                    QStringList{"pack", "--encoding=latin1", "a.csv", "b.hy3"}}) {
        const ToolRun r = hy3(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains("usage: hy3 pack [--encoding=utf-8|cp932] IN.csv OUT.hy3")) << r.err.toStdString();
    }
}

}  // namespace

namespace {

// Ties the sample's CSV and binary together, then loads the binary the way the program does: read
// it, check the status, apply it to the state, and look at the fare table.
TEST(SampleRoute, BinaryMatchesItsCsvAndReads) {
    testsupport::TempDir dir;
    const QString samples = QStringLiteral(K72_SOURCE_DIR "/samples");
    ASSERT_EQ(hy3({"pack", samples + "/1.csv", dir.path() + "/1.hy3"}).exitCode, 0);
    EXPECT_EQ(readAll(dir.path() + "/1.hy3"), readAll(samples + "/1.hy3")) << "run samples/regenerate.sh";

    // The state is shared by the whole process, so it is reset first to keep values from another
    // test out of the result.
    appState().reset();
    appState().SectionNo = 1;
    const DataIo::ReadResult read = DataIo::ReadFareFile(samples, "001", 1);
    ASSERT_EQ(read.status, DataIo::ReadResult::Status::Ok);
    DataIo::ApplyFareRead(read, appState());
    EXPECT_EQ(appState().RowCount, 15);
    const auto& t = DataIo::fareTable();
    EXPECT_EQ(t.row(7).StopName, "県立総合運動公園入口");
    // Row r has fares in Col(1) and Col(3) to Col(r), while Col(2) holds -1 and is stepped over in
    // the comparison. For r = 4 the checks are Col(1) > Col(3) > Col(4); for r = 2 there is
    // nothing to compare.
    for (int r = 2; r <= 15; ++r) {
        EXPECT_EQ(t.row(r).TicketNo, r);
        EXPECT_EQ(t.row(r).Col(2), -1);
        EXPECT_GE(t.row(r).Col(51), 1);
        EXPECT_LE(t.row(r).Col(51), 3);
        // Fares grow with the distance: the earlier the boarding stop, the higher the fare.
        for (int i = 3; i <= r; ++i) EXPECT_GT(t.row(r).Col(i - 1 == 2 ? 1 : i - 1), t.row(r).Col(i)) << r << "/" << i;
        // The column after the last fare has to be empty: Col(5) for row 4, Col(16) for row 15.
        EXPECT_EQ(t.row(r).Col(r + 1), 0);
    }
}

}  // namespace
