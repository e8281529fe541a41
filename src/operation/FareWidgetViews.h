#pragma once
// The fare operation's views over the real windows: each getter reads the
// window's control when it is called.
#include <functional>

#include "operation/FareViews.h"

class Form1;
class frmCtl;
namespace k72 {
class OptionSettings;
}

// Reads the options of the run; showModal shows the options dialog.
class OptionsDialogView final : public FareOptionsView {
public:
    OptionsDialogView(const k72::OptionSettings* options, std::function<void()> showDialog)
        : o_(options), show_(std::move(showDialog)) {}
    QString fareFolder() const override;
    QString tapeFolder() const override;
    QString soundFile(int box) const override;
    bool stepSoundAlways() const override;
    int stepSoundColumn() const override;
    bool stepSoundWaits() const override;
    int dateMode() const override;
    QString fixedDate() const override;
    bool infoDigitOn(int k) const override;
    int infoCell(int k) const override;
    bool rowNumberFromZero() const override;
    int infoColumn() const override;
    bool ticketPreviewOn() const override;
    QString ticketPlugin() const override;
    int16_t tsugiwaOption() const override;
    void showModal() override;

private:
    const k72::OptionSettings* o_;
    std::function<void()> show_;
};

class OperationPanelView final : public FarePanelView {
public:
    explicit OperationPanelView(frmCtl* panel) : p_(panel) {}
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

private:
    frmCtl* p_;
};

class DisplayWindowView final : public FareDisplayView {
public:
    explicit DisplayWindowView(Form1* display) : f_(display) {}
    void setCell(int i, const DegitValue& value) override;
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
    Form1* f_;
};
