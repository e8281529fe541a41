// SPDX-License-Identifier: GPL-3.0-or-later
// hy3 chart run as a route maker runs it: the SVG's texts read back and set against the
// route's CSV, the PNG's cells by their colour, and the refusals.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QMap>
#include <QTransform>
#include <QXmlStreamReader>
#include <algorithm>

#include "chart.h"
#include "chartdraw.h"
#include "operation/Hy3Format.h"
#include "platform/cp932.h"
#include "route.h"
#include "testsupport.h"
#include "toolrun.h"

namespace {

using toolrun::hy3;
using toolrun::ToolRun;

struct PlacedText {
    QPointF at;  // the start of the baseline, on the page
    QString text;
};

// Every text of an SVG written by QSvgGenerator, placed by its group's transform.
QList<PlacedText> svgTexts(const QByteArray& svg) {
    QList<PlacedText> texts;
    QList<QTransform> groups{QTransform()};
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("g")) {
            QTransform t;
            const QString m = xml.attributes().value("transform").toString();
            if (m.startsWith("matrix(")) {
                const QStringList v = m.mid(7).chopped(1).split(',');
                if (v.size() == 6)
                    t = QTransform(v[0].toDouble(), v[1].toDouble(), v[2].toDouble(), v[3].toDouble(), v[4].toDouble(),
                                   v[5].toDouble());
            }
            groups << t;
        } else if (xml.isEndElement() && xml.name() == QLatin1String("g")) {
            groups.removeLast();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("text")) {
            const QPointF at(xml.attributes().value("x").toDouble(), xml.attributes().value("y").toDouble());
            texts.append({groups.last().map(at), xml.readElementText()});
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return texts;
}

// The texts whose baseline starts inside rect, from left to right, those of one line
// joined: the generator writes a run of each script (kanji, kana, digits) as a text of its own.
QStringList textsIn(const QList<PlacedText>& texts, const QRectF& rect) {
    QList<PlacedText> in;
    for (const PlacedText& t : texts)
        if (rect.contains(t.at)) in << t;
    std::sort(in.begin(), in.end(), [](const PlacedText& a, const PlacedText& b) {
        return a.at.y() != b.at.y() ? a.at.y() < b.at.y() : a.at.x() < b.at.x();
    });
    QStringList lines;
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (i > 0 && in[i].at.y() == in[i - 1].at.y())
            lines.last() += in[i].text;
        else
            lines << in[i].text;
    }
    return lines;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

hy3::chart::Chart chartOf(const QString& hy3File) {
    QFile f(hy3File);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const hy3::route::Read read = hy3::route::read(f);
    EXPECT_EQ(read.problem, hy3::route::Read::Problem::None);
    return hy3::chart::build(read.records, QFileInfo(hy3File).completeBaseName());
}

// The sample route, drawn, and every cell, ticket number and name read back out of the
// SVG where the chart puts it, against the route maker's CSV the sample was packed from.
TEST(Hy3Chart, SvgShowsEveryFareOfTheRouteInItsCell) {
    testsupport::TempDir dir;
    const QString route = QStringLiteral(K72_SOURCE_DIR "/samples/1.hy3");
    const ToolRun run = hy3({"chart", route, "--out", dir.path() + "/1.svg"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QList<PlacedText> texts = svgTexts(readAll(dir.path() + "/1.svg"));

    const QList<QByteArray> csv = readAll(QStringLiteral(K72_SOURCE_DIR "/samples/1.csv")).trimmed().split('\n');
    const hy3::chart::Chart c = chartOf(route);
    const hy3::chart::Layout layout(c);
    ASSERT_EQ(c.rows.size(), csv.size());
    int fares = 0;
    QList<QRectF> places{layout.titleRect(), layout.legendRect()};
    for (int r = 0; r < csv.size(); ++r) {
        SCOPED_TRACE(r + 1);
        const QList<QByteArray> fields = csv[r].trimmed().split(',');
        EXPECT_EQ(textsIn(texts, layout.nameRect(r)), QStringList{QString::fromUtf8(fields[0])});
        EXPECT_EQ(textsIn(texts, layout.ticketRect(r)), QStringList{QString::fromUtf8(fields[1])});
        EXPECT_EQ(textsIn(texts, layout.recordRect(r)), QStringList{QString::number(r + 1)});
        places << layout.nameRect(r) << layout.ticketRect(r) << layout.recordRect(r);
        // The staircase: stop r + 1 has the tickets 1..r + 1 (the sample numbers its stops so).
        for (int i = 1; i <= r + 1; ++i) {
            const QString fare = QString::fromUtf8(fields.value(1 + i));
            const QStringList shown = textsIn(texts, layout.cellRect(r, i));
            EXPECT_EQ(shown, fare.isEmpty() ? QStringList() : QStringList{fare}) << "cell " << i;
            fares += int(!fare.isEmpty());
            places << layout.cellRect(r, i);
        }
    }
    EXPECT_GT(fares, 100);
    for (int i = 1; i <= c.columns; ++i) {
        EXPECT_EQ(textsIn(texts, layout.headerRect(i, false)), QStringList{QString::number(i)});
        EXPECT_EQ(textsIn(texts, layout.headerRect(i, true)), QStringList{QString::number(i)});
        places << layout.headerRect(i, false) << layout.headerRect(i, true);
    }
    EXPECT_EQ(textsIn(texts, layout.titleRect()), QStringList{c.title});
    // Nothing else on the page.
    for (const PlacedText& t : texts)
        EXPECT_TRUE(std::any_of(places.cbegin(), places.cend(), [&](const QRectF& p) { return p.contains(t.at); }))
            << t.text.toStdString() << " at " << t.at.x() << ", " << t.at.y();
}

TEST(Hy3Chart, PngMarksTheMarkerAndWhatTheCellCannotShow) {
    testsupport::TempDir dir;
    QList<hy3::Record> records(3);
    for (int r = 0; r < 3; ++r) {
        records[r].ticketNo = qint16(r + 1);
        records[r].name = platform::toCp932(QStringLiteral("停%1").arg(r));
    }
    records[0].cols[0] = 150;
    records[1].cols = {20000, -1};
    records[2].cols = {300, 0, -1};
    const QString hy3File = dir.write("5.hy3", hy3::encodeFile(records));
    const ToolRun run = hy3({"chart", hy3File, "--out=" + dir.path() + "/5.png"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage png = QImage::fromData(readAll(dir.path() + "/5.png"), "PNG");
    ASSERT_FALSE(png.isNull());
    const hy3::chart::Chart c = chartOf(hy3File);
    const hy3::chart::Layout layout(c);
    EXPECT_EQ(png.size(), (layout.size() * 2).toSize());
    // A cell's colour just inside its top-left corner, away from its text and border.
    auto colour = [&](int row, int column) {
        const QPointF p = layout.cellRect(row, column).topLeft() + QPointF(3, 3);
        return QColor(png.pixel((p * 2).toPoint())).rgb() & 0xFFFFFF;
    };
    EXPECT_EQ(colour(0, 1), 0xFFFFFFu);  // 150
    EXPECT_EQ(colour(1, 1), 0xFFD6D6u);  // 20000: more than four digits
    EXPECT_EQ(colour(1, 2), 0xDDDDDDu);  // -1
    EXPECT_EQ(colour(2, 2), 0xFFFFFFu);  // 0
    EXPECT_EQ(colour(2, 3), 0xDDDDDDu);  // -1
    // Without --out the SVG goes beside the fare file.
    ASSERT_EQ(hy3({"chart", hy3File}).exitCode, 0);
    EXPECT_TRUE(readAll(dir.path() + "/5.svg").startsWith("<?xml"));
}

TEST(Hy3Chart, RefusesBadArgumentsAndDamagedFilesAndWritesNothing) {
    testsupport::TempDir dir;
    const QString good = QStringLiteral(K72_SOURCE_DIR "/samples/1.hy3");
    const QString empty = dir.write("0.hy3", hy3::encodeCount(0));
    const QString out = dir.path() + "/c.svg";
    const struct {
        QStringList args;
        int status;
        const char* says;
    } cases[] = {
        {{"chart"}, 2, "usage"},
        {{"chart", good, "--out"}, 2, "--out"},
        {{"chart", good, "--out", dir.path() + "/c.pdf"}, 2, ".svg or .png"},
        {{"chart", "--scale", good}, 2, "unknown option"},
        {{"chart", good, good}, 2, "one fare file"},
        {{"chart", dir.path() + "/none.hy3", "--out", out}, 1, "cannot read"},
        {{"chart", empty, "--out", out}, 1, "0.hy3"},
        {{"chart", dir.path(), "--out", out}, 1, "cannot read"},
        {{"chart", good, "--out", dir.path() + "/no/c.svg"}, 1, "c.svg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ToolRun run = hy3(c.args);
        EXPECT_EQ(run.exitCode, c.status);
        EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_FALSE(QFile::exists(out));
    }
}

// The largest route a fare file holds: 301 stops of the longest names, every cell a
// fare. The picture stays within its pixels and every name is cut.
TEST(Hy3Chart, LargestRouteStaysWithinItsBounds) {
    QList<hy3::Record> records(301);
    for (int r = 0; r < 301; ++r) {
        records[r].ticketNo = qint16(std::min(r + 1, 50));
        records[r].name = QByteArray(0xFFFF / 2 * 2, '\x88').replace(1, 1, "\x9F");
        records[r].cols.fill(-32768);
    }
    const hy3::chart::Chart c = hy3::chart::build(records, QStringLiteral("301"));
    for (const hy3::chart::Row& row : c.rows) EXPECT_LE(row.name.size(), hy3::chart::kMaxNameLength + 1);
    const QImage png = QImage::fromData(hy3::chart::toPng(c), "PNG");
    ASSERT_FALSE(png.isNull());
    EXPECT_LE(qint64(png.width()) * png.height(), hy3::chart::kMaxPngPixels);
    EXPECT_GT(png.height(), 301 * 20);
}

}  // namespace
