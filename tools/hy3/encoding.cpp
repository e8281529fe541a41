// SPDX-License-Identifier: GPL-3.0-or-later
#include "encoding.h"

#include <QStringDecoder>

namespace hy3::encoding {

std::optional<Encoding> fromName(const QString& name) {
    const QString n = name.toLower();
    if (n == QLatin1String("utf-8") || n == QLatin1String("utf8")) return Encoding::Utf8;
    if (n == QLatin1String("cp932") || n == QLatin1String("shift_jis") || n == QLatin1String("sjis"))
        return Encoding::Cp932;
    return std::nullopt;
}

Encoding detect(const QByteArray& bytes, bool cut) {
    // A decoder that keeps its state holds back a character cut off at the end; one
    // without state counts it as an error.
    QStringDecoder decoder(QStringDecoder::Utf8, cut ? QStringDecoder::Flag::Default : QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    return decoder.hasError() ? Encoding::Cp932 : Encoding::Utf8;
}

}  // namespace hy3::encoding
