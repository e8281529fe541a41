// SPDX-License-Identifier: GPL-3.0-or-later
// The announcement file reader (tp.csv) on any bytes: a refusal leaves the
// table as it was; an accepted file gives at least one entry.
#include "announce/mdlR_Tape.h"
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    mdlR_Tape::TapeTable table{{QStringLiteral("before"), 1, 2}};
    if (mdlR_Tape::ParseTapeFile(bytes, table)) {
        FUZZ_CHECK(!table.isEmpty());
    } else {
        FUZZ_CHECK(table.size() == 1 && table[0].Text == QStringLiteral("before") && table[0].StepMark == 1 &&
                   table[0].SoundFlag == 2);
    }

    // The same through the file and the module's state: the position stays in the table.
    static const QString folder = fuzz::scratchPath("");
    fuzz::writeFile(folder + QStringLiteral("/7tp.csv"), bytes);
    mdlR_Tape::LoadTapeData(folder, QStringLiteral("7"));
    FUZZ_CHECK(mdlR_Tape::GetTapePosition() >= 0 && mdlR_Tape::GetTapePosition() <= mdlR_Tape::GetTapeCount());
    FUZZ_CHECK(mdlR_Tape::GetTapeCount() == mdlR_Tape::GetTapeTable().size());
    return 0;
}
