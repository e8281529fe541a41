#pragma once
// A picture surface with a retained image, white when cleared. It takes the
// size of the image it is given.
#include <QImage>
#include <QWidget>

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // Empties the picture to white at the current size.
    void clear();
    // Shows img and resizes the box to it.
    void setImage(const QImage& img);
    const QImage& image() const { return image_; }
    // The image to draw on; call update() afterwards.
    QPaintDevice* device() { return &image_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QImage image_;
};
