#include "operation/Startup.h"

#include <QApplication>
#include <QGroupBox>
#include <QScreen>

#include "announce/mdlR_Tape.h"
#include "announce/mdlSndAPI.h"
#include "elements/ChimeiCtl_DX.h"
#include "elements/R_Degit.h"
#include "operation/DisplayScale.h"
#include "operation/FareOperation.h"
#include "operation/FareWidgetViews.h"
#include "operation/Form1.h"
#include "operation/PanelButton.h"
#include "operation/PictureBox.h"
#include "operation/SettingsWiring.h"
#include "operation/frmCtl.h"
#include "panel/PanelPicture.h"
#include "settings/PluginPage.h"
#include "settings/frmOption.h"

namespace k72 {
namespace {
void run(const std::function<void()>& step) {
    if (step) step();
}

// The saved size, as far as the screen the display is on can show it.
void restoreDisplayScale(Form1& display) {
    const QScreen* screen = display.screen();
    const QSize available = screen ? screen->availableGeometry().size() : QSize(Form1::kClientWidth, Form1::kClientHeight);
    const QSize base(Form1::kClientWidth, Form1::kClientHeight);
    display.setDisplayScale(std::min(loadDisplayScale(), largestFittingScale(base, available)));
}
}  // namespace

Program::Program() : settingsFile(mdlIniIoEx::SettingsFilePath()) {
    startup.CloseAllSounds = [] { mdlSndAPI::CloseAllSounds(); };
    startup.ResetFareDigits = [this] {
        for (int i = 1; i <= 50; ++i) form1_->Degit[i]->setValue(DegitValue::integer(0));
    };
    // The built-in panel picture into the display window and its holders;
    // the ticket-number part of the model defaults comes with the labels.
    startup.ApplyModelDefaults = [this] {
        const QPixmap panel = builtInPanelPicture();
        form1_->imgRes[0] = panel;
        form1_->imgRes[1] = panel;
        form1_->imgRes[2] = panel;
        form1_->setPanelPicture(form1_->imgRes[0]);
    };
    // No speech back end yet: the announcement group stays "音合使用不可".
    startup.InitSpeech = [] { mdlR_Tape::setSpeechAvailable(false); };
    startup.ReadSettingsFile = [this] {
        mdlIniIoEx::LoadSettings(settingsHost(form1_.get(), ctl_.get(), option_.get()), settingsFile);
    };
    shutdown.ClearStopName = [this] { form1_->ChimeiCtl->SetChimei(QString()); };
    shutdown.CloseAllSounds = [] { mdlSndAPI::CloseAllSounds(); };
    shutdown.WriteSettingsFile = [this] {
        mdlIniIoEx::SaveSettings(settingsHost(form1_.get(), ctl_.get(), option_.get()), settingsFile);
    };
    endProgram = [] {
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
        QCoreApplication::exit(0);
    };
}

Program::~Program() = default;

void Program::start() {
    R_Degit::installDialogSample();
    run(startup.CloseAllSounds);                // 1
    form1_ = std::make_unique<Form1>();
    run(startup.ResetFareDigits);               // 2
    option_ = std::make_unique<frmOption>();    // 3, 4: loaded, hidden
    option_->hide();
    run(startup.ApplyModelDefaults);            // 3

    ctl_ = std::make_unique<frmCtl>(form1_.get());  // 5: its load step runs on show
    connectOperation();
    ctl_->setLoadHook([this] { run(startup.InitSpeech); });
    ctl_->setShutdownHandler([this] { runShutdown(); });
    form1_->setCloseRequestHandler([this] { ctl_->close(); });
    ctl_->show();

    ctl_->raise();                              // 6: top of the z-order, not topmost
    form1_->move(0, 0);                         // 7
    ctl_->placeBottomRight();                   // 8
    form1_->applyShape();                       // 9
    form1_->update();                           // 10
    run(startup.ReadSettingsFile);              // 11
    restoreDisplayScale(*form1_);               // the size chosen in the display's menu
    form1_->show();                             // 12
}

void Program::connectOperation() {
    displayView_ = std::make_unique<DisplayWindowView>(form1_.get());
    panelView_ = std::make_unique<OperationPanelView>(ctl_.get());
    optionsView_ = std::make_unique<OptionsDialogView>(option_.get());
    operation_ = std::make_unique<FareOperation>(*displayView_, *panelView_, *optionsView_);
    FareOperation* op = operation_.get();
    frmCtl* ctl = ctl_.get();
    form1_->setOperationPanel(ctl);
    ctl->setSoundRequest([op](int box, const QString& channel, bool wait) { op->PlaySoundBox(box, channel, wait); });
    QObject::connect(ctl, &frmCtl::setRouteRequested, op, &FareOperation::SetRoute);
    QObject::connect(ctl, &frmCtl::stepRequested, op, &FareOperation::StepData);
    QObject::connect(ctl, &frmCtl::displayClearToggled, op, &FareOperation::DisplayClear);
    QObject::connect(ctl, &frmCtl::settingsRequested, op, &FareOperation::ShowSettings);
    QObject::connect(ctl, &frmCtl::versionRequested, op, &FareOperation::ShowVersion);
    QObject::connect(ctl, &frmCtl::scrollSettingsChanged, op, &FareOperation::ApplyScrollSettings);
    // A loaded ticket plug-in sizes the panel's preview and fills its company list.
    option_->pluginPage->setPanelControls(ctl->picSeirikenPrev, ctl->Combo1);
    // The announcement data reports to the panel's announcement group.
    mdlR_Tape::setGroupSink([ctl](bool enabled) { ctl->grpR_Tape->setEnabled(enabled); },
                            [ctl] {
                                for (PanelButton* b : {ctl->cmdTapeNext, ctl->cmdTapeBack, ctl->cmdTapeStop,
                                                       ctl->cmdTapeSet})
                                    b->setEnabled(true);
                            });
}

void Program::runShutdown() {
    run(shutdown.ClearStopName);      // 2
    run(shutdown.CloseAllSounds);     // 3
    run(shutdown.ReleaseSpeech);      // 4
    run(shutdown.WriteSettingsFile);  // 5
    run(endProgram);                  // 6
}

}  // namespace k72

int runK72(QApplication& app) {
    // Only the panel's close question ends the program.
    app.setQuitOnLastWindowClosed(false);
    k72::Program program;
    program.start();
    return app.exec();
}
