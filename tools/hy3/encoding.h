// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two encodings route makers' text comes in: UTF-8 from editors, code page 932
// (Shift-JIS as Windows writes it) from Japanese spreadsheets.
#include <optional>

#include <QByteArray>
#include <QString>

namespace hy3::encoding {

enum class Encoding { Utf8, Cp932 };

// "utf-8" and "cp932" (also "utf8", "shift_jis", "sjis"), in any letter case.
std::optional<Encoding> fromName(const QString& name);

// UTF-8 when the bytes are valid UTF-8, else code page 932. When cut, the bytes are
// the start of a longer text, and a character cut off at their end does not count.
Encoding detect(const QByteArray& bytes, bool cut = false);

}  // namespace hy3::encoding
