// hy3: converts fare data between route makers' CSV and the binary .hy3 form.
//   hy3 pack IN.csv OUT.hy3   one row per stop: stop name, ticket number, up to 150 data
//                             columns (missing ones are 0, an empty field is 0)
//   hy3 dump IN.hy3           the same CSV on standard output
#include <cstdio>

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include "csv.h"
#include "operation/DataIo.h"
#include "operation/Hy3Format.h"
#include "platform/cp932.h"

namespace {

constexpr int kMaxRows = DataIo::kRowCount;

void print(FILE* to, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), to);
}

int failWith(const QString& message) {
    print(stderr, QStringLiteral("hy3: %1\n").arg(message));
    return 1;
}

void usage(FILE* to) {
    print(to, QStringLiteral("usage: hy3 pack IN.csv OUT.hy3\n"
                             "       hy3 dump IN.hy3\n"
                             "CSV (UTF-8), one row per stop: stop name, ticket number, then up to %1 data\n"
                             "columns; missing or empty columns are 0. At most %2 rows.\n")
                  .arg(hy3::kDataColumns)
                  .arg(kMaxRows));
}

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
        *error = QStringLiteral("%1: %2 \"%3\" is not a whole number").arg(where(file, f), what, t);
        return false;
    }
    bool ok = false;
    const long long v = t.toLongLong(&ok);
    if (!ok || v < -32768 || v > 32767) {
        *error = QStringLiteral("%1: %2 %3 is outside -32768..32767").arg(where(file, f), what, t);
        return false;
    }
    *out = static_cast<qint16>(v);
    return true;
}

bool toName(const QString& file, const csv::Field& f, QByteArray* out, QString* error) {
    bool ok = false;
    *out = platform::toCp932(f.text, &ok);
    if (!ok) {
        for (const uint ch : f.text.toUcs4()) {
            bool one = false;
            platform::toCp932(QString::fromUcs4(reinterpret_cast<const char32_t*>(&ch), 1), &one);
            if (!one) {
                *error = QStringLiteral("%1: the stop name \"%2\" holds \"%3\" (U+%4), which has no CP932 (Shift-JIS) form")
                             .arg(where(file, f), f.text, QString::fromUcs4(reinterpret_cast<const char32_t*>(&ch), 1))
                             .arg(QStringLiteral("%1").arg(ch, 4, 16, QChar(u'0')).toUpper());
                break;
            }
        }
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

int pack(const QString& in, const QString& out) {
    QFile src(in);
    if (!src.open(QIODevice::ReadOnly)) return failWith(QStringLiteral("cannot read %1: %2").arg(in, src.errorString()));
    QList<csv::Row> rows;
    QString error;
    if (!csv::parse(src.readAll(), &rows, &error)) return failWith(QStringLiteral("%1 %2").arg(in, error));
    if (rows.size() > kMaxRows)
        return failWith(QStringLiteral("%1 line %2: more than %3 rows (stops)").arg(in).arg(rows[kMaxRows].line).arg(kMaxRows));

    QList<hy3::Record> records;
    for (const csv::Row& row : rows) {
        if (row.fields.size() > 2 + hy3::kDataColumns)
            return failWith(QStringLiteral("%1: more than %2 data columns")
                                .arg(where(in, row.fields[2 + hy3::kDataColumns]))
                                .arg(hy3::kDataColumns));
        hy3::Record r;
        if (!toName(in, row.fields[0], &r.name, &error)) return failWith(error);
        if (row.fields.size() > 1 && !toNumber(in, row.fields[1], "ticket number", &r.ticketNo, &error))
            return failWith(error);
        for (qsizetype k = 2; k < row.fields.size(); ++k)
            if (!toNumber(in, row.fields[k], "value", &r.cols[static_cast<size_t>(k - 2)], &error)) return failWith(error);
        records.append(r);
    }

    // Written beside the target and renamed over it only when complete.
    QSaveFile dst(out);
    if (!dst.open(QIODevice::WriteOnly)) return failWith(QStringLiteral("cannot write %1: %2").arg(out, dst.errorString()));
    dst.write(hy3::encodeFile(records));
    if (!dst.commit()) return failWith(QStringLiteral("cannot write %1: %2").arg(out, dst.errorString()));
    return 0;
}

int dump(const QString& in) {
    QFile src(in);
    if (!src.open(QIODevice::ReadOnly)) return failWith(QStringLiteral("cannot read %1: %2").arg(in, src.errorString()));
    hy3::Reader reader(src);
    qint16 count = 0;
    if (!reader.readCount(&count) && reader.remaining() != 0)
        return failWith(QStringLiteral("%1 is damaged: the record count is cut off").arg(in));
    if (count < 0) return failWith(QStringLiteral("%1 is damaged: the record count is %2").arg(in).arg(count));

    QString text;
    QStringList warnings;
    for (int r = 1; r <= count; ++r) {
        hy3::Record rec;
        if (!reader.readRecord(&rec))
            return failWith(QStringLiteral("%1 is damaged: record %2 of %3 is incomplete (the file ends at byte %4)")
                                .arg(in)
                                .arg(r)
                                .arg(count)
                                .arg(src.size()));
        const QString name = platform::fromCp932(rec.name);
        if (name.contains(QChar::ReplacementCharacter))
            warnings << QStringLiteral("record %1: the stop name holds bytes that are no CP932 character (shown as U+FFFD)").arg(r);
        int last = hy3::kDataColumns;
        while (last > 0 && rec.cols[static_cast<size_t>(last - 1)] == 0) --last;
        text += csv::quote(name) + u',' + QString::number(rec.ticketNo);
        for (int i = 0; i < last; ++i) text += u',' + QString::number(rec.cols[static_cast<size_t>(i)]);
        text += u'\n';
    }
    if (count > kMaxRows) warnings << QStringLiteral("%1 records: K72 reads at most %2").arg(count).arg(kMaxRows);
    if (reader.remaining() > 0) warnings << QStringLiteral("%1 bytes after the last record are not read").arg(reader.remaining());

    print(stdout, text);
    for (const QString& w : warnings) print(stderr, QStringLiteral("hy3: %1: %2\n").arg(in, w));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    if (args.size() == 1 && (args[0] == "-h" || args[0] == "--help")) {
        usage(stdout);
        return 0;
    }
    if (args.size() == 3 && args[0] == "pack") return pack(args[1], args[2]);
    if (args.size() == 2 && args[0] == "dump") return dump(args[1]);
    usage(stderr);
    return 2;
}
