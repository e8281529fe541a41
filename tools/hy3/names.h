// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A stop name's stored bytes as CSV text and back, byte for byte. Every code page 932
// character whose bytes come back from its text unchanged is written as itself (line
// breaks and control characters too); every other byte is written as "⟨HH⟩", its value
// in two hex digits between U+27E8 and U+27E9, neither of which has a code page 932
// form: a byte that is no character, half a character, or one form of a character that
// has several (0xED40 and 0xFA5C are both U+7E8A; text turns back into 0xFA5C).
#include <QByteArray>
#include <QString>

namespace hy3::names {

// The text of stored name bytes; *escaped, when given, counts the bytes written as "⟨HH⟩".
QString toText(const QByteArray& cp932, int* escaped = nullptr);

// The bytes of a name's text. False when a character has no code page 932 form (a "⟨"
// that starts no "⟨HH⟩" among them): *bad is then that character.
bool fromText(const QString& text, QByteArray* cp932, QString* bad);

}  // namespace hy3::names
