// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <csignal>
#include <functional>
#include <memory>

#include "elements/ChimeiCtl_DX.h"
#include "elements/R_Degit.h"
#include "platform/msgbox.h"
#include "settings/mdlIniIoEx.h"
#include "settingsfixture.h"
#include "testsupport.h"

using degit::DegitValue;

using mdlIniIoEx::SettingsHost;

namespace {

// Gives an empty array both for an empty file and for one that cannot be opened, so a comparison
// with empty bytes does not prove that the file exists.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A record whose values the elements keep as they are: digit formats within
// the cells' ranges and lists within theirs.
k72::SettingsRecord storedRecord() {
    k72::SettingsRecord r = settingsfixture::distinctRecord();
    for (int k = 0; k < k72::kDegitInfoCount; ++k) r.degit[k] = {int16_t(k % 4), int16_t((k + 1) % 4), int16_t(k % 5)};
    r.option.DegitBackColor = 0x102030;
    r.option.DegitBaseColor = 0x405060;
    r.option.DegitLitColor = 0x7080A0;
    r.option.ChimeiBackColor = 0x010203;
    r.option.ChimeiForeColor = 0x040506;
    r.option.TsugiwaMode = 2;
    r.option.TsugiwaColor = 0x070809;
    r.option.TsugiwaFontMode = 3;
    r.option.TsugiwaBold = 1;
    return r;
}

// The display's elements and the windows' collect and apply steps as a log.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        mdlIniIoEx::Record() = k72::SettingsRecord{};
        // An unexpected box must not block: answer a few and check shown().
        for (int i = 0; i < 3; ++i) boxes.answer(platform::MsgResult::Ok);
        for (int k = 0; k < 50; ++k) {
            cells[k] = std::make_unique<R_Degit>();
            host.cells[k] = cells[k].get();
            cells[k]->setValue(DegitValue::integer(0));
        }
        for (int i = 0; i < 2; ++i) host.clock[i] = (clock[i] = std::make_unique<R_Degit>()).get();
        host.chimei = chimei.get();
        host.GetOptionInfo = [this](k72::OptionInfo& o) { o = options; };
        host.SetOptionInfo = [this](const k72::OptionInfo& o) {
            log << "SetOptionInfo", options = o;
            return mdlIniIoEx::ApplyError{};
        };
        host.SetProp = [this] { log << "SetProp"; };
        host.GetCtrlDataInfo = [this](k72::CtrlDataInfo& c) { c = ctrl; };
        host.SetCtrlDataInfo = [this](const k72::CtrlDataInfo& c) { log << "SetCtrlDataInfo", ctrl = c; };
        host.GetFormInfo = [this](k72::FormInfo& f) { f = form; };
        host.SetFormInfo = [this](const k72::FormInfo& f) { log << "SetFormInfo", form = f; };
        path = QDir(dir.path()).filePath("K72.in4");
    }

    void expectNothingApplied() {
        EXPECT_TRUE(log.isEmpty()) << log.join(",").toStdString();
        for (int k = 0; k < 50; ++k) EXPECT_EQ(cells[k]->Value(), DegitValue::integer(0)) << k + 1;
        EXPECT_EQ(chimei->TsugiwaMode(), ChimeiCtl_DX().TsugiwaMode());
    }

    testsupport::TempDir dir;
    testsupport::ScopedMessageBoxes boxes;
    std::array<std::unique_ptr<R_Degit>, 50> cells;
    std::array<std::unique_ptr<R_Degit>, 2> clock;
    std::unique_ptr<ChimeiCtl_DX> chimei = std::make_unique<ChimeiCtl_DX>();
    // Holds plain pointers into the elements above. Being declared after them it is destroyed
    // before them, so it does not outlive what it points to.
    SettingsHost host;
    QString path;
    QStringList log;
    k72::OptionInfo options;
    k72::CtrlDataInfo ctrl;
    k72::FormInfo form;
};

TEST_F(SettingsFile, AMissingFileIsSilentCreatesNothingAndLeavesTheCellsAtZero) {
    mdlIniIoEx::LoadSettings(host, path);
    mdlIniIoEx::LoadSettings(host, QString());
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));
    expectNothingApplied();
}

