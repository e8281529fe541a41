// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings file: read once at the end of start-up, written once at
// shutdown. The module keeps the one in-memory settings record of the run;
// the windows fill it just before writing and take it after reading.
#include <QFileDevice>
#include <QString>
#include <array>
#include <functional>

#include "settings/SettingsRecord.h"

class ChimeiCtl_DX;
class QWidget;
class R_Degit;

namespace mdlIniIoEx {

// An error raised while a window applies its share: the error number and the
// system's description; code 0 when all went well.
struct ApplyError {
    int code = 0;
    QString description;
};

// What the settings are collected from and applied to. The elements are
// handled here; the windows' own shares go through their collect and apply
// steps. A step left unset is skipped; without GetOptionInfo the option share
// keeps what the file held, so a save still writes the options read.
// SetOptionInfo reports a value its controls cannot hold; loading stops there.
struct SettingsHost {
    QWidget* owner = nullptr;          // parent of the error message
    std::array<R_Degit*, 50> cells{};  // Degit(1)..Degit(50)
    std::array<R_Degit*, 2> clock{};   // TimeDegit(0), TimeDegit(1)
    ChimeiCtl_DX* chimei = nullptr;
    std::function<void(k72::OptionInfo&)> GetOptionInfo;
    std::function<ApplyError(const k72::OptionInfo&)> SetOptionInfo;
    std::function<void()> SetProp;
    std::function<void(k72::CtrlDataInfo&)> GetCtrlDataInfo;
    std::function<void(const k72::CtrlDataInfo&)> SetCtrlDataInfo;
    std::function<void(k72::FormInfo&)> GetFormInfo;
    std::function<void(const k72::FormInfo&)> SetFormInfo;
};

// The file: the executable's folder, its base name and ".in4" when that
// folder is writable (a portable install); otherwise, and always for an
// installed copy, the same name in the user's configuration folder, which is
// created when needed. A file beside the executable that is a link another user
// may have laid (see platform::isUntrustedSymlink) is passed over for the
// configuration folder's.
QString SettingsFilePath();
// The rule above for a given executable folder and configuration folder.
QString SettingsFilePath(const QString& exeFolder, const QString& baseName, const QString& configFolder);

// Reads the file and applies it. A missing file (or a link to nothing) is
// silent and changes nothing; the temporary files of saves cut short, older
// than a minute, are removed first; a file that cannot be read or is damaged is refused as a whole
// with one message and changes nothing. An error that only applying shows
// (SetOptionInfo) is reported the same way and ends the load there.
void LoadSettings(const SettingsHost& host, const QString& path);
// Collects the settings and writes the file; a path that has become a link
// another user may have laid is not written through, the configuration
// folder's file is written instead. The new file replaces the old
// one only when it is complete; on an error the old file stays and a
// message is shown. A file that LoadSettings refused is first kept beside
// it under DamagedFilePath (replacing an older one); where a folder or another
// thing that is no file stands there, the save goes on over the refused file
// and a message says it was not kept; if it cannot be kept for another
// reason, the save is given up with a message and the refused file stays.
void SaveSettings(const SettingsHost& host, const QString& path);

// Where a refused settings file is kept: its name with ".damaged" added.
QString DamagedFilePath(const QString& path);

// The error number shown for a failed open, read, write or commit: from the system's error
// number where there is one (a full disk is 61 whatever the language of Qt's texts), else
// from Qt's kind of error.
int FileErrorCode(QFileDevice::FileError error, int systemError);

// The record of the run. Its custom colours are the colour picker's table.
k72::SettingsRecord& Record();

// Error numbers shown in the message.
enum ErrorCode : int {
    kDeviceIo = 57,  // a read or write failed
    kDiskFull = 61,
    kBadFileName = 52,
    kFileNotFound = 53,
    kPastEndOfFile = 62,  // the file ends before the record does
    kPermissionDenied = 70,
    kPathAccess = 75,     // the file could not be opened or replaced
    kInvalidValue = 380,  // a list index, check-box, option or text length out of range
};

// "エラー Code:" n CR LF "内容:" description.
QString ErrorText(int code, const QString& description);

}  // namespace mdlIniIoEx
