// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The resource library's half with windows: its modal dialogs and pickers, and
// the ticket plug-in's remarks, company list and drawn ticket. Texts cross
// this boundary as code page 932 byte strings; file paths stay the system's
// text.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

#include "platform/QRB4Res.h"

class QComboBox;
class QPaintDevice;
class QPlainTextEdit;
class QWidget;

namespace QRB4Res {

// Modal digit settings dialog (dlg100.cpp). Edits ZeroMode, Shift and FillZero
// of a digit element with Keta positions; returns 1 when confirmed, 0 when
// cancelled. On Cancel the three values stay as passed in.
int32_t Call_dlg100(QWidget* owner, int16_t keta, int16_t& zeroMode, int16_t& shift, int16_t& fillZero);

// Modal dialog showing a multi-line text (dlg110.cpp). The result is not used.
int32_t Call_dlg110(QWidget* owner, int32_t kind, const QByteArray& text);

// Ticket plug-ins (seiriken.cpp). Each call reads the plug-in at pluginPath
// afresh; a path that names no valid plug-in changes nothing.
//
// Shows the plug-in's remarks in box, replacing its text.
void QR4_SetPlgComment(const QString& pluginPath, QPlainTextEdit* box);
// Appends the plug-in's company names to list, in the plug-in's order; the
// chosen entry stays as it was (none in a list that was empty).
void QR4_SetCorpAddList(const QString& pluginPath, QComboBox* list);
// Draws the ticket for one stop into device. The other texts are CP932 byte strings;
// companyIndex is the chosen entry of the company list, -1 for none. Returns
// non-zero when a ticket was drawn.
int32_t QR4_DrawSeiriken(const QString& pluginPath, QPaintDevice* device, const QByteArray& stopName,
                         const QByteArray& dateText, const QByteArray& timeText, int32_t routeNo, int16_t ticketNo,
                         int16_t rowNo, int16_t companyIndex);

}  // namespace QRB4Res

// --- Pickers (pickers.cpp) ---------------------------------------------------
// Each is modal, owned by the given window, and blocks until closed. Paths come
// back as the system's text: file names on this platform need not fit CP932.
// While answers are queued in PickerSeam (pickers.h) no window is shown.
namespace QRB4Res {

// The date record of Call_dlg111: year, month, day of week, day, hour, minute,
// second, millisecond.
struct Dlg111Date {
    int16_t Year = 0;
    int16_t Month = 0;
    int16_t DayOfWeek = 0;
    int16_t Day = 0;
    int16_t Hour = 0;
    int16_t Minute = 0;
    int16_t Second = 0;
    int16_t Milliseconds = 0;
};

// Modal date picker; starts at the record's date, today when it is zeroed or
// invalid. Returns non-zero when a date was chosen; then year, month, day of
// week (0 Sunday) and day hold it and the time fields are 0. On cancel the
// record stays as passed in.
int32_t Call_dlg111(QWidget* owner, Dlg111Date& date);

// File picker. filter: CP932 label, NUL, pattern, NUL per type, one more NUL
// at the end; a pattern may list several masks separated by ";". Returns the
// chosen existing file, empty when cancelled.
QString Qr3FileDlg(QWidget* owner, int32_t flags, const QByteArray& filter, const QString& initialName,
                   const QString& title);

// Folder picker. Returns the chosen folder, empty when cancelled.
QString Qr3FolderDlg(QWidget* owner, const QString& title);

// Seventeen custom colours, 0x00BBGGRR.
using CustomColorTable = std::array<uint32_t, 17>;

// Colour picker starting at color. Returns non-zero when a colour was chosen;
// it then stands in color. Qt's picker holds sixteen custom colours: entries 0
// to 15 of the table are shown there and take back what the operator made of
// them, chosen or cancelled; entry 16 is kept untouched.
int32_t Qr3ChooseColor(QWidget* owner, uint32_t& color, CustomColorTable& customColors);

}  // namespace QRB4Res
