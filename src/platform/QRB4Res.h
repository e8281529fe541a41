#pragma once
// Our own stand-in for the maker's resource library: dialogs, ticket plug-in
// access and the byte-string functions. Texts cross this boundary as code
// page 932 byte strings, as the library's callers expect.
#include <QByteArray>
#include <QString>
#include <cstdint>

class QWidget;
class QPaintDevice;

namespace QRB4Res {

// Modal digit settings dialog (dlg100.cpp). Edits ZeroMode, Shift and FillZero
// of a digit element with Keta positions; returns 1 when confirmed, 0 when
// cancelled. On Cancel the three values stay as passed in.
int32_t Call_dlg100(QWidget* owner, int16_t keta, int16_t& zeroMode, int16_t& shift, int16_t& fillZero);

// Modal dialog showing a multi-line text (dlg110.cpp). The result is not used.
int32_t Call_dlg110(QWidget* owner, int32_t kind, const QByteArray& text);

// The operating system's name (osinfo.cpp).
QString GetOsInfo();

// Length in bytes of the CP932 form of text (bytestr.cpp).
int32_t LenB_ASCII(const QString& text);

// count bytes of the CP932 form of text from the 1-based byte position, turned
// back into text; fewer bytes at the end of the text, none beyond it (bytestr.cpp).
QString MidB_ASCII(const QString& text, int32_t position, int32_t count);
// The same on bytes, for callers that already hold the CP932 form.
QByteArray MidB_ASCII(const QByteArray& bytes, int32_t position, int32_t count);

// Draws a ticket with the plug-in at pluginPath into device (seiriken.cpp).
// All texts are CP932 byte strings. Returns non-zero when a ticket was drawn.
int32_t QR4_DrawSeiriken(const QByteArray& pluginPath, QPaintDevice* device, const QByteArray& stopName,
                         const QByteArray& dateText, const QByteArray& timeText, int32_t routeNo,
                         int16_t ticketNo, int16_t rowNo, int16_t companyIndex);

}  // namespace QRB4Res
