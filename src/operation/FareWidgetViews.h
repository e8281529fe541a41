// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fare operation's views over the real windows: each getter reads the
// window's control when it is called.
#include <functional>

#include "operation/FareViews.h"

// Adapts the two real windows to the narrow interfaces the fare operation works with, one adapter
// per window. The adapters hold plain pointers, so forward declarations are enough here and the
// window headers are needed just in the implementation.
class Form1;
class frmCtl;

namespace k72 {

// Keeps no panel state itself: the route date and the saved mode are also stored in the panel, so
// they outlive this view.
class OperationPanelView final : public FarePanelView {
public:
    // showOptions shows the options dialog modally.
    OperationPanelView(frmCtl* panel, std::function<void()> showOptions)
        : p_(panel), showOptions_(std::move(showOptions)) {}
    QString routeText(int source) const override;
    QString sectionText(int source) const override;
    bool lateNight() const override;
    int16_t companyIndex() const override;
    void enableStepping() override;
    void setClearableEnabled(bool enabled) override;
    void setAnnouncementsEnabled(bool enabled) override;
    void clearPreview() override;
    void drawPreview(const TicketPreview& ticket) override;
    QString routeDate() const override;
    void setRouteDate(const QString& date) override;
    int16_t savedTsugiwaMode() const override;
    void setSavedTsugiwaMode(int16_t mode) override;
    void setWindowEnabled(bool enabled) override;
    void showMessage(const QString& text) override;
    void showTextDialog(const QString& text) override;
    void showOptionsDialog() override;

private:
    // Not owned and not checked for null; the panel must outlive this view.
    frmCtl* p_;
    // Called without a test for emptiness, and an empty std::function throws when called. It must
    // return after the dialog is hidden again, as showOptionsDialog() promises.
    std::function<void()> showOptions_;
};

class DisplayWindowView final : public FareDisplayView {
public:
    explicit DisplayWindowView(Form1* display) : f_(display) {}
    void setCell(int i, const degit::DegitValue& value) override;
    void resetCell(int i, bool lit) override;
    int16_t tsugiwaMode() const override;
    void setTsugiwaMode(int16_t mode) override;
    void setStopName(const QString& name) override;
    void setNotice(const QString& text) override;
    void setScroll(int16_t speed, int32_t startWait) override;
    void clearClock() override;
    void resumeClock() override;
    void setWindowEnabled(bool enabled) override;

private:
    // Not owned; the display window must exist for as long as this view is used.
    Form1* f_;
};

}  // namespace k72
