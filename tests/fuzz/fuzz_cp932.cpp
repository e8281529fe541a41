// SPDX-License-Identifier: GPL-3.0-or-later
// Code page 932 and the byte-string functions on any bytes: decoding never
// fails, encoding the decoded text gives it back, and the byte cuts stay
// within the bytes they cut.
#include "fuzzsupport.h"
#include "platform/QRB4Res.h"
#include "platform/cp932.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const auto position = in.take<int32_t>();
    const auto count = in.take<int32_t>();
    const QByteArray bytes = in.rest();

    const QString text = platform::fromCp932(bytes);
    FUZZ_CHECK(text.size() <= bytes.size());
    bool ok = false;
    const QByteArray encoded = platform::toCp932(text, &ok);
    FUZZ_CHECK(ok == !text.contains(QChar(0xFFFD)));
    if (ok) {
        // A character may have two forms (0xED40 and 0xFA5C): the text, not the bytes, comes back.
        FUZZ_CHECK(encoded.size() == bytes.size());
        FUZZ_CHECK(platform::fromCp932(encoded) == text);
        FUZZ_CHECK(platform::toCp932(platform::fromCp932(encoded)) == encoded);
    }
    FUZZ_CHECK(QRB4Res::LenB_ASCII(text) == encoded.size());
    // A lead byte alone at the end is an incomplete character.
    if (bytes.size() == 1 && platform::isCp932LeadByte(static_cast<unsigned char>(bytes[0])))
        FUZZ_CHECK(text == QString(QChar(0xFFFD)));

    const QByteArray cut = QRB4Res::MidB_ASCII(encoded, position, count);
    FUZZ_CHECK(cut.size() <= std::max(count, 0));
    if (!cut.isEmpty()) FUZZ_CHECK(encoded.mid(position - 1, cut.size()) == cut);
    const QString cutText = QRB4Res::MidB_ASCII(text, position, count);
    FUZZ_CHECK(cutText == platform::fromCp932(cut));
    return 0;
}