TEST_F(SettingsFile, LoadAppliesEveryShareAndBlanksTheCells) {
    const k72::SettingsRecord r = storedRecord();
    dir.write("K72.in4", settingsfixture::layoutImage(r));
    mdlIniIoEx::LoadSettings(host, path);

    EXPECT_TRUE(boxes.shown().isEmpty());
    // SetProp has to come last, after the three shares are in place; comparing the whole list also
    // catches a step that runs twice.
    EXPECT_EQ(log, (QStringList{"SetOptionInfo", "SetCtrlDataInfo", "SetFormInfo", "SetProp"}));
    EXPECT_EQ(options.StepSound2, r.option.StepSound2);
    EXPECT_EQ(options.InfoColumn, r.option.InfoColumn);
    EXPECT_EQ(ctrl.PanelTop, r.ctrlData.PanelTop);
    EXPECT_EQ(form.DisplayTop, r.form.DisplayTop);
    EXPECT_EQ(mdlIniIoEx::Record().customColors, r.customColors);
    for (int k = 0; k < 50; ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_EQ(cells[k]->Value(), DegitValue::text(" "));
        EXPECT_EQ(cells[k]->Shift(), r.degit[k].Shift);
        EXPECT_EQ(cells[k]->ZeroMode(), r.degit[k].ZeroMode);
        EXPECT_EQ(cells[k]->FillZero(), r.degit[k].FillZero);
        EXPECT_EQ(cells[k]->BackColor(), 0x102030u);
        EXPECT_EQ(cells[k]->BaseForeColor(), 0x405060u);
        EXPECT_EQ(cells[k]->DegitForeColor(), 0x7080A0u);
    }
    for (auto& c : clock) EXPECT_EQ(c->DegitForeColor(), 0x7080A0u);
    EXPECT_EQ(chimei->BackColor(), 0x010203u);
    EXPECT_EQ(chimei->ForeColor(), 0x040506u);
    EXPECT_EQ(chimei->TsugiwaMode(), 2);
    EXPECT_EQ(chimei->TsugiwaColor(), 0x070809u);
    EXPECT_EQ(chimei->TsugiwaFontMode(), 3);
    EXPECT_TRUE(chimei->TsugiwaBold());
}

TEST_F(SettingsFile, SaveWritesWhatLoadRestores) {
    options.FareFolder = "/home/運転士/運賃";
    options.ChimeiFontMode = -1;
    ctrl = {1, 400, 1500, 1, 0, 7500, 4500};
    form = {-1500, 30};
    mdlIniIoEx::Record().customColors[16] = 0xABCDEF;
    for (int k = 0; k < 50; ++k) {
        cells[k]->setShift(int16_t(k % 4));
        cells[k]->setZeroMode(int16_t(3 - k % 4));
        cells[k]->setFillZero(int16_t(k % 3));
    }
    mdlIniIoEx::SaveSettings(host, path);
    ASSERT_TRUE(boxes.shown().isEmpty());

    // The file is decoded directly before it is loaded, so that a fault in saving is not hidden by
    // a matching one in loading.
    k72::SettingsRecord written;
    ASSERT_TRUE(k72::decodeSettings(readAll(path), &written).ok());
    EXPECT_EQ(written.option.FareFolder, options.FareFolder);
    EXPECT_EQ(written.ctrlData.PanelLeft, 7500);
    EXPECT_EQ(written.form.DisplayLeft, -1500);
    EXPECT_EQ(written.customColors[16], 0xABCDEFu);
    EXPECT_EQ(written.degit[49].Shift, 49 % 4);
    EXPECT_EQ(written.degit[49].ZeroMode, 3 - 49 % 4);
    EXPECT_EQ(written.degit[49].FillZero, 49 % 3);

    // The sources of the save are wiped, Record() included, so the values checked below can only
    // have come from the file.
    options = {};
    ctrl = {};
    form = {};
    mdlIniIoEx::Record() = {};
    for (auto& c : cells) c->setShift(0);
    mdlIniIoEx::LoadSettings(host, path);
    EXPECT_EQ(options.FareFolder, "/home/運転士/運賃");
    EXPECT_EQ(options.ChimeiFontMode, -1);
    EXPECT_EQ(ctrl.ScrollInterval, 1500);
    EXPECT_EQ(form.DisplayLeft, -1500);
    EXPECT_EQ(mdlIniIoEx::Record().customColors[16], 0xABCDEFu);
    EXPECT_EQ(cells[49]->Shift(), 49 % 4);
}

