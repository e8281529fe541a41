#include "convert.h"

#include <QFile>
#include <QRegularExpression>

#include "csv.h"
#include "names.h"
#include "outfiles.h"
#include "output.h"
#include "platform/safeopen.h"
#include "route.h"

namespace convert {
namespace {

using output::excerpt;
using output::fail;

QString where(const QString& file, const csv::Field& f) {
    return QStringLiteral("%1 line %2, column %3").arg(file).arg(f.line).arg(f.column);
}

// A 16-bit signed number; an empty field is 0.
bool toNumber(const QString& file, const csv::Field& f, const char* what, qint16* out, QString* error) {
    const QString t = f.text.trimmed();
    if (t.isEmpty()) {
        *out = 0;
        return true;
    }
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    if (!integer.match(t).hasMatch()) {
        *error = QStringLiteral("%1: %2 \"%3\" is not a whole number").arg(where(file, f), what, excerpt(t));
        return false;
    }
    bool ok = false;
    const long long v = t.toLongLong(&ok);
    if (!ok || v < -32768 || v > 32767) {
        *error = QStringLiteral("%1: %2 %3 is outside -32768..32767").arg(where(file, f), what, excerpt(t));
        return false;
    }
    *out = static_cast<qint16>(v);
    return true;
}

bool toName(const QString& file, const csv::Field& f, QByteArray* out, QString* error) {
    QString bad;
    if (!names::fromText(f.text, out, &bad)) {
        *error = QStringLiteral("%1: the stop name \"%2\" holds \"%3\" (U+%4), which has no CP932 (Shift-JIS) form")
                     .arg(where(file, f), excerpt(f.text), bad)
                     .arg(QStringLiteral("%1").arg(bad.toUcs4().value(0), 4, 16, QChar(u'0')).toUpper());
        return false;
    }
    if (out->size() > hy3::kMaxNameBytes) {
        *error = QStringLiteral("%1: the stop name is %2 bytes long in CP932, more than %3")
                     .arg(where(file, f))
                     .arg(out->size())
                     .arg(hy3::kMaxNameBytes);
        return false;
    }
    return true;
}

}  // namespace

bool readCsv(QIODevice& device, const QString& in, QList<hy3::Record>* records, QString* error) {
    // Reads no further than the row after the last one a route may hold.
    csv::Reader reader(device, kMaxRowBytes, (kMaxRows + 1) * kMaxRowBytes);
    records->clear();
    csv::Row row;
    while (reader.next(&row)) {
        if (records->size() == kMaxRows) {
            *error = QStringLiteral("%1 line %2: more than %3 rows (stops)").arg(in).arg(row.line).arg(kMaxRows);
            return false;
        }
        if (row.fields.size() > 2 + hy3::kDataColumns) {
            *error = QStringLiteral("%1: more than %2 data columns")
                         .arg(where(in, row.fields[2 + hy3::kDataColumns]))
                         .arg(hy3::kDataColumns);
            return false;
        }
        hy3::Record r;
        if (!toName(in, row.fields[0], &r.name, error)) return false;
        if (row.fields.size() > 1 && !toNumber(in, row.fields[1], "ticket number", &r.ticketNo, error)) return false;
        for (qsizetype k = 2; k < row.fields.size(); ++k)
            if (!toNumber(in, row.fields[k], "value", &r.cols[static_cast<size_t>(k - 2)], error)) return false;
        records->append(std::move(r));
    }
    if (!reader.error().isEmpty()) {
        *error = QStringLiteral("%1 %2").arg(in, reader.error());
        return false;
    }
    const auto* file = qobject_cast<QFileDevice*>(&device);
    if (file && file->error() != QFileDevice::NoError) {
        *error = QStringLiteral("cannot read %1: %2").arg(in, device.errorString());
        return false;
    }
    if (records->isEmpty()) {
        *error = QStringLiteral("%1 holds no rows: a route needs at least one stop").arg(in);
        return false;
    }
    return true;
}

int pack(const QString& in, const QString& out) {
    QFile src;
    QString error;
    if (!platform::openRegularFile(in, &src, &error)) return fail(QStringLiteral("cannot read %1: %2").arg(in, error));
    QList<hy3::Record> records;
    if (!readCsv(src, in, &records, &error)) return fail(error);

    if (!output::writeFiles({{out, hy3::encodeFile(records)}}, &error)) return fail(error);
    return 0;
}

int dump(const QString& in) {
    QFile src;
    QString error;
    if (!platform::openRegularFile(in, &src, &error)) return fail(QStringLiteral("cannot read %1: %2").arg(in, error));
    const route::Read read = route::read(src);
    if (read.problem != route::Read::Problem::None)
        return fail(QStringLiteral("%1: %2").arg(in, route::describe(read)));

    QString text;
    QStringList warnings;
    for (int r = 1; r <= read.records.size(); ++r) {
        const hy3::Record& rec = read.records[r - 1];
        int escaped = 0;
        const QString name = names::toText(rec.name, &escaped);
        if (escaped > 0)
            warnings << QStringLiteral("record %1: the stop name holds %2 bytes that are no CP932 character of their "
                                       "own, written as ⟨HH⟩")
                            .arg(r)
                            .arg(escaped);
        int last = hy3::kDataColumns;
        while (last > 0 && rec.cols[static_cast<size_t>(last - 1)] == 0) --last;
        text += csv::quote(name) + u',' + QString::number(rec.ticketNo);
        for (int i = 0; i < last; ++i) text += u',' + QString::number(rec.cols[static_cast<size_t>(i)]);
        text += u'\n';
    }
    if (read.trailing > 0) warnings << QStringLiteral("%1 bytes after the last record are not read").arg(read.trailing);

    output::print(stdout, text);
    for (const QString& w : warnings) output::print(stderr, QStringLiteral("hy3: %1: %2\n").arg(in, w));
    return 0;
}

}  // namespace convert
