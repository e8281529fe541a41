// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file reader on any bytes: a damaged image is refused whole and
// leaves the record untouched; an accepted one writes an image that reads
// back to itself.
#include "fuzzsupport.h"
#include "settings/SettingsRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    k72::SettingsRecord record;
    record.option.FareFolder = QStringLiteral("untouched");
    const QByteArray untouched = k72::encodeSettings(record);
    const k72::SettingsDecodeResult result = k72::decodeSettings(bytes, &record);
    if (!result.ok()) {
        // A text length, a list index, a check box or option value and a panel value are named;
        // a number cut off by the end may not be.
        if (result.error != k72::SettingsDecodeError::EndOfData) FUZZ_CHECK(!result.field.isEmpty());
        FUZZ_CHECK(k72::encodeSettings(record) == untouched);
        return 0;
    }
    QStringList changed;
    const QByteArray image = k72::encodeSettings(record, &changed);
    FUZZ_CHECK(image.size() >= k72::kSettingsFixedBytes && image.size() <= k72::kMaxSettingsBytes);
    k72::SettingsRecord again;
    FUZZ_CHECK(k72::decodeSettings(image, &again).ok());
    FUZZ_CHECK(k72::encodeSettings(again) == image);
    return 0;
}
