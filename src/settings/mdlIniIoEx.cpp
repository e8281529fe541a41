// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/mdlIniIoEx.h"

#include <unistd.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

#include "elements/ChimeiCtl_DX.h"
#include "elements/R_Degit.h"
#include "platform/appinfo.h"
#include "platform/devlog.h"
#include "platform/msgbox.h"
#include "platform/safeopen.h"

using degit::DegitValue;

namespace mdlIniIoEx {
namespace {

using k72::SettingsRecord;

QString description(int code) {
    switch (code) {
        case kDeviceIo:
            return QStringLiteral("デバイス I/O エラーです。");
        case kDiskFull:
            return QStringLiteral("ディスクの空き容量が不足しています。");
        case kPastEndOfFile:
            return QStringLiteral("ファイルの終わりを越えて読み込もうとしました。");
        case kPermissionDenied:
            return QStringLiteral("書き込みできません。");
        case kPathAccess:
            return QStringLiteral("パス名またはファイル名のアクセス エラーです。");
        case kInvalidValue:
            return QStringLiteral("プロパティの値が不正です。");
        default:
            return QStringLiteral("アプリケーション定義またはオブジェクト定義のエラーです。");
    }
}

QString describe(int code, const QString& detail) {
    QString text = description(code);
    if (!detail.isEmpty()) text += QStringLiteral(" (%1)").arg(detail);
    return text;
}

void report(const SettingsHost& host, int code, const QString& detail = QString()) {
    const QString text = ErrorText(code, describe(code, detail));
    qCDebug(platform::logSettings).noquote()
        << "settings file:" << QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    platform::msgBox(host.owner, text, platform::MsgKind::Ok);
}

// The temporary files of saves that never ended (the program was killed while saving):
// the file's name and six characters. Those older than a minute are no save under way.
void removeStaleSaves(const QString& path) {
    const QFileInfo file(path);
    const QDir folder = file.absoluteDir();
    const QString prefix = file.fileName() + u'.';
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-60);
    for (const QFileInfo& f : folder.entryInfoList({prefix + QStringLiteral("??????")}, QDir::Files | QDir::Hidden)) {
        if (f.isSymLink() || f.ownerId() != ::geteuid() || f.lastModified().toUTC() > before) continue;
        if (QFile::remove(f.absoluteFilePath()))
            qCDebug(platform::logSettings).noquote() << "stale save removed:" << f.absoluteFilePath();
    }
}

// The file that the load of this run refused, which the first save keeps
// before it writes over it; empty when none was.
QString& refusedFile() {
    static QString path;
    return path;
}

// Refuses the settings file at path: one message, noted for the save.
void refuse(const SettingsHost& host, const QString& path, int code, const QString& text) {
    refusedFile() = path;
    qCDebug(platform::logSettings).noquote() << "settings file" << path << "refused: code" << code << text;
    platform::msgBox(host.owner, ErrorText(code, text), platform::MsgKind::Ok);
}

void applyDigitColors(R_Degit* d, const k72::OptionInfo& o) {
    d->setBackColor(o.DegitBackColor);
    d->setBaseForeColor(o.DegitBaseColor);
    d->setDegitForeColor(o.DegitLitColor);
}

// Applies a record that was read whole and found sound. Stops at an error of
// SetOptionInfo, with what came before it applied.
ApplyError apply(const SettingsHost& host, const SettingsRecord& r) {
    const k72::OptionInfo& o = r.option;
    for (int k = 0; k < k72::kDegitInfoCount; ++k) {
        R_Degit* d = host.cells[k];
        if (!d) continue;
        d->setZeroMode(r.degit[k].ZeroMode);
        d->setShift(r.degit[k].Shift);
        d->setFillZero(r.degit[k].FillZero);
        applyDigitColors(d, o);
        d->setValue(DegitValue::text(QStringLiteral(" ")));
    }
    for (R_Degit* d : host.clock)
        if (d) applyDigitColors(d, o);
    if (ChimeiCtl_DX* c = host.chimei) {
        c->setBackColor(o.ChimeiBackColor);
        c->setForeColor(o.ChimeiForeColor);
        c->setTsugiwaMode(o.TsugiwaMode);
        c->setTsugiwaColor(o.TsugiwaColor);
        c->setTsugiwaBold(o.TsugiwaBold != 0);
        c->setTsugiwaFontMode(o.TsugiwaFontMode);
    }
    if (host.SetOptionInfo)
        if (ApplyError e = host.SetOptionInfo(o); e.code != 0) return e;
    if (host.SetCtrlDataInfo) host.SetCtrlDataInfo(r.ctrlData);
    if (host.SetFormInfo) host.SetFormInfo(r.form);
    if (host.SetProp) host.SetProp();
    return {};
}

// Moves the refused file at path aside to its DamagedFilePath, replacing an
// older one, just before the new file takes its place; where it was goes to
// movedFrom (left empty when there was nothing to keep). A folder or another
// thing that is no file in the way is not replaced: the refused file is then
// not kept, notKept says so, and the save goes on. False, with the message
// shown, when the file cannot be moved for another reason.
bool keepRefusedFile(const SettingsHost& host, const QString& path, QString* movedFrom, bool* notKept) {
    // The file itself, where path is a link to it: that is what the save replaces.
    const QString target = QFileInfo(path).canonicalFilePath();
    if (target.isEmpty() || QFileInfo(target).isDir()) return true;  // nothing there to keep
    const QString kept = DamagedFilePath(path);
    const QFileInfo inTheWay(kept);
    if (!inTheWay.isSymLink() && inTheWay.exists() && !inTheWay.isFile()) {
        qCDebug(platform::logSettings).noquote()
            << "refused settings file" << target << "not kept:" << kept << "is no file; it is written over";
        *notKept = true;
        return true;
    }
    if (std::rename(QFile::encodeName(target).constData(), QFile::encodeName(kept).constData()) != 0) {
        const int error = errno;
        qCDebug(platform::logSettings).noquote()
            << "refused settings file" << target << "not kept as" << kept << ":" << std::strerror(error);
        report(host, error == EACCES || error == EPERM ? kPermissionDenied : kPathAccess,
               QString::fromLocal8Bit(std::strerror(error)));
        return false;
    }
    qCDebug(platform::logSettings).noquote() << "refused settings file" << target << "kept as" << kept;
    *movedFrom = target;
    return true;
}

}  // namespace