TEST_F(SettingsFile, WithoutTheOptionStepsASaveKeepsTheOptionsRead) {
    // Without these callbacks the options have nowhere to go on loading and no source on saving.
    // They must survive in Record() between the two calls, or the save would replace the user's
    // options with defaults.
    host.GetOptionInfo = nullptr;
    host.SetOptionInfo = nullptr;
    const k72::SettingsRecord r = storedRecord();
    dir.write("K72.in4", settingsfixture::layoutImage(r));
    mdlIniIoEx::LoadSettings(host, path);
    mdlIniIoEx::SaveSettings(host, path);
    k72::SettingsRecord written;
    ASSERT_TRUE(k72::decodeSettings(readAll(path), &written).ok());
    EXPECT_EQ(written.option.TapeSound3, r.option.TapeSound3);
    EXPECT_EQ(written.option.SeiriColorOn2, r.option.SeiriColorOn2);
}

TEST_F(SettingsFile, SavingOverALongerFileLeavesNoOldBytes) {
    dir.write("K72.in4", QByteArray(5000, 'x'));
    mdlIniIoEx::SaveSettings(host, path);
    const QByteArray bytes = readAll(path);
    // The date is the only default text that may hold characters, and it is plain ASCII, so its
    // length in characters equals its length in bytes.
    EXPECT_EQ(bytes.size(), k72::kSettingsFixedBytes + options.FixedDate.size());
    EXPECT_FALSE(bytes.contains("xx"));
}

TEST_F(SettingsFile, DamagedFilesChangeNothingAndShowOneMessage) {
    const QByteArray good = settingsfixture::layoutImage(storedRecord());
    struct Case {
        const char* name;
        QByteArray bytes;
        int code;
    };
    QByteArray badList = good;
    badList.replace(settingsfixture::fieldOffset(storedRecord(), "InfoSeiriCell"), 2, QByteArray("\x63\x00", 2));
    // Data that ends too early gives 62, even one byte short, and values that cannot be valid give
    // 380. A5 A5 read as a signed 16-bit number is -23131, neither a list index nor a text length;
    // 63 00 is 99, past the end of its list.
    const Case cases[] = {
        {"empty", QByteArray(), 62},
        {"cut in the options", good.left(100), 62},
        {"cut in the last cell", good.left(good.size() - 1), 62},
        {"garbage", QByteArray(700, '\xA5'), 380},
        {"list index out of range", badList, 380},
    };
    const k72::CustomColors before = mdlIniIoEx::Record().customColors;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the boxes of the previous case so that the count of one applies to this case
        // alone. Five cases also need more answers than the three queued in SetUp.
        platform::MsgBoxSeam::shown().clear();
        boxes.answer(platform::MsgResult::Ok);
        dir.write("K72.in4", c.bytes);
        mdlIniIoEx::LoadSettings(host, path);
        ASSERT_EQ(boxes.shown().size(), 1);
        const platform::ShownMessage& m = boxes.shown().front();
        EXPECT_TRUE(m.text.startsWith(QStringLiteral("エラー Code:%1\r\n内容:").arg(c.code))) << m.text.toStdString();
        EXPECT_EQ(m.title, platform::kAppTitle);
        EXPECT_EQ(m.kind, platform::MsgKind::Ok);
        expectNothingApplied();
        EXPECT_EQ(mdlIniIoEx::Record().customColors, before);
        EXPECT_EQ(readAll(path), c.bytes);  // reading never changes the file
    }
}

// The first save after a refusal moves the refused file aside, over an older
// one; later saves, and saves after a sound load, leave the kept file alone.
TEST_F(SettingsFile, TheFirstSaveAfterARefusalKeepsTheRefusedFileBesideIt) {
    const QByteArray garbage(700, '\xA5');
    dir.write("K72.in4.damaged", "older");
    dir.write("K72.in4", garbage);
    mdlIniIoEx::LoadSettings(host, path);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(readAll(path + ".damaged"), "older");  // reading moves nothing
    mdlIniIoEx::SaveSettings(host, path);
    EXPECT_EQ(mdlIniIoEx::DamagedFilePath(path), path + ".damaged");
    EXPECT_EQ(readAll(path + ".damaged"), garbage);
    k72::SettingsRecord written;
    EXPECT_TRUE(k72::decodeSettings(readAll(path), &written).ok());
    mdlIniIoEx::SaveSettings(host, path);
    EXPECT_EQ(readAll(path + ".damaged"), garbage);

    mdlIniIoEx::LoadSettings(host, path);
    mdlIniIoEx::SaveSettings(host, path);
    EXPECT_EQ(readAll(path + ".damaged"), garbage);
    EXPECT_EQ(boxes.shown().size(), 1);
}

