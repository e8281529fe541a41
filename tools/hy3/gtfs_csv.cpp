#include "gtfs_csv.h"

#include <QStringDecoder>

#include "language.h"

namespace gtfs {
namespace {
constexpr qint64 kChunk = 64 * 1024;
}  // namespace

Table::Table(ByteStream& in, QString where, const Limits& limits)
    : in_(in), where_(std::move(where)), limits_(limits) {}

bool Table::fail(const QString& message) {
    error_ = message;
    return false;
}

bool Table::fill() {
    if (eof_ || !error_.isEmpty()) return false;
    buf_.remove(0, pos_);
    pos_ = 0;
    const qsizetype had = buf_.size();
    buf_.resize(had + kChunk);
    const qint64 n = in_.read(buf_.data() + had, kChunk);
    buf_.resize(had + std::max<qint64>(n, 0));
    if (n < 0) return fail(in_.errorString());
    if (n == 0) eof_ = true;
    return n > 0;
}

bool Table::open() {
    fill();
    if (!error_.isEmpty()) return false;
    if (buf_.startsWith("\xEF\xBB\xBF")) pos_ = 3;
    if (!readRecord()) {
        if (error_.isEmpty())
            error_ =
                output::text("%1 is empty: it has no header line", "%1 が空です: 見出し行がありません").arg(where_);
        return false;
    }
    for (size_t i = 0; i + 1 < bounds_.size(); ++i) names_.append(field(int(i)).toByteArray());
    return true;
}

int Table::column(const char* name) const { return int(names_.indexOf(QByteArray(name))); }

bool Table::next() {
    if (!readRecord()) return false;
    if (++records_ <= limits_.maxRecords) return true;
    return fail(output::text("%1 line %2: more than %3 records: the table is not read",
                             "%1 %2 行目: 記録が %3 を超えるため、この表を読みません")
                    .arg(where_)
                    .arg(recordLine_)
                    .arg(limits_.maxRecords));
}

bool Table::readRecord() {
    for (;;) {
        record_.clear();
        bounds_.assign(1, 0);
        recordLine_ = lineNo_;
        qint64 taken = 0;
        bool quoted = false;  // inside a quoted field
        bool anyQuote = false;
        bool any = false;
        bool ended = false;
        const auto peek = [this]() -> int {
            if (pos_ >= buf_.size() && !fill()) return -1;
            return static_cast<unsigned char>(buf_[pos_]);
        };
        while (!ended) {
            const int c = peek();
            if (c < 0) {
                if (!error_.isEmpty()) return false;
                if (quoted)
                    return fail(output::text("%1 line %2: a quoted field is not closed before the end of the file",
                                             "%1 %2 行目: 引用符で始まる欄が、ファイルの終わりまで閉じられていません")
                                    .arg(where_)
                                    .arg(recordLine_));
                if (!any) return false;
                break;
            }
            ++pos_;
            any = true;
            if (++taken > limits_.maxRecordBytes)
                return fail(output::text("%1 line %2: the record is longer than %3 bytes",
                                         "%1 %2 行目: 1 行が %3 バイトを超えています")
                                .arg(where_)
                                .arg(recordLine_)
                                .arg(limits_.maxRecordBytes));
            if (quoted) {
                if (c == '"') {
                    if (peek() == '"') {
                        ++pos_;
                        ++taken;
                        record_ += '"';
                    } else {
                        quoted = false;
                    }
                } else {
                    if (c == '\n') ++lineNo_;
                    record_ += char(c);
                }
                continue;
            }
            switch (c) {
                case ',':
                    bounds_.push_back(record_.size());
                    if (bounds_.size() > size_t(limits_.maxFields))
                        return fail(
                            output::text("%1 line %2: more than %3 fields", "%1 %2 行目: 欄が %3 を超えています")
                                .arg(where_)
                                .arg(recordLine_)
                                .arg(limits_.maxFields));
                    break;
                case '\r':
                    if (peek() == '\n') ++pos_;
                    ++lineNo_;
                    ended = true;
                    break;
                case '\n':
                    ++lineNo_;
                    ended = true;
                    break;
                case '"':
                    if (record_.size() == bounds_.back()) {
                        quoted = anyQuote = true;
                        break;
                    }
                    record_ += '"';
                    break;
                default:
                    record_ += char(c);
            }
        }
        bounds_.push_back(record_.size());
        // An empty line is no record.
        if (bounds_.size() == 2 && record_.isEmpty() && !anyQuote) {
            if (!any) return false;
            continue;
        }
        return true;
    }
}

QByteArrayView Table::field(int col) const {
    if (col < 0 || size_t(col) + 1 >= bounds_.size()) return {};
    const qsizetype from = bounds_[size_t(col)], to = bounds_[size_t(col) + 1];
    return QByteArrayView(record_.constData() + from, to - from).trimmed();
}

bool Table::text(int col, QString* out) {
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    *out = decode(field(col));
    if (decode.hasError())
        return fail(output::text("%1: the text is not UTF-8", "%1: 文字が UTF-8 ではありません").arg(where(col)));
    return true;
}

QString Table::where(int col) const {
    const QString name = col >= 0 && col < names_.size() ? QString::fromUtf8(names_[col]) : QString();
    return output::text("%1 line %2, field %3", "%1 %2 行目、欄 %3").arg(where_).arg(recordLine_).arg(name);
}

}  // namespace gtfs
