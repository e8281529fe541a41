#include "csv.h"

#include <QStringDecoder>

namespace csv {
namespace {

// The first line (1-based) that is not valid UTF-8, or 0 when all are.
int firstInvalidUtf8Line(const QByteArray& bytes) {
    int line = 1;
    qsizetype start = 0;
    while (start <= bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) end = bytes.size();
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = decoder(QByteArrayView(bytes).sliced(start, end - start));
        if (decoder.hasError()) return line;
        start = end + 1;
        ++line;
    }
    return 0;
}

}  // namespace

bool parse(const QByteArray& utf8, QList<Row>* rows, QString* error) {
    QByteArray bytes = utf8;
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    if (const int bad = firstInvalidUtf8Line(bytes)) {
        *error = QStringLiteral("line %1: the text is not valid UTF-8").arg(bad);
        return false;
    }
    const QString text = QString::fromUtf8(bytes);

    rows->clear();
    int line = 1;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto atLineEnd = [&](qsizetype p) { return p >= n || text[p] == u'\n' || text[p] == u'\r'; };
    auto skipLineEnd = [&](qsizetype& p) {
        if (p < n && text[p] == u'\r') ++p;
        if (p < n && text[p] == u'\n') ++p;
        ++line;
    };

    while (i < n) {
        if (atLineEnd(i)) {  // an empty line
            skipLineEnd(i);
            continue;
        }
        Row row;
        row.line = line;
        for (;;) {
            Field field;
            field.line = line;
            field.column = static_cast<int>(row.fields.size()) + 1;
            if (i < n && text[i] == u'"') {
                ++i;
                for (;;) {
                    if (i >= n) {
                        *error = QStringLiteral("line %1, column %2: the quoted field is not closed")
                                     .arg(field.line)
                                     .arg(field.column);
                        return false;
                    }
                    const QChar c = text[i++];
                    if (c == u'"') {
                        if (i < n && text[i] == u'"') {
                            field.text += u'"';
                            ++i;
                        } else {
                            break;
                        }
                    } else {
                        if (c == u'\n') ++line;
                        if (c != u'\r' || (i < n && text[i] != u'\n')) field.text += c;
                    }
                }
                if (i < n && text[i] != u',' && !atLineEnd(i)) {
                    *error = QStringLiteral("line %1, column %2: text after the closing quote")
                                 .arg(line)
                                 .arg(field.column);
                    return false;
                }
            } else {
                while (i < n && text[i] != u',' && !atLineEnd(i)) field.text += text[i++];
            }
            row.fields.append(field);
            if (i < n && text[i] == u',') {
                ++i;
                continue;
            }
            break;
        }
        rows->append(row);
        if (i < n) skipLineEnd(i);
    }
    return true;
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
