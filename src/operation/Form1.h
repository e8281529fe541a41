// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The display window: the simulated fare display. Borderless, 621 x 330,
// shown in the taskbar, shaped with rounded corners and dragged with the left
// mouse button anywhere on its own surface.
#include <QPixmap>
#include <QPoint>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "operation/DisplayToolsHost.h"
#include "settings/SettingsRecord.h"

class ChimeiCtl_DX;
class QLabel;
class QTimer;
class R_Degit;
namespace k72 {
class DisplayTools;
class ScaledDisplay;
}  // namespace k72

class Form1 : public QWidget, public k72::DisplayToolsHost {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 621;
    static constexpr int kClientHeight = 330;

    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    // Left edges of the ten grid columns, tops of the five rows of fare cells
    // and of their ticket-number labels.
    static constexpr std::array<int, 10> kColumnLeft{49, 103, 158, 213, 268, 322, 377, 432, 486, 543};
    static constexpr std::array<int, 5> kCellTop{127, 167, 206, 245, 284};
    static constexpr std::array<int, 5> kLabelTop{111, 150, 189, 228, 268};

    // The stop-name element.
    ChimeiCtl_DX* ChimeiCtl = nullptr;
    // Degit(1)..Degit(50) are the fare cells, Degit(0) a hidden spare.
    std::array<R_Degit*, 51> Degit{};
    // Ticket-number labels above the cells; lblSeiriNum(0) is a hidden spare.
    std::array<QLabel*, 51> lblSeiriNum{};
    // The clock: hours and minutes, hidden as designed.
    std::array<R_Degit*, 2> TimeDegit{};
    // The clock's 1000 ms timer, off as designed.
    QTimer* Timer1 = nullptr;
    // Picture holders: the built-in panel picture and the two backlight pictures.
    std::array<QPixmap, 3> imgRes;

    // Clock tick: hours and minutes of the current time into the clock elements.
    void Timer1_Timer();
    // Double-click on fare cell k: the cell's settings dialog, then its number
    // format copied to all fifty cells.
    void Degit_DblClick(int k);
    // The window disabled while a cell's settings dialog is open.
    void setOperationPanel(QWidget* panel) { panel_ = panel; }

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

    // The whole display at a whole multiple of its size (1 to 4), nearest
    // neighbour; the elements keep their 1x geometry (see ScaledDisplay).
    int displayScale() const override;
    void setDisplayScale(int scale) override;
    // Where the elements live: this window at 1x, the stage when scaled.
    QWidget* surface() const override;
    // The display at 1x as it is now.
    QImage displayFrame() override;
    QWidget& displayWindow() override { return *this; }
    QSize displaySize() const override { return {kClientWidth, kClientHeight}; }
    void onScaleChanged(QObject* context, std::function<void()> changed) override;
    // The window's own background (the panel picture) for the region.
    void paintSurface(QPainter& p, const QRegion& region) const;
    // The display's context menu: sizes, pictures and recordings.
    k72::DisplayTools* tools();

signals:
    void displayScaleChanged(int scale);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void closeEvent(QCloseEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;
    void childEvent(QChildEvent*) override;

private:
    void createElements();

    QWidget* panel_ = nullptr;
    QPixmap picture_;
    bool manualDrag_ = false;
    QPoint dragOffset_;  // from the window's top-left to the grab point
    std::function<void()> closeRequest_;
    std::unique_ptr<k72::ScaledDisplay> scaled_;
    k72::DisplayTools* tools_ = nullptr;
};
