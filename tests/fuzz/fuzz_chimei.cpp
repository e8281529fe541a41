// SPDX-License-Identifier: GPL-3.0-or-later
// The stop-name layout on any name: the slots cover the name's bytes exactly,
// one or two bytes each and never half a character, the quick measure agrees
// with the full layout, and every slot's cell lies on the strip.
#include "elements/ChimeiLayout.h"
#include "fuzzsupport.h"
#include "platform/cp932.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const uint8_t choice = in.take<uint8_t>();
    const int prefixMode = choice % 4 - 1;  // -1..2, the stored TsugiwaMode and one value beyond
    const QByteArray rest = in.rest();
    // Mostly names as a fare file stores them; sometimes text with characters code page 932 lacks.
    const QString name = choice & 0x80 ? QString::fromUtf8(rest) : platform::fromCp932(rest);

    const chimei::Layout full = chimei::layoutName(name, prefixMode);
    const chimei::Layout quick = chimei::measureName(name, prefixMode);
    FUZZ_CHECK(full.bytes == quick.bytes && full.slotEnds == quick.slotEnds);
    FUZZ_CHECK(full.cells == quick.cells && full.stripWidth == quick.stripWidth && full.start == quick.start &&
               full.step == quick.step && full.scrolls == quick.scrolls);
    FUZZ_CHECK(full.slotCount == full.placed.size() && size_t(full.slotCount) == full.slotEnds.size());
    FUZZ_CHECK(full.byteLength == full.bytes.size());

    QByteArray joined;
    int32_t end = 0;
    for (qsizetype k = 0; k < full.placed.size(); ++k) {
        const chimei::Slot& slot = full.placed[k];
        FUZZ_CHECK(slot.bytes.size() == 1 || slot.bytes.size() == 2);
        // A lead byte starts a two-byte slot of its own character, or ends the name.
        if (platform::isCp932LeadByte(static_cast<unsigned char>(slot.bytes[0])))
            FUZZ_CHECK(slot.bytes.size() == 2 || k + 1 == full.placed.size());
        end += int32_t(slot.bytes.size());
        FUZZ_CHECK(full.slotEnds[size_t(k)] == end);
        FUZZ_CHECK(slot.x >= 0 && slot.x + chimei::kCell <= full.stripWidth);
        joined += slot.bytes;
        (void)chimei::nameFace(choice >> 4, chimei::firstCharCode(slot.bytes));
        (void)chimei::replaceSlotText(slot.text);
    }
    FUZZ_CHECK(joined == full.bytes);
    FUZZ_CHECK(chimei::cutSlots(full.bytes).size() == full.slotCount);
    return 0;
}
