// SPDX-License-Identifier: GPL-3.0-or-later
// The hy3 tool's CSV on any text, and its dump and check of any .hy3 bytes.
// Whatever the CSV reader accepts packs into a fare file whose dump reads back
// to the same records, so that dump then pack gives the same bytes; a file K72
// refuses is an error to the check.
#include <fcntl.h>
#include <unistd.h>
#include <QBuffer>
#include <QFile>

#include "check.h"
#include "convert.h"
#include "fuzzsupport.h"
#include "route.h"

namespace {

// The bytes `hy3 dump` writes on standard output for the file at path; its
// warnings on standard error are dropped.
QByteArray dumpOutput(const QString& path, int* status) {
    static const QString outPath = fuzz::scratchPath("dump.csv");
    std::fflush(stdout);
    std::fflush(stderr);
    const int savedOut = dup(1);
    const int savedErr = dup(2);
    const int out = open(qPrintable(outPath), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int null = open("/dev/null", O_WRONLY);
    dup2(out, 1);
    dup2(null, 2);
    *status = hy3::convert::dump(path);
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(savedOut, 1);
    dup2(savedErr, 2);
    for (int fd : {savedOut, savedErr, out, null}) close(fd);
    QFile f(outPath);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

bool readCsvBytes(QByteArray bytes, QList<hy3::Record>* records, QString* error) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return hy3::convert::readCsv(buffer, QStringLiteral("in.csv"), records, error);
}

// Dumps the fare file image and reads the dump back: the records of the image.
void checkDumpReadsBack(const QByteArray& image, const QList<hy3::Record>& records) {
    static const QString hy3Path = fuzz::scratchPath("route.hy3");
    fuzz::writeFile(hy3Path, image);
    int status = -1;
    const QByteArray text = dumpOutput(hy3Path, &status);
    FUZZ_CHECK(status == 0);
    QList<hy3::Record> again;
    QString error;
    FUZZ_CHECK(readCsvBytes(text, &again, &error));
    FUZZ_CHECK(hy3::encodeFile(again) == hy3::encodeFile(records));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    QList<hy3::Record> records;
    QString error;
    if (readCsvBytes(bytes, &records, &error)) {
        FUZZ_CHECK(!records.isEmpty() && records.size() <= hy3::convert::kMaxRows);
        checkDumpReadsBack(hy3::encodeFile(records), records);
    } else {
        FUZZ_CHECK(!error.isEmpty());
    }

    // The same bytes as a fare file: what hy3::route::read accepts dumps and packs back to its records.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    const hy3::route::Read read = hy3::route::read(buffer);
    if (read.problem == hy3::route::Read::Problem::None) {
        FUZZ_CHECK(bytes.startsWith(hy3::encodeFile(read.records)));
        checkDumpReadsBack(bytes, read.records);
    }

    static const QString checked = fuzz::scratchPath("checked.hy3");
    fuzz::writeFile(checked, bytes);
    hy3::check::Options options;
    options.notes = true;
    // A face that lacks the kana and the ideographs, so that the glyph findings are met too.
    options.glyphs = [](char32_t c) { return c >= 0x3040 ? QStringList{QStringLiteral("IPAGothic")} : QStringList{}; };
    const QList<hy3::check::Finding> findings = hy3::check::checkFile(checked, options);
    for (const hy3::check::Finding& f : findings) {
        FUZZ_CHECK(!f.message.isEmpty() && !f.code.isEmpty());
        FUZZ_CHECK(!hy3::check::formatText(f).isEmpty() && hy3::check::formatJson(f).startsWith(u'{'));
    }
    if (read.problem != hy3::route::Read::Problem::None) FUZZ_CHECK(hy3::check::exitStatus(findings) == 2);
    return 0;
}
