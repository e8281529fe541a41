// SPDX-License-Identifier: GPL-3.0-or-later
// hy3 chart on any bytes: the fare file read as the command reads it, and every route it
// takes drawn as SVG. Its rows, cells and names stay within the chart's bounds.
#include <QBuffer>

#include "chart.h"
#include "chartdraw.h"
#include "fuzzsupport.h"
#include "route.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::init(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const hy3::route::Read read = hy3::route::read(buffer);
    if (read.problem != hy3::route::Read::Problem::None) return 0;
    const hy3::chart::Chart c = hy3::chart::build(read.records, QStringLiteral("1"));
    FUZZ_CHECK(c.rows.size() == read.records.size() && c.columns >= 0 && c.columns <= 50);
    for (const hy3::chart::Row& row : c.rows) {
        FUZZ_CHECK(row.cells.size() <= c.columns);
        FUZZ_CHECK(row.name.size() <= hy3::chart::kMaxNameLength + 1);
        for (const hy3::chart::Cell& cell : row.cells) FUZZ_CHECK(cell.text.size() <= 6);
    }
    const QByteArray svg = hy3::chart::toSvg(c);
    FUZZ_CHECK(svg.startsWith("<?xml"));
    return 0;
}
