#include "csv.h"

#include <QIODevice>
#include <QStringDecoder>

#include "language.h"
#include "platform/cp932.h"

namespace csv {

Reader::Reader(QIODevice& in, qint64 maxRowBytes, qint64 maxTotalBytes, encoding::Encoding encoding)
    : in_(in), maxRowBytes_(maxRowBytes), maxTotalBytes_(maxTotalBytes), encoding_(encoding) {}

bool Reader::fail(const QString& message) {
    if (error_.isEmpty()) error_ = message;
    return false;
}

// Takes the next physical line (up to and including its LF) from the device. False at
// the end of the text, or with error() set when a bound is passed or the line is not
// UTF-8. A line is never longer than a row may be, so reading it stays bounded too.
bool Reader::readLine() {
    if (!error_.isEmpty() || in_.atEnd()) return false;
    // Asks for more than a row may take, so that a line longer than a row shows as such.
    QByteArray bytes = in_.readLine(maxRowBytes_ + 2);
    lineStart_ = bytesRead_;
    bytesRead_ += bytes.size();
    ++lineNo_;
    if (bytes.isEmpty()) return false;
    if (bytesRead_ > maxTotalBytes_)
        return fail(output::text("line %1: the text is longer than %2 bytes, more than any CSV of the fare data "
                                 "can be",
                                 "%1 行目: %2 バイトを超えています。運賃データの CSV がこれほど長くなることはありません")
                        .arg(lineNo_)
                        .arg(maxTotalBytes_));
    const bool inRow = rowStart_ >= 0;
    if (bytesRead_ - (inRow ? rowStart_ : lineStart_) > maxRowBytes_)
        return fail(output::text("line %1: the row is longer than %2 bytes, more than any row of the fare data "
                                 "can be",
                                 "%1 行目: 行が %2 バイトを超えています。運賃データの行がこれほど長くなることはありません")
                        .arg(inRow ? rowLine_ : lineNo_)
                        .arg(maxRowBytes_));
    if (encoding_ == encoding::Encoding::Cp932) {
        // No byte of a line break is ever part of a double-byte character, so a line
        // decodes on its own; a byte that is no character decodes to U+FFFD, which has
        // no code page 932 form of its own.
        line_ = platform::fromCp932(bytes);
        pos_ = 0;
        if (line_.contains(QChar::ReplacementCharacter))
            return fail(output::text("line %1: the text is not valid code page 932 (Shift-JIS)",
                                     "%1 行目: 文字コード CP932（シフト JIS）の文字でないバイトがあります")
                            .arg(lineNo_));
        return true;
    }
    if (lineNo_ == 1 && bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    line_ = decoder(bytes);
    pos_ = 0;
    if (decoder.hasError())
        return fail(output::text("line %1: the text is not valid UTF-8", "%1 行目: UTF-8 として正しくない文字があります")
                        .arg(lineNo_));
    return true;
}

bool Reader::atRowEnd() const {
    return pos_ >= line_.size() || line_[pos_] == u'\n' || line_[pos_] == u'\r';
}

bool Reader::next(Row* row) {
    row->fields.clear();
    rowStart_ = -1;
    for (;;) {  // empty lines
        while (pos_ >= line_.size())
            if (!readLine()) return false;
        if (line_[pos_] == u'\n') {
            ++pos_;
        } else if (line_[pos_] == u'\r') {
            ++pos_;
            if (pos_ < line_.size() && line_[pos_] == u'\n') ++pos_;
        } else {
            break;
        }
    }
    row->line = rowLine_ = lineNo_;
    rowStart_ = lineStart_;
    for (;;) {
        Field field;
        field.line = lineNo_;
        field.column = int(row->fields.size()) + 1;
        if (line_[pos_] == u'"') {
            ++pos_;
            for (;;) {
                if (pos_ >= line_.size()) {
                    if (readLine()) continue;
                    return fail(output::text("line %1, column %2: the quoted field is not closed",
                                             "%1 行目 %2 列: 「\"」で始まる欄が閉じていません")
                                    .arg(field.line)
                                    .arg(field.column));
                }
                qsizetype quote = line_.indexOf(u'"', pos_);
                if (quote < 0) quote = line_.size();
                field.text += QStringView(line_).sliced(pos_, quote - pos_);
                pos_ = quote;
                if (pos_ >= line_.size()) continue;
                ++pos_;
                if (pos_ < line_.size() && line_[pos_] == u'"') {
                    field.text += u'"';
                    ++pos_;
                    continue;
                }
                break;
            }
            if (!atRowEnd() && line_[pos_] != u',')
                return fail(output::text("line %1, column %2: text after the closing quote",
                                         "%1 行目 %2 列: 閉じの「\"」の後に文字があります")
                                .arg(lineNo_)
                                .arg(field.column));
        } else {
            const qsizetype start = pos_;
            while (!atRowEnd() && line_[pos_] != u',') ++pos_;
            field.text = line_.sliced(start, pos_ - start);
        }
        row->fields.append(std::move(field));
        if (pos_ < line_.size() && line_[pos_] == u',') {
            ++pos_;
            continue;
        }
        if (pos_ < line_.size() && line_[pos_] == u'\r') ++pos_;
        if (pos_ < line_.size() && line_[pos_] == u'\n') ++pos_;
        rowStart_ = -1;
        return true;
    }
}

QString quote(const QString& text) {
    const bool needs = text.contains(u',') || text.contains(u'"') || text.contains(u'\n') ||
                       text.contains(u'\r') || text.startsWith(u' ') || text.endsWith(u' ');
    if (!needs) return text;
    QString out = text;
    out.replace(u'"', QStringLiteral("\"\""));
    return u'"' + out + u'"';
}

}  // namespace csv
