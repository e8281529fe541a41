// SPDX-License-Identifier: GPL-3.0-or-later
// An operator's panel picture of any bytes, read as the backlight reads it:
// either a picture within the panel bounds or one of the failure codes, and
// never more memory than the reader's limit.
#include "fuzzsupport.h"
#include "panel/Backlight.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::init(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString path = fuzz::scratchPath("panel.pic");
    fuzz::writeFile(path, QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    const mdlK72_000::PanelPictureLoad loaded = mdlK72_000::loadPanelPicture(path);
    if (loaded.code == 0) {
        FUZZ_CHECK(!loaded.image.isNull());
        FUZZ_CHECK(loaded.image.width() <= mdlK72_000::kMaxPanelSide &&
                   loaded.image.height() <= mdlK72_000::kMaxPanelSide);
        FUZZ_CHECK(qint64(loaded.image.width()) * loaded.image.height() <= mdlK72_000::kMaxPanelPixels);
    } else {
        FUZZ_CHECK(loaded.image.isNull());
        FUZZ_CHECK(loaded.code == 53 || loaded.code == 75 || loaded.code == 57 || loaded.code == 481);
    }
    return 0;
}
