#include "operation/Startup.h"

#include <QApplication>

#include "operation/Form1.h"
#include "operation/frmCtl.h"
#include "settings/frmOption.h"

namespace k72 {
namespace {
void run(const std::function<void()>& step) {
    if (step) step();
}
}  // namespace

Program::Program() {
    endProgram = [] {
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
        QCoreApplication::exit(0);
    };
}

Program::~Program() = default;

void Program::start() {
    run(startup.CloseAllSounds);                // 1
    form1_ = std::make_unique<Form1>();
    run(startup.ResetFareDigits);               // 2
    option_ = std::make_unique<frmOption>();    // 3, 4: loaded, hidden
    option_->hide();
    run(startup.ApplyModelDefaults);            // 3

    ctl_ = std::make_unique<frmCtl>(form1_.get());  // 5: its load step runs on show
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
    form1_->show();                             // 12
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
