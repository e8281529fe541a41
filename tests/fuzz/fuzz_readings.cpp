// SPDX-License-Identifier: GPL-3.0-or-later
// The reading table on any table file, applied to text from the same input: the table
// stays within its bounds, and applying it grows a text by at most the longest reading a
// phrase may have.
#include "announce/SpeechText.h"
#include "fuzzsupport.h"

using announce::ReadingTable;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const auto split = in.take<uint16_t>();
    const QByteArray rest = in.rest();
    const QString text = QString::fromUtf8(rest.mid(split));

    static const QString path = fuzz::scratchPath("readings.txt");
    fuzz::writeFile(path, rest.left(split));
    ReadingTable table;
    FUZZ_CHECK(table.load(path));
    FUZZ_CHECK(table.size() <= ReadingTable::kMaxEntries);
    const QString out = table.apply(text, true);
    FUZZ_CHECK(out.size() <= text.size() * ReadingTable::kMaxReadingLength);
    FUZZ_CHECK(table.apply(text).size() == out.size());  // katakana or not, the same length
    announce::prepareForSpeech(text, table);
    return 0;
}
