// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A picture surface with a retained image, white when cleared. It takes the
// size of the image it is given.
#include <QImage>
#include <QString>
#include <QWidget>

namespace k72 {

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
    QPaintDevice* device() {
        blankKnown_ = false;
        return &image_;
    }
    // The text the box shows (not in its image) while the image is all white.
    void setBlankHint(const QString& text);
    const QString& blankHint() const { return hint_; }
    // Whether the image is all white.
    bool isBlank() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QImage image_;
    QString hint_;
    mutable bool blank_ = true;
    mutable bool blankKnown_ = false;
};

}  // namespace k72