// Through a link the file linked to is what the save replaces, so that is the one kept.
TEST_F(SettingsFile, ARefusedFileBehindALinkIsKept) {
    const QString real = dir.write("real.in4", QByteArray(700, '\xA5'));
    ASSERT_TRUE(QFile::link(real, path));
    mdlIniIoEx::LoadSettings(host, path);
    mdlIniIoEx::SaveSettings(host, path);
    EXPECT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(readAll(path + ".damaged"), QByteArray(700, '\xA5'));
    k72::SettingsRecord written;
    EXPECT_TRUE(k72::decodeSettings(readAll(path), &written).ok());
}

// A folder or a pipe where the refused file would be kept is not replaced and
// stops no save: the new file takes the refused one's place, and the message
// says that the refused file could not be kept.
TEST_F(SettingsFile, SomethingNotAFileWhereTheRefusedFileWouldBeKeptStopsNoSave) {
    const QString inTheWay = path + ".damaged";
    const std::function<bool()> makers[] = {
        [&] { return QDir(dir.path()).mkpath("K72.in4.damaged/inside"); },
        [&] { return mkfifo(QFile::encodeName(inTheWay).constData(), 0600) == 0; },
    };
    for (const auto& make : makers) {
        platform::MsgBoxSeam::shown().clear();
        for (int i = 0; i < 2; ++i) boxes.answer(platform::MsgResult::Ok);
        dir.write("K72.in4", QByteArray(700, '\xA5'));
        ASSERT_TRUE(make());
        const QFileInfo before(inTheWay);
        mdlIniIoEx::LoadSettings(host, path);
        mdlIniIoEx::SaveSettings(host, path);
        ASSERT_EQ(boxes.shown().size(), 2);
        EXPECT_TRUE(boxes.shown().back().text.startsWith(QStringLiteral("エラー Code:75\r\n内容:")) &&
                    boxes.shown().back().text.contains(QStringLiteral("残せませんでした")))
            << boxes.shown().back().text.toStdString();
        k72::SettingsRecord written;
        EXPECT_TRUE(k72::decodeSettings(readAll(path), &written).ok());
        const QFileInfo after(inTheWay);
        EXPECT_EQ(after.isDir(), before.isDir());
        EXPECT_FALSE(after.isFile() && !before.isFile());
        // A later save has no refused file to keep and says nothing.
        mdlIniIoEx::SaveSettings(host, path);
        EXPECT_EQ(boxes.shown().size(), 2);
        QDir(inTheWay).removeRecursively();
        QFile::remove(inTheWay);
    }
}

// With nobody there to click (the program ends at a signal) a failing save
// shows no box: its message goes to standard error, and the old file stays.
TEST_F(SettingsFile, AFailingSaveWithNobodyThereWritesItsMessageToStandardError) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("K72.in4"));  // cannot be written over
    platform::setUnattended(true);
    testing::internal::CaptureStderr();
    mdlIniIoEx::SaveSettings(host, path);
    const QString err = QString::fromStdString(testing::internal::GetCapturedStderr());
    platform::setUnattended(false);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(err.contains(QStringLiteral("ミルテカVer4: エラー Code:"))) << err.toStdString();
    EXPECT_TRUE(QFileInfo(path).isDir());
}

// What only the dialog can see (a value its control cannot hold) ends the load
// with its own message, and the file counts as refused.
TEST_F(SettingsFile, ARestoreErrorOfTheOptionsEndsTheLoadWithItsMessage) {
    host.SetOptionInfo = [this](const k72::OptionInfo&) {
        log << "SetOptionInfo";
        return mdlIniIoEx::ApplyError{380, QStringLiteral("プロパティの値が不正です。(Combo4(0))")};
    };
    const QByteArray image = settingsfixture::layoutImage(storedRecord());
    dir.write("K72.in4", image);
    mdlIniIoEx::LoadSettings(host, path);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().front().text,
              QStringLiteral("エラー Code:380\r\n内容:プロパティの値が不正です。(Combo4(0))"));
    EXPECT_EQ(log, QStringList{"SetOptionInfo"});
    mdlIniIoEx::SaveSettings(host, path);
    EXPECT_EQ(readAll(path + ".damaged"), image);
}

