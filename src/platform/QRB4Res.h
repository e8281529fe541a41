// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Our own stand-in for the maker's resource library, its half without windows:
// the byte-string functions, the operating system's name and the ticket
// plug-in's information. The dialogs, pickers and the plug-in's drawing are
// QRB4ResWidgets.h's. Texts cross this boundary as code page 932 byte strings,
// as the library's callers expect; file paths stay the system's text, since
// file names on this platform need not fit code page 932.
#include <QByteArray>
#include <QString>
#include <cstdint>

#include "platform/PlgInfo.h"

namespace QRB4Res {

// The operating system's name (osinfo.cpp).
QString GetOsInfo();

// Length in bytes of the CP932 form of text (bytestr.cpp).
int32_t LenB_ASCII(const QString& text);

// count bytes of the CP932 form of text from the 1-based byte position, turned
// back into text; fewer bytes at the end of the text, none beyond it (bytestr.cpp).
QString MidB_ASCII(const QString& text, int32_t position, int32_t count);
// The same on bytes, for callers that already hold the CP932 form.
QByteArray MidB_ASCII(const QByteArray& bytes, int32_t position, int32_t count);

// Ticket plug-ins (the file format is TicketPlugin.h's). Each call reads the
// plug-in at pluginPath afresh. Fills info with the plug-in's information and
// returns 1; returns 0 and leaves info as it was when the file is not a valid
// plug-in (plugininfo.cpp).
int32_t QR4_GetPlgInfo(const QString& pluginPath, PlgInfo& info);

}  // namespace QRB4Res
