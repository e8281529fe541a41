// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a route's announcement file into the announcement table.
#include <gtest/gtest.h>

#include <QDir>
#include <QLoggingCategory>

#include "announce/mdlR_Tape.h"
#include "platform/cp932.h"
#include "testsupport.h"

namespace {

// Drives the loading of announcement files through the module's global state, using CP932 files
// written to a temporary folder or byte arrays handed straight to the parser. The table, the
// position, the speech switch and the two sinks live in mdlR_Tape and outlast a single test, so
// the fixture sets the switch and sinks before each test and resets them afterwards. The sinks
// record in the fixture what a load reports, which lets tests check both the table and the
// enabling of the group and buttons. Tests of ParseTapeFile work on a local table instead.
class TapeData : public ::testing::Test {
protected:
    void SetUp() override {
        mdlR_Tape::setSpeechAvailable(true);
        mdlR_Tape::setGroupSink([this](bool on) { groupCalls.append(on); }, [this] { ++buttonCalls; });
    }
    // The sinks hold lambdas that capture this fixture, which gtest destroys after the test. Left
    // installed, they would be called on a dead object by the next load.
    void TearDown() override {
        mdlR_Tape::setGroupSink({}, {});
        mdlR_Tape::setSpeechAvailable(false);
    }
    // Writes <route>tp.csv (or the given name) in CP932 and loads route "12"-style text.
    void load(const QString& route, const QString& content, const QString& name = {}) {
        // An empty name means the usual one: route "3" is written to 3tp.csv, the file the load
        // below then looks for.
        dir.write(name.isEmpty() ? route + "tp.csv" : name, platform::toCp932(content));
        mdlR_Tape::LoadTapeData(dir.path(), route);
    }
    // Makes n records with step mark 0 and flags that cycle through 1, 2, 3, 0: lines(5) ends with
    // text4,0,0 and text5,0,1.
    QString lines(int n) const {
        QString s;
        for (int i = 1; i <= n; ++i) s += QString("text%1,0,%2\r\n").arg(i).arg(i % 4);
        return s;
    }

