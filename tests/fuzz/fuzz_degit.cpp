// SPDX-License-Identifier: GPL-3.0-or-later
// The digit formatter on any value and format: the shown text holds at most
// Keta characters, and a zero fill keeps an integer's value.
#include <cmath>

#include "elements/DegitFormat.h"
#include "fuzzsupport.h"

using degit::DegitFormat;
using degit::DegitValue;

// Cuts the four format fields and a kind byte off the front of the input and builds the value from
// what follows; a short input still runs, with zeros for what is missing. The value goes through
// shownText, then separately through substituteZero and fillZeros, whose integer result can be
// read back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    DegitFormat format;
    format.keta = in.take<int16_t>();
    format.shift = in.take<int16_t>();
    format.fillZero = in.take<int16_t>();
    format.zeroMode = in.take<int16_t>();
    const uint8_t kind = in.take<uint8_t>();
    DegitValue value;
    switch (kind % 3) {
        case 0:
            value = DegitValue::integer(in.take<int16_t>());
            break;
        case 1:
            value = DegitValue::real(in.take<double>());
            break;
        default:
            value = DegitValue::text(QString::fromUtf8(in.rest()));
            break;
    }
    const QString shown = degit::shownText(value, format);
    FUZZ_CHECK(format.keta > 0 ? shown.size() <= format.keta : shown.isEmpty());

    const DegitValue substituted = degit::substituteZero(value, format.zeroMode);
    const QString filled = degit::fillZeros(substituted, format.fillZero);
    if (substituted.isInteger()) {
        bool ok = false;
        // Compared with the substituted value, not the first one: 7 filled to 007 must read as 7.
        // The && lets toInt set ok before it is tested.
        FUZZ_CHECK(filled.toInt(&ok) == substituted.toInteger() && ok);
    }
    if (value.isText()) (void)degit::readsAsNumber(value.toText());
    return 0;
}
