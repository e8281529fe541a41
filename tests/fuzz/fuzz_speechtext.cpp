// The reading pre-pass on any text: digits read, numbers mended and phrases cut. Each phrase has
// something in it, none is longer than an engine reads at once, and none begins or ends
// inside a character of two UTF-16 units.
#include "announce/NumberMends.h"
#include "announce/SpeechText.h"
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const int firstMax = in.take<uint8_t>();
    const QString text = QString::fromUtf8(in.rest());  // valid UTF-16: a broken sequence becomes U+FFFD

    const QString read = announce::readDigits(text, in.take<uint8_t>() & 1);
    FUZZ_CHECK(read.isValidUtf16());
    // The number rule's changes stand in order, apart and inside the text.
    qsizetype end = 0;
    for (const announce::TextChange& c : announce::numberChanges(text)) {
        FUZZ_CHECK(c.start >= end && c.length > 0 && c.start + c.length <= text.size());
        end = c.start + c.length;
    }
    FUZZ_CHECK(announce::mendNumbers(text).isValidUtf16());
    for (const QString& phrase : announce::splitPhrases(read, firstMax)) {
        FUZZ_CHECK(!phrase.trimmed().isEmpty());
        FUZZ_CHECK(phrase.size() <= announce::kMaxPhrase);
        FUZZ_CHECK(phrase.isValidUtf16());
    }
    return 0;
}
