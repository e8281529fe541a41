// SPDX-License-Identifier: GPL-3.0-or-later
#include "csv.h"

#include <QIODevice>
#include <QStringDecoder>
#include <cstring>

#include "language.h"
#include "platform/cp932.h"

namespace hy3::csv {

// Cuts CSV into records as raw bytes, then decodes them field by field into rows of text. Records
// reads into buf_ a line at a time and moves pos_ through it, gathering the unquoted bytes in
// record_ and the field borders in bounds_. Each call of its next overwrites these, so a field
// view must be used before the following call. Reader does that, copying each field into a Row,
// and turns error codes into messages. In both classes an error is final: later calls return
// false.
Records::Records(QIODevice& in, qint64 maxRecordBytes, qint64 maxTotalBytes, int maxFields, bool skipBom)
    : in_(in),
      maxRecordBytes_(maxRecordBytes),
      maxTotalBytes_(maxTotalBytes),
      maxFields_(maxFields),
      skipBom_(skipBom) {}

// Keeps the first error, so that a failure met while unwinding cannot hide the cause. It returns
// false so that callers can return its result directly.
bool Records::fail(Error error, int line, int field) {
    if (error_ == Error::None) {
        error_ = error;
        errorLine_ = line;
        errorField_ = field;
    }
    return false;
}

// Takes the next line (up to and including its LF) from the device after what is left
// of the last. False at the end of the text, or with error() set when a bound is passed.
// A line is never read longer than a record may be, so reading stays bounded.
bool Records::more() {
    if (end_ || error_ != Error::None) return false;
    // Applies only inside a record, where recordStart_ is not negative. It stops a quoted field
    // that runs over many lines from drawing in the rest of the text.
    if (recordStart_ >= 0 && consumed() - recordStart_ > maxRecordBytes_)
        return fail(Error::RecordTooLong, recordLine_);
    // This shifts the buffer, so positions and pointers into buf_ taken before a call of more() no
    // longer hold; only pos_ is corrected. Bytes from pos_ on survive, which matters when a
    // closing quote is held back for a look at its successor.
    buf_.remove(0, pos_);
    pos_ = 0;
    const qsizetype had = buf_.size();
    // Asks for more than a record may take, so that a line longer than a record shows as such.
    buf_.resize(had + maxRecordBytes_ + 2);
    // readLine spends one byte of the size on a closing zero. With a bound of 10 it is given 12
    // and returns at most 11 bytes: room for a full record and its LF, or for one byte too many.
    // The resize below cuts off the zero and the unused space.
    const qint64 n = in_.readLine(buf_.data() + had, maxRecordBytes_ + 2);
    buf_.resize(had + std::max<qint64>(n, 0));
    if (n <= 0) {
        end_ = true;
        return false;
    }
    // Must run before bytesRead_ grows, as a count of 0 marks the first read. The skipped mark
    // still counts toward the total.
    if (bytesRead_ == 0 && skipBom_ && buf_.startsWith("\xEF\xBB\xBF")) pos_ = 3;
    bytesRead_ += n;
    if (bytesRead_ > maxTotalBytes_) return fail(Error::TextTooLong, lineNo_);
    return true;
}

// Takes the line end at pos_ (LF, CR LF or a lone CR), if there is one.
bool Records::lineEnd() {
    if (pos_ >= buf_.size()) return false;
    if (buf_[pos_] == '\n') {
        ++pos_;
    } else if (buf_[pos_] == '\r') {
        ++pos_;
        // A CR that ends the buffer may have its LF still unread. Without this look ahead, that LF
        // would count as another line. If nothing follows, the CR alone is the line end.
        if (pos_ >= buf_.size()) more();
        if (pos_ < buf_.size() && buf_[pos_] == '\n') ++pos_;
    } else {
        return false;
    }
    ++lineNo_;
    return true;
}

// Skips empty lines, then takes one field per pass of the main loop until a line end or the end of
// the text. Since more() returns false for both an end and an error, error_ is tested after the
// loops that call it.
bool Records::next() {
    record_.clear();
    // bounds_ holds one entry more than there are fields, so this single 0 makes size() 0.
    bounds_.assign(1, 0);
    fieldLines_.clear();
    recordStart_ = -1;
    if (error_ != Error::None) return false;
    for (;;) {  // empty lines
        // A line of blanks is not empty: it gives a record with one field.
        while (pos_ >= buf_.size())
            if (!more()) return false;
        if (!lineEnd()) break;
    }
    recordLine_ = lineNo_;
    recordStart_ = consumed();
    for (;;) {
        fieldLines_.push_back(lineNo_);
        // A quote opens a quoted field only as its very first byte; in a"b or after a leading
        // blank it is kept as an ordinary character. pos_ is within buf_ here, seen to by the loop
        // above and by the step after a comma.
        if (buf_[pos_] == '"') {
            ++pos_;
            for (;;) {
                if (pos_ >= buf_.size() && !more()) {
                    if (error_ != Error::None) return false;
                    // The border of the open field is not stored yet, so size() + 1 is its 1-based
                    // number.
                    return fail(Error::QuoteNotClosed, fieldLines_.back(), size() + 1);
                }
                const char* from = buf_.constData() + pos_;
                const void* found = std::memchr(from, '"', size_t(buf_.size() - pos_));
                const qsizetype quote = found ? static_cast<const char*>(found) - buf_.constData() : buf_.size();
                // Keeps lineNo_ right across line breaks inside quotes. A CR with an LF behind it
                // in the buffer is left for the LF to count.
                for (qsizetype k = pos_; k < quote; ++k)
                    if (buf_[k] == '\n' || (buf_[k] == '\r' && (k + 1 >= buf_.size() || buf_[k + 1] != '\n')))
                        ++lineNo_;
                record_.append(from, quote - pos_);
                pos_ = quote;
                if (pos_ >= buf_.size()) continue;
                // A quote that ends what is read may yet be the first of two.
                if (pos_ + 1 >= buf_.size() && !buf_.endsWith('\n')) more();
                ++pos_;
                // A second quote stands for one in the value, and the field goes on: "a""b" gives
                // a, then a quote, then b. Any other byte means that the quote closed the field.
                if (pos_ < buf_.size() && buf_[pos_] == '"') {
                    record_ += '"';
                    ++pos_;
                    continue;
                }
                break;
            }
            for (;;) {  // blanks after the closing quote
                if (pos_ >= buf_.size() && !more()) break;
                if (buf_[pos_] != ' ' && buf_[pos_] != '\t') break;
                ++pos_;
            }
            if (error_ != Error::None) return false;
            if (pos_ < buf_.size() && buf_[pos_] != ',' && buf_[pos_] != '\r' && buf_[pos_] != '\n')
                return fail(Error::TextAfterQuote, lineNo_, size() + 1);
        } else {
            for (;;) {
                qsizetype k = pos_;
                while (k < buf_.size() && buf_[k] != ',' && buf_[k] != '\r' && buf_[k] != '\n') ++k;
                record_.append(buf_.constData() + pos_, k - pos_);
                pos_ = k;
                // Running out of buffer does not end the field, so more text is fetched and
                // appended. Only a separator, the end of the text or an error ends it.
                if (pos_ < buf_.size() || !more()) break;
            }
            if (error_ != Error::None) return false;
        }
        bounds_.push_back(record_.size());
        if (size() > maxFields_) return fail(Error::TooManyFields, recordLine_);
        if (pos_ < buf_.size() && buf_[pos_] == ',') {
            ++pos_;
            // Fetches the next bytes before the loop looks at them. At the end of the text "a,"
            // gives two fields, the second empty.
            if (pos_ >= buf_.size() && !more()) {
                if (error_ != Error::None) return false;
                // A comma at the very end: an empty last field.
                fieldLines_.push_back(lineNo_);
                bounds_.push_back(record_.size());
                break;
            }
            continue;
        }
        break;
    }
    // more() tests only before it reads, so a record ending inside the last piece is measured
    // here. With a bound of 10, a quoted field with 6 bytes on its first line and 8 on its second
    // takes 14 and is refused.
    if (consumed() - recordStart_ > maxRecordBytes_) return fail(Error::RecordTooLong, recordLine_);
    // Must precede lineEnd, which may call more() after a CR. With a bound of 10, a record of 10
    // bytes and its CR would otherwise measure 11 and be refused.
    recordStart_ = -1;
    lineEnd();
    return error_ == Error::None;
}

// INT_MAX leaves the row's bytes as the only bound on its fields. The byte-order mark is skipped
// for UTF-8 only.
Reader::Reader(QIODevice& in, qint64 maxRowBytes, qint64 maxTotalBytes, encoding::Encoding encoding)
    : records_(in, maxRowBytes, maxTotalBytes, INT_MAX, encoding == encoding::Encoding::Utf8),
      maxRowBytes_(maxRowBytes),
      maxTotalBytes_(maxTotalBytes),
      encoding_(encoding) {}

bool Reader::next(Row* row) {
    using output::text;
    row->fields.clear();
    if (!error_.isEmpty()) return false;
    // At a plain end of the text error_ stays empty, which is how the caller tells it from a
    // failure.
    if (!records_.next()) {
        const int line = records_.errorLine(), column = records_.errorField();
        switch (records_.error()) {
            case Records::Error::None:
                break;
            case Records::Error::TextTooLong:
                error_ = text("line %1: the text is longer than %2 bytes, more than any CSV of the fare data can be",
                              "%1 行目: %2 バイトを超えています。運賃データの CSV がこれほど長くなることはありません")
                             .arg(line)
                             .arg(maxTotalBytes_);
                break;
            case Records::Error::RecordTooLong:
            case Records::Error::TooManyFields:
                error_ = text("line %1: the row is longer than %2 bytes, more than any row of the fare data can be",
                              "%1 行目: 行が %2 バイトを超えています。運賃データの行がこれほど長くなることはありません")
                             .arg(line)
                             .arg(maxRowBytes_);
                break;
            case Records::Error::QuoteNotClosed:
                error_ = text("line %1, column %2: the quoted field is not closed",
                              "%1 行目 %2 列: 「\"」で始まる欄が閉じていません")
                             .arg(line)
                             .arg(column);
                break;
            case Records::Error::TextAfterQuote:
                error_ = text("line %1, column %2: text after the closing quote",
                              "%1 行目 %2 列: 閉じの「\"」の後に文字があります")
                             .arg(line)
                             .arg(column);
                break;
        }
        return false;
    }
    row->line = records_.line();
    for (int i = 0; i < records_.size(); ++i) {
        Field field;
        field.line = records_.fieldLine(i);
        field.column = i + 1;
        if (encoding_ == encoding::Encoding::Cp932) {
            // A byte that is no character decodes to U+FFFD, which has no code page 932
            // form of its own.
            field.text = platform::fromCp932(records_.field(i).toByteArray());
            if (field.text.contains(QChar::ReplacementCharacter)) {
                error_ = text("line %1: the text is not valid code page 932 (Shift-JIS)",
                              "%1 行目: 文字コード CP932（シフト JIS）の文字でないバイトがあります")
                             .arg(field.line);
                return false;
            }
        } else {
            // Each field gets a fresh decoder without state, so a character cut short at the end
            // of a field is an error and cannot run into the next. The result must be assigned
            // before hasError is asked, since the decoding happens on assignment.
            QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            field.text = decoder(records_.field(i));
            if (decoder.hasError()) {
                error_ = text("line %1: the text is not valid UTF-8", "%1 行目: UTF-8 として正しくない文字があります")
                             .arg(field.line);
                return false;
            }
        }
        row->fields.append(std::move(field));
    }
    return true;
}

QString quote(const QString& text) {
    const bool needs = text.contains(u',') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r') ||
                       text.startsWith(u' ') || text.startsWith(u'\t') || text.endsWith(u' ') || text.endsWith(u'\t');
    if (!needs) return text;
    // Inner quotes are doubled before the outer ones are added, so the outer pair stays single:
    // a"b becomes "a""b".
    QString out = text;
    out.replace(u'"', QStringLiteral("\"\""));
    return u'"' + out + u'"';
}

}  // namespace hy3::csv
