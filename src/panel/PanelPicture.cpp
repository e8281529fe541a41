#include "panel/PanelPicture.h"

#include <QImage>
#include <QResource>
#include <utility>

QPixmap builtInPanelPicture() {
    // Made once from the raw pixels in the program's resources; copies share them.
    static const QPixmap picture = [] {
        constexpr int kWidth = 621;
        constexpr int kHeight = 330;
        constexpr int kStride = (kWidth + 3) / 4 * 4;
        const QResource raw(QStringLiteral(":/panel/panel.gray8"));
        if (!raw.isValid() || raw.compressionAlgorithm() != QResource::NoCompression ||
            raw.size() != qint64(kStride) * kHeight)
            return QPixmap();
        // Kept grey and handed over as it is: the pixmap reads the pixels
        // where they lie in the program's image, without a copy.
        QImage pixels(raw.data(), kWidth, kHeight, kStride, QImage::Format_Grayscale8);
        return QPixmap::fromImage(std::move(pixels), Qt::NoFormatConversion);
    }();
    return picture;
}
