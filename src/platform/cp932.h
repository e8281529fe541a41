// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Conversion between the program's text and code page 932 (Shift-JIS as Windows writes it),
// the encoding of every data file and of the byte-string functions.
#include <QByteArray>
#include <QString>

namespace platform {

// Encodes to CP932. A character with no CP932 form becomes "?" (one byte).
// Look-alikes that Windows users' files hold are mapped as Windows maps them
// (U+301C WAVE DASH -> 0x8160, U+2212 MINUS SIGN -> 0x817C, ...).
QByteArray toCp932(const QString& text);

// Encodes to CP932 and reports whether every character had a CP932 form.
QByteArray toCp932(const QString& text, bool* ok);

// Decodes CP932. Each byte that does not start a valid character, and an
// incomplete double-byte character at the end, decodes to U+FFFD.
QString fromCp932(const QByteArray& bytes);

// True when b is the lead byte of a CP932 double-byte character.
bool isCp932LeadByte(unsigned char b);

}  // namespace platform