// The developer log names the file at every load and, for a refused one, why.
TEST_F(SettingsFile, TheDeveloperLogNamesTheFileAndWhyItWasRefused) {
    static QStringList logged;
    logged.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext& c, const QString& m) {
            if (QByteArray(c.category) == "k72.settings") logged << m;
        });
    QLoggingCategory::setFilterRules(QStringLiteral("k72.settings.debug=true"));
    mdlIniIoEx::LoadSettings(host, path);  // missing: named only
    dir.write("K72.in4", settingsfixture::layoutImage(storedRecord()).left(100));
    mdlIniIoEx::LoadSettings(host, path);
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);
    ASSERT_EQ(logged.size(), 3) << logged.join("\n").toStdString();
    EXPECT_EQ(logged[0], "settings file: " + path);
    EXPECT_EQ(logged[1], logged[0]);
    EXPECT_TRUE(logged[2].contains(path) && logged[2].contains("refused") && logged[2].contains("62"))
        << logged[2].toStdString();
}

TEST_F(SettingsFile, AFolderOrAPipeInPlaceOfTheFileIsReportedWithoutWaiting) {
    QDir(dir.path()).mkdir("K72.in4");
    mdlIniIoEx::LoadSettings(host, path);
    // Opening a pipe for reading normally blocks until someone opens it for writing, which nobody
    // does here. A load that simply opened the path would hang the run.
    const QString fifo = QDir(dir.path()).filePath("pipe.in4");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    mdlIniIoEx::LoadSettings(host, fifo);
    EXPECT_EQ(boxes.shown().size(), 2);
    expectNothingApplied();
}

// Writes may fail past a file size limit, as on a full disk: the old file
// must stay whole and the operator be told once.
TEST_F(SettingsFile, ASaveInterruptedByAFailingWriteKeepsTheOldFile) {
    const QByteArray old = settingsfixture::layoutImage(storedRecord());
    dir.write("K72.in4", old);
    options.FareFolder = QString(300, 'a');

    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Exceeding the size limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored the write fails with an error instead, which is the case to be tested.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered, because an ordinary process may raise that again up to the
    // hard limit but could not undo a lowered hard one.
    small.rlim_cur = 256;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    mdlIniIoEx::SaveSettings(host, path);
    // Limit and handler apply to the whole process, so they are put back before the first check
    // that could leave the test early.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown().front().text.startsWith(QStringLiteral("エラー Code:57\r\n内容:")));
    EXPECT_EQ(readAll(path), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"K72.in4"});  // no leftover
}

// A full disk is named as one (61), whatever language the system's and Qt's texts are in,
// and the old file stays whole.
TEST_F(SettingsFile, ASaveOnAFullDiskSaysSo) {
    testsupport::FullDisk disk;
    if (!disk.ok()) GTEST_SKIP() << "mounting a small file system needs root";
    const QString full = QDir(disk.path()).filePath("K72.in4");
    options.FareFolder = QString(300, 'a');
    mdlIniIoEx::SaveSettings(host, full);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown().front().text.startsWith(QStringLiteral("エラー Code:61\r\n内容:")))
        << boxes.shown().front().text.toStdString();
    EXPECT_EQ(disk.entries(), QStringList());  // no leftover
}

// The system's error number names the error, never the text of it, which Qt translates.
TEST(SettingsFileErrors, TheCodeComesFromTheSystemsErrorNumber) {
    const struct {
        QFileDevice::FileError error;
        int systemError;
        int code;
    } cases[] = {
        {QFileDevice::WriteError, ENOSPC, 61},  {QFileDevice::WriteError, EDQUOT, 61},
        {QFileDevice::RenameError, ENOSPC, 61}, {QFileDevice::WriteError, EIO, 57},
        {QFileDevice::WriteError, EFBIG, 57},   {QFileDevice::WriteError, 0, 57},
        {QFileDevice::OpenError, EACCES, 70},   {QFileDevice::PermissionsError, 0, 70},
        {QFileDevice::OpenError, EROFS, 70},    {QFileDevice::OpenError, ENOENT, 75},
        {QFileDevice::RenameError, EXDEV, 75},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mdlIniIoEx::FileErrorCode(c.error, c.systemError), c.code) << c.error << " " << c.systemError;
}

