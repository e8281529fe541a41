#include <gtest/gtest.h>

#include <QImage>

#include "platform/QRB4Res.h"
#include "testsupport.h"

// No ticket plug-in format is supported yet: the call draws nothing and reports it.
TEST(TicketDrawing, WithoutSupportedPluginDrawsNothing) {
    testsupport::TempDir dir;
    const QString file = dir.write("ticket.4SP", QByteArray("not a plug-in"));
    for (const QString& path : {file, dir.path() + "/missing.4SP", QString()}) {
        QImage image(220, 93, QImage::Format_RGB32);
        image.fill(Qt::white);
        const QImage before = image;
        EXPECT_EQ(QRB4Res::QR4_DrawSeiriken(path.toLocal8Bit(), &image, "stop", "2008/01/09", "12:00", 12345, 3, 2, 0),
                  0);
        EXPECT_EQ(image, before);
    }
}