    testsupport::TempDir dir;
    // Values passed to the group sink, oldest first: true after a successful load with speech
    // available, false after a failed one.
    QList<bool> groupCalls;
    int buttonCalls = 0;
};

// Entries count from 1, and a number outside the table, such as 0, 4 or -1 here, reads as 0 rather
// than failing.
TEST_F(TapeData, ThreeLinesGiveThreeEntriesAndPositionZero) {
    // Starts from a position other than 0, so that the 0 expected below must come from the load.
    mdlR_Tape::setTapePosition(7);
    load("3", "次は市役所前です,1,2\r\nお降りの方は,0,1\r\n,0,3\r\n");
    EXPECT_EQ(mdlR_Tape::GetTapeCount(), 3);
    EXPECT_EQ(mdlR_Tape::GetTapePosition(), 0);
    EXPECT_EQ(mdlR_Tape::GetTapeEntry(1).Text, QString("次は市役所前です"));
    EXPECT_EQ(mdlR_Tape::GetStepMark(1), 1);
    EXPECT_EQ(mdlR_Tape::GetSoundFlag(1), 2);
    EXPECT_EQ(mdlR_Tape::GetSoundFlag(2), 1);
    EXPECT_EQ(mdlR_Tape::GetTapeEntry(3).Text, QString());
    EXPECT_EQ(mdlR_Tape::GetSoundFlag(3), 3);
    EXPECT_EQ(mdlR_Tape::GetSoundFlag(0), 0);
    EXPECT_EQ(mdlR_Tape::GetSoundFlag(4), 0);
    EXPECT_EQ(mdlR_Tape::GetStepMark(-1), 0);
    EXPECT_EQ(groupCalls, QList<bool>{true});
    EXPECT_EQ(buttonCalls, 1);
}

TEST_F(TapeData, EachLoadReplacesTheWholeTable) {
    load("10", lines(10));
    EXPECT_EQ(mdlR_Tape::GetTapeCount(), 10);
    mdlR_Tape::setTapePosition(9);
    load("5", lines(5));
    EXPECT_EQ(mdlR_Tape::GetTapeCount(), 5);
    EXPECT_EQ(mdlR_Tape::GetTapePosition(), 0);
    // Entry 6 existed in the ten-line table; it must now read as empty, not as a leftover "text6".
    EXPECT_EQ(mdlR_Tape::GetTapeEntry(6).Text, QString());
}

TEST_F(TapeData, ReadsRecordsLeniently) {
    struct Case {
        const char* what;
        QString content;
        QList<mdlR_Tape::TapeEntry> expected;
    };
    const QList<Case> cases = {
        {"last line without its line end", "a,1,2\r\nb,0,3", {{"a", 1, 2}, {"b", 0, 3}}},
        {"quoted text with commas", "\"一つ目、二つ,目\",1,1\r\n", {{"一つ目、二つ,目", 1, 1}}},
        {"doubled quote inside quotes", "\"say \"\"hi\"\"\",0,0\r\n", {{"say \"hi\"", 0, 0}}},
        {"spaces around fields", "  abc  , 1 ,\t2 \r\n", {{"abc", 1, 2}}},
        {"quoted numbers", "x,\"1\",\"3\"\r\n", {{"x", 1, 3}}},
        {"missing fields read 0", "only text\r\nt,1\r\n", {{"only text", 0, 0}, {"t", 1, 0}}},
        {"extra fields ignored", "t,1,2,extra,9\r\n", {{"t", 1, 2}}},
        {"blank line keeps its place", "a,1,1\r\n\r\nc,0,2\r\n", {{"a", 1, 1}, {"", 0, 0}, {"c", 0, 2}}},
        {"lone LF and CR line ends", "a,1,1\nb,0,2\rc,0,3", {{"a", 1, 1}, {"b", 0, 2}, {"c", 0, 3}}},
        {"range limits", "t,-32768,32767\r\n", {{"t", -32768, 32767}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mdlR_Tape::TapeTable table;
        ASSERT_TRUE(mdlR_Tape::ParseTapeFile(platform::toCp932(c.content), table));
        // Must stop the test on a mismatch: the loop runs to the table's size and indexes expected
        // with it, so a longer table would read past its end.
        ASSERT_EQ(table.size(), c.expected.size());
        for (qsizetype i = 0; i < table.size(); ++i) {
            EXPECT_EQ(table[i].Text, c.expected[i].Text) << i;
            EXPECT_EQ(table[i].StepMark, c.expected[i].StepMark) << i;
            EXPECT_EQ(table[i].SoundFlag, c.expected[i].SoundFlag) << i;
        }
    }
}

TEST_F(TapeData, RefusesFilesWithoutLinesOrWithBadNumbersAndSaysWhere) {
    using K = mdlR_Tape::TapeProblem::Kind;
    // Lines and fields count from 1, with the text as field 1, so a bad step mark is field 2 and a
    // bad sound flag field 3. A file without lines has no place to name and gives 0, 0.
    const struct {
        const char* content;
        K kind;
        int line, field;
        const char* detail;
    } cases[] = {
        {"", K::NoLines, 0, 0, ""},
        {"t,1,40000\r\n", K::OutOfRange, 1, 3, "40000"},
        {"t,-32769,0\r\n", K::OutOfRange, 1, 2, "-32769"},
        {"t,abc,1\r\n", K::NotANumber, 1, 2, "abc"},
        {"t,1.5,1\r\n", K::NotANumber, 1, 2, "1.5"},
        {"t,1,2x\r\n", K::NotANumber, 1, 3, "2x"},
        {"a,1,1\r\nb,1,99999999999999999999\r\n", K::OutOfRange, 2, 3, "99999999999999999999"},
        // An unquoted comma in the text moves its second half into the step mark.
        {"a,0,1\r\n次は、駅前,北口です,0,1\r\n", K::NotANumber, 2, 2, "北口です"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        // Filled beforehand to show that a refused file leaves the caller's table as it was, even
        // when, as in "a,1,1" before an overflowing second line, earlier records were good.
        mdlR_Tape::TapeTable table{{"kept", 1, 1}};
        mdlR_Tape::TapeProblem why;
        EXPECT_FALSE(mdlR_Tape::ParseTapeFile(platform::toCp932(QString::fromUtf8(c.content)), table, &why));
        ASSERT_EQ(table.size(), 1);
        EXPECT_EQ(table[0].Text, QString("kept"));
        EXPECT_EQ(why.kind, c.kind);
        EXPECT_TRUE(why.refusal());
        EXPECT_EQ(why.line, c.line);
        EXPECT_EQ(why.field, c.field);
        EXPECT_EQ(why.detail, QString::fromUtf8(c.detail));
    }
}

TEST_F(TapeData, ReportsWhatItReadsLenientlyWithoutChangingWhatItReads) {
    using K = mdlR_Tape::TapeProblem::Kind;
    mdlR_Tape::TapeTable table;
    const QByteArray file =
        "ok,1,1\r\n"
        "a,1,0,1\r\n"
        "\"q\" tail,0,2\r\n"
        "\r\n"
        "\"open,0,3\r\n"
        "\x81\x20x,0,0\r\n"
        "t,1,2,\r\n";
    QList<mdlR_Tape::TapeProblem> notes;
    ASSERT_TRUE(mdlR_Tape::ParseTapeFile(file, table, nullptr, &notes));
    // Second parse without a notes list: asking for notes must not alter the texts read.
    mdlR_Tape::TapeTable plain;
    ASSERT_TRUE(mdlR_Tape::ParseTapeFile(file, plain));
    ASSERT_EQ(table.size(), 7);
    EXPECT_EQ(table[1].SoundFlag, 0) << "the fourth field is ignored";
    EXPECT_EQ(table[2].Text, QString("q"));
    EXPECT_EQ(table[4].Text, QString("open,0,3"));
    for (qsizetype i = 0; i < table.size(); ++i) EXPECT_EQ(table[i].Text, plain[i].Text) << i;
    const QList<std::tuple<K, int, int, QString>> expected = {
        {K::ExtraFields, 2, 4, "1"},   {K::TextAfterQuote, 3, 1, "tail"}, {K::BlankLine, 4, 0, ""},
        {K::QuoteNotClosed, 5, 1, ""}, {K::NotCp932, 6, 0, ""},           {K::ExtraFields, 7, 4, ""}};
    ASSERT_EQ(notes.size(), expected.size());
    for (qsizetype i = 0; i < notes.size(); ++i) {
        EXPECT_FALSE(notes[i].refusal());
        EXPECT_EQ(std::tuple(notes[i].kind, notes[i].line, notes[i].field, notes[i].detail), expected[i]) << i;
    }
}

TEST_F(TapeData, FailedLoadKeepsThePreviousTableAndDisablesTheGroup) {
    load("3", lines(3));
    mdlR_Tape::setTapePosition(2);
    groupCalls.clear();
    struct Case {
        const char* what;
        const char* route;
        const char* content;
    };
    // A well-formed record apart from its size: the text alone fills the limit and the remaining 6
    // bytes exceed it, so size is the reason for refusal.
    const QByteArray huge = QByteArray(mdlR_Tape::kMaxTapeFileBytes, 'a') + ",0,1\r\n";
    for (const Case& c : {Case{"missing file", "404", nullptr}, Case{"flag 40000", "7", "a,0,1\r\nb,0,40000\r\n"},
                          Case{"empty file", "8", ""}, Case{"larger than the limit", "9", huge.constData()},
                          Case{"a folder in the file's place", "10", nullptr}}) {
        SCOPED_TRACE(c.what);
        if (QLatin1String(c.route) == QLatin1String("10")) QDir(dir.path()).mkdir(QStringLiteral("10tp.csv"));
        // Null content means no file is written, unlike "", which writes an empty one.
        if (c.content)
            load(c.route, c.content);
        else
            mdlR_Tape::LoadTapeData(dir.path(), c.route);
        EXPECT_EQ(mdlR_Tape::GetTapeCount(), 3);
        EXPECT_EQ(mdlR_Tape::GetTapePosition(), 2);
        EXPECT_EQ(mdlR_Tape::GetTapeEntry(3).Text, QString("text3"));
        // Taking the value off makes the next round depend on its own report, not on a false left
        // by this one.
        EXPECT_EQ(groupCalls.takeLast(), false);
    }
    EXPECT_EQ(buttonCalls, 1) << "buttons are enabled by successful loads only";
}

// Qt's message handler is a plain function pointer and cannot capture a local list, so the test
// lends its list through this pointer.
QStringList* filesLog = nullptr;

void captureFilesLog(QtMsgType, const QMessageLogContext& context, const QString& message) {
    if (filesLog && QByteArray(context.category) == "k72.files") filesLog->append(message);
}

TEST_F(TapeData, ARefusedFileGoesToTheDeveloperLogWithItsPlace) {
    QStringList log;
    filesLog = &log;
    const QtMessageHandler previous = qInstallMessageHandler(captureFilesLog);
    QLoggingCategory::setFilterRules(QStringLiteral("k72.files.debug=true"));
    load("7", "a,0,1\r\nb,0,40000\r\n");
    load("8", "a,0,1\r\n");
    mdlR_Tape::LoadTapeData(dir.path(), "404");
    // Filter, handler and pointer are put back before the first assertion, since a failing ASSERT
    // returns at once and would leave the handler writing to a destroyed list.
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);
    filesLog = nullptr;
    // Two refusals, two messages: the good load of route 8 adds none.
    ASSERT_EQ(log.size(), 2) << qPrintable(log.join('\n'));
    EXPECT_TRUE(log[0].contains("7tp.csv: line 2, field 3: 40000 is outside -32768..32767")) << qPrintable(log[0]);
    EXPECT_TRUE(log[1].contains("route 404") && log[1].contains("not found")) << qPrintable(log[1]);
}

TEST_F(TapeData, FindsTheFileWhateverTheCaseOfItsName) {
    dir.write("12Tp.csv", "capital,1,1\r\n");
    // The folder must work with and without a closing slash.
    for (const QString& folder : {dir.path(), dir.path() + "/"}) {
        SCOPED_TRACE(folder.toStdString());
        mdlR_Tape::LoadTapeData(folder, "12");
        ASSERT_EQ(mdlR_Tape::GetTapeCount(), 1);
        EXPECT_EQ(mdlR_Tape::GetTapeEntry(1).Text, QString("capital"));
    }
    // An exact-case name wins over other spellings.
    dir.write("12TP.CSV", "upper,1,1\r\n");
    dir.write("12tp.csv", "exact,1,1\r\n");
    mdlR_Tape::LoadTapeData(dir.path(), "12");
    EXPECT_EQ(mdlR_Tape::GetTapeEntry(1).Text, QString("exact"));
    // A folder of that name is no announcement file.
    ASSERT_TRUE(QDir(dir.path()).mkdir("5tp.csv"));
    EXPECT_TRUE(mdlR_Tape::FindTapeFile(dir.path(), "5").isEmpty());
}

// The table fills as usual, but the group sink is not called at all, not even with false.
TEST_F(TapeData, WithoutSpeechTheFileIsReadButTheGroupIsNotEnabled) {
    mdlR_Tape::setSpeechAvailable(false);
    load("4", lines(4));
    EXPECT_EQ(mdlR_Tape::GetTapeCount(), 4);
    EXPECT_TRUE(groupCalls.isEmpty());
    EXPECT_EQ(buttonCalls, 0);
}

}  // namespace