SettingsRecord& Record() {
    static SettingsRecord record;
    return record;
}

QString ErrorText(int code, const QString& description) {
    return QStringLiteral("エラー Code:%1\r\n内容:%2").arg(code).arg(description);
}

QString SettingsFilePath(const QString& exeFolder, const QString& baseName, const QString& configFolder) {
    const QString name = baseName + QStringLiteral(".in4");
    const QFileInfo folder(exeFolder);
    if (folder.isDir() && folder.isWritable()) {
        const QString beside = QDir(exeFolder).filePath(name);
        if (!platform::isUntrustedSymlink(beside)) return beside;
        qCDebug(platform::logSettings).noquote()
            << "settings file" << beside << "is a link another user may have laid; the configuration folder's is used";
    }
    return QDir(configFolder).filePath(name);
}

QString DamagedFilePath(const QString& path) { return path + QStringLiteral(".damaged"); }

int FileErrorCode(QFileDevice::FileError error, int systemError) {
    // By the system's error number: the error's text is translated, the number is not.
    switch (systemError) {
        case ENOSPC:
        case EDQUOT:
            return kDiskFull;
        case EACCES:
        case EPERM:
        case EROFS:
            return kPermissionDenied;
        default:
            break;
    }
    switch (error) {
        case QFileDevice::PermissionsError:
            return kPermissionDenied;
        case QFileDevice::OpenError:
        case QFileDevice::RenameError:
        case QFileDevice::CopyError:
            return kPathAccess;
        default:
            return kDeviceIo;
    }
}

QString SettingsFilePath() {
    // An installed copy keeps its settings per user, also where it may write
    // its own folder (run as root).
    const QString exe =
        platform::installedDataFolder(platform::exeFolder()).isEmpty() ? platform::exeFolder() : QString();
    return SettingsFilePath(exe, platform::exeBaseName(), platform::configFolder());
}

