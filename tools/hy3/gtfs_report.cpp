// SPDX-License-Identifier: GPL-3.0-or-later
#include "gtfs_report.h"

#include <QStringList>

#include "output.h"

namespace hy3::gtfs {

using output::print;
using output::text;

namespace {

// There is no default case, so a compiler can point out a Kind added without a name here.
QString kindName(Kind kind) {
    switch (kind) {
        case Kind::IdTwice:
            return text("identifiers given twice", "二度ある識別子");
        case Kind::Unknown:
            return text("references to records that are not there", "ない記録への参照");
        case Kind::BadValue:
            return text("values not understood", "読めない値");
        case Kind::SequenceTwice:
            return text("trips with one stop_sequence twice", "stop_sequence が重なる便");
        case Kind::NoFare:
            return text("zone pairs without a fare rule", "運賃規則のない区域の組");
        case Kind::Clash:
            return text("clashing fare rules", "食い違う運賃規則");
        case Kind::FareTwice:
            return text("fare_ids given twice", "二度ある fare_id");
        case Kind::MissingFare:
            return text("rules naming a missing fare_id", "ない fare_id を指す規則");
        case Kind::EmptyName:
            return text("stops without a name", "名前のない停留所");
        case Kind::NameChanged:
            return text("names written otherwise", "書き換えた名前");
        case Kind::NoTrips:
            return text("routes without trips", "便のない路線");
        case Kind::NotWritten:
            return text("patterns not written", "書かなかったパターン");
        case Kind::FareTooWide:
            return text("fares a fare cell cannot show whole", "運賃のコマに正しく出ない運賃");
        // Count serves as the bound of the loop in finish, not as a kind of warning, and shares
        // the general wording.
        case Kind::Other:
        case Kind::Count:
            break;
    }
    return text("other warnings", "その他の警告");
}

}  // namespace

// The named warnings, then how many there were of each kind, then the refusal if any.
int finish(const Report& report, int done) {
    // Everything here goes to standard error, so a listing on standard output stays free of it.
    for (const QString& w : report.warnings)
        print(stderr, text("hy3: warning: %1\n", "hy3: 警告: %1\n").arg(output::escapeControls(w)));
    if (report.anyWarning()) {
        QStringList counts;
        // Kind values serve as indexes into total and named, so they must run from 0 without gaps
        // up to Count.
        for (int k = 0; k < int(Kind::Count); ++k) {
            if (report.total[k] == 0) continue;
            // Twelve warnings all named give "stops without a name: 12"; with only five of them
            // named, " (5 named above)" follows.
            counts << (report.named[k] == report.total[k]
                           ? text("%1: %2", "%1 %2 件").arg(kindName(Kind(k))).arg(report.total[k])
                           : text("%1: %2 (%3 named above)", "%1 %2 件 (上に %3 件)")
                                 .arg(kindName(Kind(k)))
                                 .arg(report.total[k])
                                 .arg(report.named[k]));
        }
        print(stderr, text("hy3: warnings: %1\n", "hy3: 警告の数: %1\n").arg(counts.join(text("; ", "、"))));
    }
    // A refusal outranks both warnings and done, and its line comes last, where it is easiest to
    // see.
    if (report.failed()) {
        print(stderr, QStringLiteral("hy3: %1\n").arg(output::escapeControls(report.error)));
        return kRefused;
    }
    // Any warning replaces done with 1, so the caller's value comes back only from a run without
    // warnings or refusal.
    return report.anyWarning() ? 1 : done;
}

}  // namespace hy3::gtfs