// A settings file that is a link laid by another user, or a link in a folder anyone may
// write to, is not written through: the configuration folder's file is written instead.
TEST_F(SettingsFile, ALinkAnotherUserMayHaveLaidIsNotWrittenThrough) {
    testsupport::TempDir config;
    testsupport::ScopedEnv home("XDG_CONFIG_HOME", config.path());
    // K72's folder in the user's configuration, whatever the test program is called.
    const QString instead =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/K72/K72.in4");
    const QByteArray victimBytes("another's file");
    const QString victim = dir.write("victim", victimBytes);
    const QDir shared(dir.path() + "/shared");
    ASSERT_TRUE(QDir(dir.path()).mkdir("shared"));
    ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);  // like /tmp
    const QString link = shared.filePath("K72.in4");
    ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(link).constData()), 0);

    EXPECT_EQ(mdlIniIoEx::SettingsFilePath(shared.path(), "K72", config.path()), config.path() + "/K72.in4");
    mdlIniIoEx::SaveSettings(host, link);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(readAll(victim), victimBytes);
    EXPECT_EQ(readAll(instead).size(), k72::encodeSettings(mdlIniIoEx::Record()).size());

    // A link of another user's in a folder of one's own: only root can lay one.
    const QString own = QDir(dir.path()).filePath("K72.in4");
    ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(own).constData()), 0);
    EXPECT_EQ(mdlIniIoEx::SettingsFilePath(dir.path(), "K72", config.path()), own) << "one's own link is followed";
    if (::geteuid() != 0) GTEST_SKIP() << "giving a link to another user needs root";
    ASSERT_EQ(::lchown(QFile::encodeName(own).constData(), 65534, 65534), 0);
    EXPECT_EQ(mdlIniIoEx::SettingsFilePath(dir.path(), "K72", config.path()), config.path() + "/K72.in4");
    QFile::remove(instead);
    mdlIniIoEx::SaveSettings(host, own);
    EXPECT_EQ(readAll(victim), victimBytes);
    EXPECT_TRUE(QFileInfo::exists(instead));
}

// A link to nothing is a missing file: the first start, without a word.
TEST_F(SettingsFile, ALinkToNothingIsAMissingFile) {
    ASSERT_EQ(::symlink("gone", QFile::encodeName(path).constData()), 0);
    mdlIniIoEx::LoadSettings(host, path);
    EXPECT_TRUE(boxes.shown().isEmpty());
    expectNothingApplied();
}

// The temporary files of saves cut short by a kill are removed at the next start, once
// they are old enough to be no save under way.
TEST_F(SettingsFile, StaleSavesAreRemovedAtTheStart) {
    const QString stale = dir.write("K72.in4.aB3xYz", "cut short");
    const QString fresh = dir.write("K72.in4.Qw9Rt2", "being written");
    const QString other = dir.write("K72.in4.damaged", "kept");
    const QString otherName = dir.write("K72.in4x.aB3xYz", "not ours");
    QFile f(stale);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    f.close();
    mdlIniIoEx::LoadSettings(host, path);
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_TRUE(QFileInfo::exists(fresh) && QFileInfo::exists(other) && QFileInfo::exists(otherName));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(SettingsFile, AnUnwritablePlaceIsReportedOnce) {
    // A path that leads through a plain file cannot be opened even by a user whom folder
    // permissions do not stop, so the failure does not depend on the account.
    dir.write("blocker", "x");  // a file where the folder should be
    mdlIniIoEx::SaveSettings(host, QDir(dir.path()).filePath("blocker/K72.in4"));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown().front().text.startsWith(QStringLiteral("エラー Code:")));
}

TEST(SettingsFilePath, TheExecutablesFolderWhenWritableOtherwiseTheConfigurationFolder) {
    testsupport::TempDir exe;
    const QString config = QDir(exe.path()).filePath("config/K72");
    EXPECT_EQ(mdlIniIoEx::SettingsFilePath(exe.path(), "K72", config), QDir(exe.path()).filePath("K72.in4"));
    const QString gone = QDir(exe.path()).filePath("no-such-folder");
    EXPECT_EQ(mdlIniIoEx::SettingsFilePath(gone, "K72", config), config + "/K72.in4");
    // Called without arguments the folder and name depend on where and how the test program was
    // built, so only the ending can be checked.
    EXPECT_TRUE(mdlIniIoEx::SettingsFilePath().endsWith(".in4"));
}

}  // namespace
