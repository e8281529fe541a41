// SPDX-License-Identifier: GPL-3.0-or-later
// The hy3 tool's CSV side: the reader's bounds and what it keeps of the text.
#include <gtest/gtest.h>

#include <QBuffer>

#include "convert.h"
#include "csv.h"

namespace {

struct Parsed {
    QList<QStringList> rows;
    QString error;
    qint64 consumed = 0;  // bytes the device gave
};

Parsed parse(const QByteArray& text, qint64 maxRow = 1000, qint64 maxTotal = 100000) {
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    hy3::csv::Reader reader(buffer, maxRow, maxTotal);
    Parsed p;
    hy3::csv::Row row;
    while (reader.next(&row)) {
        QStringList fields;
        for (const hy3::csv::Field& f : row.fields) fields << f.text;
        p.rows << fields;
    }
    p.error = reader.error();
    p.consumed = buffer.pos();
    return p;
}

TEST(Hy3Csv, KeepsWhatIsBetweenQuotes) {
    const struct {
        const char* what;
        QByteArray text;
        QList<QStringList> rows;
    } cases[] = {
        {"CR LF and a lone CR inside quotes", "\"a\r\r\nb\",1\r\n\"c\rd\",2\r\n", {{"a\r\r\nb", "1"}, {"c\rd", "2"}}},
        {"doubled quotes and commas", "\"x \"\"y\"\", z\",\n", {{"x \"y\", z", ""}}},
        {"empty lines and a row end without LF", "\r\n\na,1\r\rb,2", {{"a", "1"}, {"b", "2"}}},
        {"a byte-order mark alone", "\xEF\xBB\xBF", {}},
        {"nothing", "", {}},
        {"spaces kept outside quotes", " a ,1\n", {{" a ", "1"}}},
        {"blanks after a closing quote passed over", "\"a\" \t,\"b\"  \r\n", {{"a", "b"}}},
        {"a quote inside an unquoted field", "a\"b,1\n", {{"a\"b", "1"}}},
        {"a comma at the very end", "a,", {{"a", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Parsed p = parse(c.text);
        EXPECT_EQ(p.error, QString());
        EXPECT_EQ(p.rows, c.rows);
    }
}

TEST(Hy3Csv, MalformedTextIsRefusedWithItsPlace) {
    const struct {
        const char* what;
        QByteArray text;
        const char* error;
    } cases[] = {
        {"text after a closing quote", "a,1\nb,\"c\"d,2\n", "line 2, column 2: text after the closing quote"},
        {"a second quoted part", "\"a\" \"b\",1\n", "line 1, column 1: text after the closing quote"},
        {"a quote not closed", "a,1\n\"b\n\nc,2\n", "line 2, column 1: the quoted field is not closed"},
        // Lines end at LF, CR LF and a lone CR alike.
        {"after lone CRs", "a\rb\r\"c\"d\n", "line 3, column 1: text after the closing quote"},
        {"not UTF-8", "a,1\n\"b\n\xff\",2\n", "line 2: the text is not valid UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Parsed p = parse(c.text);
        EXPECT_EQ(p.error, QString(c.error));
    }
}

// A doubled quote split between two reads of the device is still one quote.
TEST(Hy3Csv, ADoubledQuoteAcrossTwoReadsStaysOneQuote) {
    // The first read takes 11 bytes (the bound of 10 and one), ending in the first quote
    // of the pair; the record itself is 8 bytes.
    const Parsed p = parse("xxxxxxx\r\"a\"\"b\",1\n", 10);
    EXPECT_EQ(p.error, QString());
    EXPECT_EQ(p.rows, (QList<QStringList>{{"xxxxxxx"}, {"a\"b", "1"}}));
}

TEST(Hy3Csv, StopsAtItsBoundsHavingReadNoFurther) {
    // A row of 1 MB without a line break against a bound of 1000 bytes per row.
    const Parsed longRow = parse("a,1\n" + QByteArray(1 << 20, 'x'));
    EXPECT_EQ(longRow.rows, (QList<QStringList>{{"a", "1"}}));
    EXPECT_TRUE(longRow.error.contains("line 2: the row is longer than 1000 bytes")) << longRow.error.toStdString();
    // 4 bytes for the first row, 1000 allowed for the second and one more that shows it is too
    // long.
    EXPECT_LE(longRow.consumed, 4 + 1001);

    // A quoted field that goes on over many lines counts as one row.
    const Parsed longField = parse("\"" + QByteArray("xxxxxxxxx\n").repeated(1000) + "\",1\n");
    EXPECT_TRUE(longField.error.contains("line 1: the row is longer than 1000 bytes")) << longField.error.toStdString();
    // Each line of the field has 10 bytes, so this allows one line beyond the bound.
    EXPECT_LE(longField.consumed, 1010);

    // Empty lines take no row but count towards the whole.
    const Parsed blank = parse(QByteArray(200000, '\n') + "a,1\n");
    EXPECT_TRUE(blank.rows.isEmpty());
    EXPECT_TRUE(blank.error.contains("line 100001: the text is longer than 100000 bytes")) << blank.error.toStdString();
    EXPECT_LE(blank.consumed, 100001);
}

TEST(Hy3Csv, FareDataOfAMillionLinesIsReadOnlyToRow302) {
    const QByteArray line = "停留所,1,150,-1\n";
    QBuffer buffer;
    buffer.setData(line.repeated(1000000));
    buffer.open(QIODevice::ReadOnly);
    QList<hy3::Record> records;
    QString error;
    EXPECT_FALSE(hy3::convert::readCsv(buffer, "m.csv", &records, &error));
    EXPECT_TRUE(error.contains("m.csv line 302: more than 301 rows")) << error.toStdString();
    EXPECT_EQ(buffer.pos(), 302 * line.size());
}

TEST(Hy3Csv, FareDataKeepsNameBytes) {
    QBuffer buffer;
    buffer.setData("\"a\r\r\nb\",7,-1\n⟨81⟩\n");
    buffer.open(QIODevice::ReadOnly);
    QList<hy3::Record> records;
    QString error;
    ASSERT_TRUE(hy3::convert::readCsv(buffer, "n.csv", &records, &error)) << error.toStdString();
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].name, QByteArray("a\r\r\nb"));
    EXPECT_EQ(records[0].ticketNo, 7);
    EXPECT_EQ(records[0].cols[0], -1);
    EXPECT_EQ(records[1].name, QByteArray("\x81"));
}

}  // namespace
