// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/QRB4Res.h"
#include "platform/cp932.h"

namespace QRB4Res {

// Measures and cuts text by its CP932 bytes, counting positions from 1; the text overload encodes,
// cuts and decodes again.
int32_t LenB_ASCII(const QString& text) { return static_cast<int32_t>(platform::toCp932(text).size()); }

QByteArray MidB_ASCII(const QByteArray& bytes, int32_t position, int32_t count) {
    if (position < 1 || count <= 0 || position > bytes.size()) return {};
    return bytes.mid(position - 1, count);
}

QString MidB_ASCII(const QString& text, int32_t position, int32_t count) {
    // A cut after a lead byte leaves U+FFFD at the end.
    return platform::fromCp932(MidB_ASCII(platform::toCp932(text), position, count));
}

}  // namespace QRB4Res
