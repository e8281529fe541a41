/*
 * Keeps a picture in image_ and copies it to the widget at each paint, while resizeEvent brings
 * the image to the widget's new size.
 */
#include "operation/PictureBox.h"

#include <QPainter>

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    // Qt no longer clears the background, so paintEvent has to fill the whole box itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::clear() {
    image_ = QImage(size(), QImage::Format_RGB32);
    image_.fill(Qt::white);
    update();
}

void PictureBox::setImage(const QImage& img) {
    image_ = img.convertToFormat(QImage::Format_RGB32);
    // image_ is already replaced here, so resizeEvent finds equal sizes and leaves it alone.
    resize(image_.size());
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.drawImage(0, 0, image_);
}

void PictureBox::resizeEvent(QResizeEvent*) {
    if (image_.size() == size()) return;
    QImage grown(size(), QImage::Format_RGB32);
    grown.fill(Qt::white);
    QPainter p(&grown);
    // The old picture stays at the top left: growing adds white, shrinking cuts it off.
    p.drawImage(0, 0, image_);
    p.end();
    image_ = grown;
}
