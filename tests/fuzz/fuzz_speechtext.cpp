// SPDX-License-Identifier: GPL-3.0-or-later
// The reading pre-pass on any text: digits read, numbers mended and phrases cut, with and
// without an analyser of word ends. Each phrase has something in it, none is longer than an
// engine reads at once, and none begins or ends inside a character of two UTF-16 units.
#include "announce/NumberMends.h"
#include "announce/SpeechText.h"
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const int firstMax = in.take<uint8_t>();
    const QString text = QString::fromUtf8(in.rest());  // valid UTF-16: a broken sequence becomes U+FFFD

    const bool katakana = in.take<uint8_t>() & 1;
    announce::Replacements trace;
    const QString read = announce::readDigits(text, katakana, &trace);
    FUZZ_CHECK(read.isValidUtf16());
    // The numbers reported change nothing of what is read, and stand in the text in their order.
    FUZZ_CHECK(read == announce::readDigits(text, katakana));
    qsizetype at = 0;
    for (const announce::Replacement& r : trace) {
        FUZZ_CHECK(r.source == announce::ReadingSource::Number && !r.written.isEmpty());
        at = text.indexOf(r.written, at);
        FUZZ_CHECK(at >= 0);
        at += r.written.size();
    }
    // An analyser that ends a word after every character of odd code, anywhere in what it is shown,
    // also inside a surrogate pair or before a combining mark.
    const announce::WordEnds oddEnds = [](const QString& t) {
        QList<qsizetype> ends;
        for (qsizetype i = 0; i < t.size(); ++i)
            if (t[i].unicode() & 1) ends << i + 1;
        return ends;
    };
    // The number rule's changes stand in order, apart and inside the text.
    qsizetype end = 0;
    for (const announce::TextChange& c : announce::numberChanges(text)) {
        FUZZ_CHECK(c.start >= end && c.length > 0 && c.start + c.length <= text.size());
        end = c.start + c.length;
    }
    FUZZ_CHECK(announce::mendNumbers(text).isValidUtf16());
    for (const QString& phrase :
         announce::splitPhrases(read, firstMax, (firstMax & 1) ? oddEnds : announce::WordEnds())) {
        FUZZ_CHECK(!phrase.trimmed().isEmpty());
        FUZZ_CHECK(phrase.size() <= announce::kMaxPhrase);
        FUZZ_CHECK(phrase.isValidUtf16());
    }
    return 0;
}
