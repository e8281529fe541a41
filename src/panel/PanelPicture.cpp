#include "panel/PanelPicture.h"

QPixmap builtInPanelPicture() {
    // Decoded once; copies share the pixels.
    static const QPixmap picture(QStringLiteral(":/panel/panel.png"));
    return picture;
}
