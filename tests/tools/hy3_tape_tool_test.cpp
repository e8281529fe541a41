// SPDX-License-Identifier: GPL-3.0-or-later
// hy3 tp: the announcement file through the tool and through K72's own loader.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "announce/mdlR_Tape.h"
#include "platform/cp932.h"
#include "testsupport.h"
#include "toolrun.h"

namespace {

using toolrun::hy3;

// The marker for a file that cannot be opened keeps a missing file apart from an empty one in a
// failed comparison.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QByteArray sjis(const char* utf8) { return platform::toCp932(QString::fromUtf8(utf8)); }

// The table K72 holds, one line per entry as `tp dump` writes it.
QByteArray k72Table() {
    // The table is state of the mdlR_Tape module, so this shows whatever the last load left there.
    // Call it only after k72Reads has returned true for the file in question.
    QString out;
    for (const mdlR_Tape::TapeEntry& e : mdlR_Tape::GetTapeTable()) {
        QString t = e.Text;
        // A comma, a quote or a space at either end puts the text in quotes, with inner quotes
        // doubled: say "hi" becomes "say ""hi""".
        if (t.contains(u',') || t.contains(u'"') || t.startsWith(u' ') || t.endsWith(u' '))
            t = u'"' + t.replace(u'"', QStringLiteral("\"\"")) + u'"';
        out += t + u',' + QString::number(e.StepMark) + u',' + QString::number(e.SoundFlag) + u'\n';
    }
    return out.toUtf8();
}

// Runs the tool as a process and K72's loader inside the test on the same files. The loader
// reports through a sink that belongs to the whole module, so SetUp installs it for each test and
// TearDown takes it away again.
class TapeTool : public ::testing::Test {
protected:
    void SetUp() override {
        mdlR_Tape::setSpeechAvailable(true);
        mdlR_Tape::setGroupSink([this](bool on) { loads.append(on); }, {});
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture and must be gone before the fixture is
        // destroyed, or a later load would call into a dead object.
        mdlR_Tape::setGroupSink({}, {});
        mdlR_Tape::setSpeechAvailable(false);
    }
    // Whether K72's route setting takes the announcement file of route 7 in dir.
    bool k72Reads(const QString& dir) {
        // Clearing first makes entry 0 the report of this load and not of an earlier one. If the
        // loader reports nothing, value() falls back to false, which counts as refused.
        loads.clear();
        mdlR_Tape::LoadTapeData(dir, QStringLiteral("7"));
        return loads.value(0, false);
    }
    // What the group sink was told, in order, since the last k72Reads began.
    QList<bool> loads;
};

TEST_F(TapeTool, CheckAndK72AgreeOnEveryFile) {
    // The text field alone fills the limit, and the separators, numbers and line end add six
    // bytes, so the file is just over it.
    const QByteArray huge = QByteArray(mdlR_Tape::kMaxTapeFileBytes, 'a') + ",0,1\r\n";
    // Status 0 is a clean file, 1 one with warnings that K72 still loads, and 2 one that K72
    // refuses. An empty shown text matches any output; that clean files print nothing is checked
    // separately in the loop.
    const struct {
        const char* what;
        QByteArray bytes;
        int status;
        const char* shown;  // in the text output
    } cases[] = {
        {"plain", sjis("次は市役所前です,1,2\r\nお降りの方は,0,1\r\n,0,3\r\n"), 0, ""},
        {"quoted comma", sjis("\"次は、駅前,北口です\",0,1\r\n"), 0, ""},
        {"last line without a line end", sjis("a,1,2\r\nb,0,3"), 0, ""},
        {"unquoted comma", sjis("a,0,1\r\n次は、駅前,北口です,0,1\r\n"), 2, "line 2, field 2: error: the step mark"},
        {"flag 40000", sjis("a,0,1\r\nb,0,40000\r\n"), 2, "line 2, field 3: error: the sound flag 40000"},
        {"full-width digit", sjis("a,１,0\r\n"), 2, "(write the digits half-width)"},
        {"empty", QByteArray(), 2, "error: the file holds no line"},
        {"larger than K72 reads", huge, 2, "larger than 4194304 bytes"},
        {"a FIFO", "<fifo>", 2, "not a regular file"},
        {"a folder", "<folder>", 2, "a folder"},
        {"a fourth field", sjis("a,1,0,1\r\n"), 1, "line 1, field 4: warning: the fields after the third (\"1\"…)"},
        {"text after the quote", sjis("\"a\" b,1,0\r\n"), 1, "line 1, field 1: warning: \"b\" after the closing quote"},
        {"quote not closed", sjis("\"a,1,0\r\n"), 1, "line 1, field 1: warning: the quote is not closed"},
        {"blank line", sjis("a,1,0\r\n\r\nb,0,0\r\n"), 1, "line 2: warning: an empty line"},
        {"no CP932", QByteArray("a\x81\x20,1,0\r\n"), 1, "line 1: warning: bytes that are no code page 932"},
        {"saved as UTF-8", QByteArray("次は市役所前です,1,2\r\n"), 1, "warning: the file is UTF-8 text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        const QString file = dir.path() + "/7tp.csv";
        // These two byte strings are markers, not contents: they ask for a FIFO or a folder under
        // the name the loader looks for on route 7.
        if (c.bytes == "<fifo>")
            ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        else if (c.bytes == "<folder>")
            ASSERT_TRUE(QDir(dir.path()).mkdir("7tp.csv"));
        else
            dir.write("7tp.csv", c.bytes);
        const toolrun::ToolRun checked = hy3({"tp", "check", file});
        EXPECT_EQ(checked.exitCode, c.status) << checked.out.toStdString();
        EXPECT_TRUE(checked.out.contains(c.shown)) << checked.out.toStdString();
        EXPECT_EQ(checked.out.isEmpty(), c.status == 0) << checked.out.toStdString();
        const bool k72 = k72Reads(dir.path());
        EXPECT_EQ(k72, c.status < 2) << "the tool and K72 disagree";
        // A refused file leaves no table of its own to compare with the dump.
        if (!k72) continue;
        // What dump shows is what K72 holds.
        const toolrun::ToolRun dumped = hy3({"tp", "dump", file});
        EXPECT_EQ(dumped.exitCode, 0) << dumped.err.toStdString();
        EXPECT_EQ(dumped.out, k72Table());
    }
}

TEST_F(TapeTool, CheckWritesJsonAndTakesManyFiles) {
    testsupport::TempDir dir;
    const QString good = dir.write("1tp.csv", sjis("a,1,0\r\n"));
    const QString warned = dir.write("2tp.csv", sjis("a,1,0,1\r\n"));
    const QString refused = dir.write("3tp.csv", sjis("a,x,0\r\n"));
    // The clean file prints nothing, so the two lines belong to the second and third file. The
    // exit status is that of the worst file: 2 here, and 1 below once the refused file is left
    // out.
    const toolrun::ToolRun r = hy3({"tp", "check", "--json", good, warned, refused});
    EXPECT_EQ(r.exitCode, 2);
    const QList<QByteArray> lines = r.out.trimmed().split('\n');
    // This has to stop the test, because both lines are indexed next.
    ASSERT_EQ(lines.size(), 2) << r.out.toStdString();
    const QJsonObject w = QJsonDocument::fromJson(lines[0]).object(), e = QJsonDocument::fromJson(lines[1]).object();
    EXPECT_EQ(w.value("file").toString(), warned);
    EXPECT_EQ(w.value("code").toString(), "extra-fields");
    EXPECT_EQ(w.value("severity").toString(), "warning");
    EXPECT_EQ(w.value("line").toInt(), 1);
    EXPECT_EQ(w.value("field").toInt(), 4);
    EXPECT_EQ(e.value("code").toString(), "not-a-number");
    EXPECT_EQ(e.value("field").toInt(), 2);
    EXPECT_EQ(hy3({"tp", "check", good, warned}).exitCode, 1);
    // Wrong usage also ends with 2: no file, an unknown option or an unknown subcommand.
    EXPECT_EQ(hy3({"tp", "check"}).exitCode, 2);
    EXPECT_EQ(hy3({"tp", "check", "--jsn", good}).exitCode, 2);
    EXPECT_EQ(hy3({"tp", "unpack", good}).exitCode, 2);
}

// A file saved in UTF-8: K72 refuses it as it refuses its code page 932 twin, and the
// field is quoted as its author wrote it, not as K72 garbles it.
TEST_F(TapeTool, CheckQuotesAUtf8FilesFieldAsWritten) {
    testsupport::TempDir dir;
    // The bytes are written as UTF-8, without sjis(). In the second line the ASCII comma after
    // ボタンを splits the text, so 押してください。 lands in field 2, where the step mark belongs; the
    // full-width 、 does not split.
    const QByteArray text("次は、市役所前です。,1,2\nお降りの方は、ボタンを,押してください。,0,0\n");
    const QString file = dir.write("7tp.csv", text);
    const toolrun::ToolRun r = hy3({"tp", "check", file});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.out.contains("line 2, field 2") && r.out.contains("\"押してください。\"")) << r.out.toStdString();
    EXPECT_FALSE(k72Reads(dir.path()));
}

TEST_F(TapeTool, PackTakesUtf8OrCp932AndWritesWhatK72Reads) {
    // The three lines end in LF, CRLF and nothing, and the packed file must have CRLF after each.
    // The first input also starts with a byte order mark, which must not reach the output.
    const char* text = "次は、市役所前です。ｼﾔｸｼｮﾏｴ,1,2\n\"駅前, 北口\",0,1\r\n\"say \"\"hi\"\"\",0,3";
    const QByteArray expected =
        sjis("次は、市役所前です。ｼﾔｸｼｮﾏｴ,1,2\r\n\"駅前, 北口\",0,1\r\n\"say \"\"hi\"\"\",0,3\r\n");
    testsupport::TempDir dir;
    const QString utf8 = dir.write("u.csv", QByteArray("\xEF\xBB\xBF") + text);
    const QString cp932 = dir.write("s.csv", sjis(text));
    for (const QStringList& args : {QStringList{utf8}, QStringList{cp932}, QStringList{"--encoding=cp932", cp932},
                                    QStringList{"--encoding", "utf-8", utf8}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        // Without this, a run that wrote nothing would pass on the file left by the run before.
        QFile::remove(dir.path() + "/7tp.csv");
        const toolrun::ToolRun r = hy3(QStringList{"tp", "pack"} << args << dir.path() + "/7tp.csv");
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        EXPECT_EQ(readAll(dir.path() + "/7tp.csv"), expected);
        ASSERT_TRUE(k72Reads(dir.path()));
        EXPECT_EQ(mdlR_Tape::GetTapeCount(), 3);
        // Entries are counted from 1, so 2 is the quoted second line, here without its quotes.
        EXPECT_EQ(mdlR_Tape::GetTapeEntry(2).Text, QStringLiteral("駅前, 北口"));
    }
    // dump then pack gives the same file back.
    const toolrun::ToolRun dumped = hy3({"tp", "dump", dir.path() + "/7tp.csv"});
    ASSERT_EQ(dumped.exitCode, 0);
    const QString again = dir.path() + "/again.csv";
    // The dump is UTF-8 with LF line ends, so packing it has to restore both code page 932 and
    // CRLF.
    ASSERT_EQ(hy3({"tp", "pack", dir.write("d.csv", dumped.out), again}).exitCode, 0);
    EXPECT_EQ(readAll(again), expected);
    // Warnings are shown, and the file is written as K72 reads it.
    const toolrun::ToolRun warned = hy3({"tp", "pack", dir.write("w.csv", "a,1,0,1\n"), again});
    // A warning does not make pack fail, whereas check gives status 1 for the same extra field.
    // The fourth field stays in the written file.
    EXPECT_EQ(warned.exitCode, 0);
    EXPECT_TRUE(warned.err.contains("w.csv line 1, field 4: the fields after the third")) << warned.err.toStdString();
    EXPECT_EQ(readAll(again), "a,1,0,1\r\n");
}

TEST_F(TapeTool, PackRefusesWithLineAndFieldAndWritesNothing) {
    // Each message gives the place in the input. In the Korean case the opening quote is column 1,
    // so the first character without a code page 932 form is column 2.
    const struct {
        const char* what;
        QStringList options;
        QByteArray text;
        const char* message;
    } cases[] = {
        {"unquoted comma",
         {},
         "a,0,1\n次は、駅前,北口です,0,1\n",
         "line 2, field 2: the step mark \"北口です\" is not a whole number, and K72 does not read the file (a comma "
         "in "
         "the text? put the text in double quotes)"},
        {"out of range", {}, "a,0,40000\n", "line 1, field 3: the sound flag 40000 is outside -32768..32767"},
        {"no CP932 form", {}, "a,0,1\n\"한국\",0,1\n", "line 2, column 2: \"한\" (U+D55C) has no code page 932"},
        {"forced UTF-8 on CP932",
         {"--encoding=utf-8"},
         sjis("a,0,1\n駅前,0,1\n"),
         "line 2: the text is not valid UTF-8"},
        {"neither encoding", {}, "a,0,1\n\x81\x20,0,1\n", "line 2: the text is not valid code page 932"},
        {"empty", {}, "\xEF\xBB\xBF", "the file holds no line"},
    };
    testsupport::TempDir dir;
    // The target exists beforehand, so a refused pack that emptied, replaced or removed it would
    // show up in the comparison.
    const QString out = dir.write("7tp.csv", "previous");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const toolrun::ToolRun r = hy3(QStringList{"tp", "pack"} << c.options << dir.write("in.csv", c.text) << out);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        EXPECT_EQ(readAll(out), "previous");
    }
    // An unknown encoding name or a missing output path is wrong usage and gives 2, while refused
    // text gives 1.
    EXPECT_EQ(hy3({"tp", "pack", "--encoding=latin1", dir.write("in.csv", "a,0,1\n"), out}).exitCode, 2);
    EXPECT_EQ(hy3({"tp", "pack", dir.path() + "/in.csv"}).exitCode, 2);
    EXPECT_EQ(readAll(out), "previous");
}

TEST_F(TapeTool, DumpRefusesWhatK72Refuses) {
    testsupport::TempDir dir;
    const toolrun::ToolRun r = hy3({"tp", "dump", dir.write("7tp.csv", sjis("a,0,1\nb,0,x\n"))});
    // dump reports refused data with 1, where check uses 2, and prints nothing to standard output,
    // not even the good first line.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains("7tp.csv line 2, field 3: the sound flag \"x\" is not a whole number"))
        << r.err.toStdString();
    EXPECT_FALSE(k72Reads(dir.path()));
    EXPECT_EQ(hy3({"tp", "dump", dir.path() + "/missing.csv"}).exitCode, 1);
}

}  // namespace
