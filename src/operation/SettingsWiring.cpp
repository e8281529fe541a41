// SPDX-License-Identifier: GPL-3.0-or-later
#include "operation/SettingsWiring.h"

#include <QGuiApplication>
#include <QScreen>

#include "operation/Form1.h"
#include "operation/ScreenFit.h"
#include "operation/frmCtl.h"
#include "settings/OptionSettings.h"

namespace k72 {

// Binds the settings file's collect and apply steps to the two windows and the options. The
// callbacks made by settingsHost hold plain pointers, so both windows and the options must outlive
// the host. After a window applies its restored data, its frame is checked against the screens'
// usable areas and it is moved if needed. keepWindowPlaces wraps a finished host so that places
// taken earlier by windowPlaces are saved instead.
QPoint placeOnScreens(const QWidget* window) {
    QList<QRect> areas;
    for (const QScreen* s : QGuiApplication::screens()) areas << s->availableGeometry();
    return fitOnScreens(window->frameGeometry(), areas);
}

WindowPlaces windowPlaces(const Form1& display, const frmCtl& panel) {
    FormInfo form;
    display.GetFormInfo(form);
    CtrlDataInfo ctrl;
    panel.GetCtrlDataInfo(ctrl);
    return {form.DisplayLeft, form.DisplayTop, ctrl.PanelLeft, ctrl.PanelTop};
}

void keepWindowPlaces(mdlIniIoEx::SettingsHost& host, const WindowPlaces& places) {
    // The old callback moves into the capture before the new one is assigned, so it still fills
    // the other fields. The places are written after it, or it would overwrite them.
    host.GetFormInfo = [get = std::move(host.GetFormInfo), places](FormInfo& f) {
        if (get) get(f);
        f.DisplayLeft = places.displayLeft;
        f.DisplayTop = places.displayTop;
    };
    host.GetCtrlDataInfo = [get = std::move(host.GetCtrlDataInfo), places](CtrlDataInfo& c) {
        if (get) get(c);
        c.PanelLeft = places.panelLeft;
        c.PanelTop = places.panelTop;
    };
}

mdlIniIoEx::SettingsHost settingsHost(Form1* display, frmCtl* panel, OptionSettings* options) {
    mdlIniIoEx::SettingsHost host;
    host.owner = display;
    // Degit is read from 1, cells from 0: Degit[1] goes to cells[0] and Degit[50] to cells[49].
    for (int k = 1; k <= 50; ++k) host.cells[k - 1] = display->Degit[k];
    host.clock = display->TimeDegit;
    host.chimei = display->ChimeiCtl;
    host.GetOptionInfo = [options](OptionInfo& o) { options->GetOptionInfo(o); };
    host.SetOptionInfo = [options](const OptionInfo& o) -> mdlIniIoEx::ApplyError {
        const OptionSettings::RestoreError e = options->SetOptionInfo(o);
        return {e.code, e.description};
    };
    host.SetProp = [options] { options->SetProp(); };
    host.GetCtrlDataInfo = [panel](CtrlDataInfo& c) { panel->GetCtrlDataInfo(c); };
    host.SetCtrlDataInfo = [panel](const CtrlDataInfo& c) {
        panel->SetCtrlDataInfo(c);
        const QPoint place = placeOnScreens(panel);
        // For a top-level window pos() includes the frame, as frameGeometry() does, so the two
        // compare directly.
        if (place != panel->pos()) panel->movePanel(place);
    };
    host.GetFormInfo = [display](FormInfo& f) { display->GetFormInfo(f); };
    host.SetFormInfo = [display](const FormInfo& f) {
        display->SetFormInfo(f);
        const QPoint place = placeOnScreens(display);
        if (place != display->pos()) display->move(place);
    };
    return host;
}

}  // namespace k72
