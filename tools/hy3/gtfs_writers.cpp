// SPDX-License-Identifier: GPL-3.0-or-later
#include "gtfs_writers.h"

#include <QSet>

#include "announce/SpeechText.h"
#include "tape_file.h"

namespace hy3::gtfs {
namespace {

// Builds two files that go with a route: the announcements, from its stop names alone, and the
// reading table, from new readings merged into the text of an existing one. tapeFile lists the
// announcements in spoken order and leaves the encoding, and any refusal, to tape::encode.
// readingsFile filters the new entries, copies the old lines they do not replace, then appends the
// new ones within the reader's bounds.
bool hasControl(const QString& s) {
    for (QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return true;
    return false;
}

}  // namespace

std::variant<QByteArray, tape::Refusal> tapeFile(const QStringList& stops) {
    mdlR_Tape::TapeTable entries;
    const auto add = [&](const QString& text, int16_t stepMark, int16_t soundFlag) {
        entries.append({text, stepMark, soundFlag});
    };
    // -1 for no stops, which adds no entries; 0 for a single stop, which gives the greeting alone.
    const qsizetype last = stops.size() - 1;
    if (last >= 0)
        add(QStringLiteral("毎度ご乗車ありがとうございます。このバスは、%1行きです。").arg(stops[last]), 0, 1);
    for (qsizetype i = 1; i <= last; ++i) {
        // The requests depend on the length of the route. Four stops A to D give: greeting, B,
        // button request, C, fare notice, request to stay seated, D. With two stops only the
        // greeting and the terminal remain.
        if (i == last && last > 1) add(QStringLiteral("バスが完全に止まってから、席をお立ちください。"), 0, 0);
        add(i == last ? QStringLiteral("次は、終点、%1です。").arg(stops[i])
                      : QStringLiteral("次は、%1です。").arg(stops[i]),
            1, 2);
        if (i == 1 && last > 1) add(QStringLiteral("お降りの方は、お近くのボタンでお知らせください。"), 0, 0);
        if (i == 2 && last > 2)
            add(QStringLiteral("運賃は、整理券番号の下に表示されます。両替は、バスが止まってからお願いします。"), 0, 3);
    }
    return tape::encode(entries);
}

QByteArray readingsFile(const QList<QPair<QString, QString>>& readings, const QString& from, const QByteArray& existing,
                        int* leftOut) {
    using announce::ReadingTable;
    const QString comment = QStringLiteral("# ") + QString(from).replace(u'\n', u' ').replace(u'\r', u' ');
    QStringList entries;
    QSet<QString> names;
    for (const auto& [name, reading] : readings) {
        // The reader splits at the first tab (or comma), trims blanks and skips '#' lines.
        if (name.isEmpty() || name.startsWith(u'#') || name.contains(u'\t') || hasControl(name) ||
            hasControl(reading) || name.trimmed() != name || name.size() > ReadingTable::kMaxPhraseLength ||
            reading.trimmed().size() > ReadingTable::kMaxReadingLength)
            continue;
        entries << name + u'\t' + reading.trimmed();
        // Only accepted names are noted, so a new reading that was passed over does not remove the
        // old line for its name.
        names.insert(name);
    }
    QString out;
    int kept = 0;  // entries of the file so far
    for (QString line : QString::fromUtf8(existing).split(u'\n')) {
        if (line.endsWith(u'\r')) line.chop(1);
        const QString t = line.trimmed();
        // Dropping the earlier copy of this comment keeps it from piling up on repeated runs; it
        // is added again just above the new entries.
        if (t.isEmpty() || t == comment) continue;
        if (!t.startsWith(u'#')) {
            qsizetype sep = t.indexOf(u'\t');
            if (sep < 0) sep = t.indexOf(u',');
            if (sep > 0 && names.contains(t.left(sep).trimmed())) continue;
        }
        if (!t.startsWith(u'#')) ++kept;
        out += line + u'\n';
    }
    out += comment + u'\n';
    // No more than K72 reads of the file.
    QByteArray bytes = out.toUtf8();
    int left = 0;
    for (const QString& e : entries) {
        const QByteArray line = e.toUtf8() + '\n';
        // Old lines count towards both bounds but are never dropped for them. The loop goes on
        // after an entry that does not fit, since a shorter one may still do so.
        if (kept >= ReadingTable::kMaxEntries || bytes.size() + line.size() > ReadingTable::kMaxTableBytes) {
            ++left;
            continue;
        }
        bytes += line;
        ++kept;
    }
    if (leftOut) *leftOut = left;
    return bytes;
}

}  // namespace hy3::gtfs
