// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tool's conversions between route makers' CSV and the binary .hy3 form. Each
// returns the exit status: 0 done, 1 refused (the reason on standard error).
#include <QList>
#include <QString>

#include <optional>

#include "encoding.h"
#include "operation/DataIo.h"
#include "operation/Hy3Format.h"

class QIODevice;

namespace hy3::convert {

// The most stops a route holds: the fare table's rows.
constexpr int kMaxRows = DataIo::kRowCount;

// The longest a CSV row of the fare data can be: the name in its longest form (every
// byte as "⟨HH⟩", eight bytes of UTF-8, in quotes), then the ticket number and the data
// columns, each a comma and a number with room for padding, and the line break.
constexpr qint64 kMaxNumberFieldBytes = 32;
constexpr qint64 kMaxRowBytes =
    2 + 8 * qint64(hy3::kMaxNameBytes) + (1 + hy3::kDataColumns) * (1 + kMaxNumberFieldBytes) + 2;
// The longest a CSV of the fare data can be: one row more than a route holds.
constexpr qint64 kMaxTextBytes = (kMaxRows + 1) * kMaxRowBytes;

// "cannot read FILE: REASON" in the user's language.
QString cannotRead(const QString& file, const QString& reason);

// The records of a CSV read from device; in names it in messages. False with the
// reason in *error (the line and column) when the text is no fare data of K72. A
// number may be written in full-width digits ("１５０", "－１").
bool readCsv(QIODevice& device, const QString& in, QList<hy3::Record>* records, QString* error,
             encoding::Encoding encoding = encoding::Encoding::Utf8);

// Reads the CSV in, in UTF-8 or code page 932 (valid UTF-8 is UTF-8, anything else code
// page 932, unless forced), and writes the .hy3 file out, replacing it only when complete.
int pack(const QString& in, const QString& out, std::optional<encoding::Encoding> forced = std::nullopt);
// Writes the .hy3 file in as CSV on standard output; `pack` makes the same bytes of it.
int dump(const QString& in);

}  // namespace hy3::convert
