// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads barcodes back from an image with zbar, as a scanner would.
#include <QImage>
#include <QStringList>

namespace testsupport {

// The data of every barcode zbar finds in image, each as "SYMBOLOGY:data"
// (for example "CODE-128:00012003").
QStringList readBarcodes(const QImage& image);

}  // namespace testsupport