void LoadSettings(const SettingsHost& host, const QString& path) {
    qCDebug(platform::logSettings).noquote() << "settings file:" << path;
    refusedFile().clear();
    auto refused = [&](int code, const QString& detail = QString()) {
        refuse(host, path, code, describe(code, detail));
    };
    // A missing file or a name that cannot be one is the first start: silent.
    if (path.isEmpty() || path.contains(QChar(0))) return;
    removeStaleSaves(path);
    // A missing file, and a link to nothing, is the first start.
    if (!QFileInfo::exists(path)) return;
    // A folder, a pipe or a device in its place is not a settings file (and a pipe would
    // block the start): the type is taken from the file opened without blocking.
    QFile file;
    QString error;
    errno = 0;
    if (!platform::openRegularFile(path, &file, &error)) {
        const int openErrno = errno;
        if (!QFileInfo::exists(path)) return;
        return refused(openErrno ? FileErrorCode(QFileDevice::OpenError, openErrno) : kPathAccess, error);
    }
    // Bytes past the longest possible record carry no settings and are not read.
    const QByteArray bytes = file.read(k72::kMaxSettingsBytes);
    if (file.error() != QFileDevice::NoError) return refused(kDeviceIo, file.errorString());
    file.close();

    SettingsRecord read;
    const k72::SettingsDecodeResult result = k72::decodeSettings(bytes, &read);
    if (!result.ok()) {
        const int code = result.error == k72::SettingsDecodeError::EndOfData ? kPastEndOfFile : kInvalidValue;
        return refused(code, result.field);
    }
    Record() = read;
    try {
        const ApplyError e = apply(host, Record());
        if (e.code != 0) refuse(host, path, e.code, e.description);
    } catch (const std::exception& e) {
        refused(kInvalidValue, QString::fromLocal8Bit(e.what()));
    }
}

void SaveSettings(const SettingsHost& host, const QString& givenPath) {
    SettingsRecord& r = Record();
    r.DegitCount = k72::kDegitInfoCount;
    for (int k = 0; k < k72::kDegitInfoCount; ++k) {
        R_Degit* d = host.cells[k];
        if (!d) continue;
        r.degit[k].ZeroMode = d->ZeroMode();
        r.degit[k].Shift = d->Shift();
        r.degit[k].FillZero = d->FillZero();
    }
    if (host.GetOptionInfo) host.GetOptionInfo(r.option);
    if (host.GetCtrlDataInfo) host.GetCtrlDataInfo(r.ctrlData);
    if (host.GetFormInfo) host.GetFormInfo(r.form);

    const QByteArray bytes = k72::encodeSettings(r);
    if (givenPath.isEmpty() || givenPath.contains(QChar(0))) return report(host, kBadFileName);
    // A link laid since the start by another user, or in a folder anyone may write to, is
    // not followed: the configuration folder's file is written instead (and a link there is
    // replaced by the file, not followed).
    QString path = givenPath;
    if (platform::isUntrustedSymlink(path)) {
        path = QDir(platform::configFolder()).filePath(QFileInfo(givenPath).fileName());
        qCDebug(platform::logSettings).noquote()
            << "settings file" << givenPath << "is a link another user may have laid; writing" << path;
        if (QFileInfo(path).absoluteFilePath() == QFileInfo(givenPath).absoluteFilePath() ||
            platform::isUntrustedSymlink(path))
            QFile::remove(path);
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The new file is written beside the old one and takes its place only
    // when complete: a failed write, a full disk or a crash keeps the old file.
    // Unbuffered: a write the system stops part way (a full disk, a size
    // limit) shows as a short count here, where a buffered flush lets it pass.
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const int openErrno = errno;
        return report(host, FileErrorCode(file.error(), openErrno), file.errorString());
    }
    errno = 0;
    const qint64 written = file.write(bytes);
    const int writeErrno = errno;
    if (written != bytes.size() || file.size() != bytes.size()) {
        // Qt keeps quiet about the error that stopped a partial write; errno has it.
        const bool partial = file.error() == QFileDevice::NoError;
        const int code = FileErrorCode(file.error(), writeErrno);
        const QString detail =
            partial ? (writeErrno ? QString::fromLocal8Bit(std::strerror(writeErrno)) : QString()) : file.errorString();
        file.cancelWriting();
        return report(host, code, detail);
    }
    const bool keep = !refusedFile().isEmpty() && refusedFile() == path;
    QString movedFrom;
    bool notKept = false;
    if (keep && !keepRefusedFile(host, path, &movedFrom, &notKept)) return file.cancelWriting();
    errno = 0;
    if (!file.commit()) {
        const int commitErrno = errno;
        // The refused file goes back in its place: the old file stays, as with any failed save.
        if (!movedFrom.isEmpty())
            std::rename(QFile::encodeName(DamagedFilePath(path)).constData(), QFile::encodeName(movedFrom).constData());
        return report(host, FileErrorCode(file.error(), commitErrno), file.errorString());
    }
    if (keep) refusedFile().clear();
    if (notKept)
        report(host, kPathAccess,
               QStringLiteral(
                   "%1 がファイルではないため、読み込めなかった設定ファイルを残せませんでした。設定は保存しました。")
                   .arg(QDir::toNativeSeparators(DamagedFilePath(path))));
}

}  // namespace mdlIniIoEx
