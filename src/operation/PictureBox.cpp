// SPDX-License-Identifier: GPL-3.0-or-later
#include "operation/PictureBox.h"

#include <QPainter>

namespace k72 {

// The box repaints from a retained image and draws the hint over it on screen only. Whether the
// image is blank is worked out on demand and cached; setImage and device() drop that cached
// answer. The opaque attribute holds because paintEvent fills the whole box first.
PictureBox::PictureBox(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void PictureBox::clear() {
    image_ = QImage(size(), QImage::Format_RGB32);
    image_.fill(Qt::white);
    blank_ = blankKnown_ = true;
    update();
}

void PictureBox::setBlankHint(const QString& text) {
    hint_ = text;
    update();
}

bool PictureBox::isBlank() const {
    if (!blankKnown_) {
        blank_ = true;
        const QRgb white = qRgb(255, 255, 255);
        for (int y = 0; y < image_.height() && blank_; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image_.constScanLine(y));
            for (int x = 0; x < image_.width(); ++x)
                if ((line[x] | 0xFF000000u) != white) {
                    blank_ = false;
                    break;
                }
        }
        blankKnown_ = true;
    }
    return blank_;
}

void PictureBox::setImage(const QImage& img) {
    // isBlank reads the rows as 32-bit pixels, so the format is fixed here.
    image_ = img.convertToFormat(QImage::Format_RGB32);
    blankKnown_ = false;
    // The image must be in place before this: resizeEvent then finds the sizes equal and leaves it
    // alone.
    resize(image_.size());
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.drawImage(0, 0, image_);
    // Without a hint the pixel scan is skipped.
    if (!hint_.isEmpty() && isBlank()) {
        p.setPen(QColor(0x60, 0x60, 0x60));
        p.drawText(rect().adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, hint_);
    }
}

void PictureBox::resizeEvent(QResizeEvent*) {
    if (image_.size() == size()) return;
    QImage grown(size(), QImage::Format_RGB32);
    grown.fill(Qt::white);
    QPainter p(&grown);
    // The old picture stays at the top left; a smaller box crops it.
    p.drawImage(0, 0, image_);
    p.end();
    image_ = grown;
}

}  // namespace k72
