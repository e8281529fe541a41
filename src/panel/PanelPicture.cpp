// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/PanelPicture.h"

#include <QImage>
#include <QResource>

QPixmap builtInPanelPicture() {
    // Made once from the raw pixels in the program's resources; copies share them.
    static const QPixmap picture = [] {
        constexpr int kWidth = kPanelSize.width();
        constexpr int kHeight = kPanelSize.height();
        const QResource raw(QStringLiteral(":/panel/panel.rgb32"));
        if (!raw.isValid() || raw.compressionAlgorithm() != QResource::NoCompression ||
            raw.size() != qint64(kWidth) * kHeight * 4)
            return QPixmap();
        return QPixmap::fromImage(QImage(raw.data(), kWidth, kHeight, kWidth * 4, QImage::Format_RGB32));
    }();
    return picture;
}
