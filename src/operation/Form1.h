#pragma once
// The display window: the simulated fare display. Borderless, 621 x 330,
// shown in the taskbar, shaped with rounded corners and dragged with the left
// mouse button anywhere on its own surface.
#include <QPixmap>
#include <functional>
#include <QPoint>
#include <QWidget>

#include "operation/WindowShares.h"

class Form1 : public QWidget {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 621;
    static constexpr int kClientHeight = 330;

    explicit Form1(QWidget* parent = nullptr);

    // The background picture (the panel picture of the backlight state).
    // Without one the window shows a plain placeholder.
    void setPanelPicture(const QPixmap& picture);
    QPixmap panelPicture() const { return picture_; }

    // Gives the window its rounded shape over the whole client area, corner
    // ellipse 3 x 3, and redraws it.
    void applyShape();

    // The window's position for the settings record, in 1/1440 inch.
    void GetFormInfo(k72::FormInfo& info) const;
    void SetFormInfo(const k72::FormInfo& info);

    // Where a close request of the window goes (the panel's close question);
    // without one the request is refused.
    void setCloseRequestHandler(std::function<void()> handler) { closeRequest_ = std::move(handler); }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void closeEvent(QCloseEvent*) override;

private:
    QPixmap picture_;
    bool manualDrag_ = false;
    QPoint dragOffset_;  // from the window's top-left to the grab point
    std::function<void()> closeRequest_;
};
