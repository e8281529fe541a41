// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two settings records the kill test alternates between: large enough that
// a save takes a while, different in size and in every text.
#include <QString>

#include "settings/SettingsRecord.h"

namespace killrecords {

inline k72::SettingsRecord record(int which) {
    k72::SettingsRecord r;
    const QChar c = which ? QChar(u'乙') : QChar(u'a');
    const int length = which ? 16000 : 30000;  // bytes in code page 932
    const QString text(which ? length / 2 : length, c);
    for (QString* t : {&r.option.FareFolder, &r.option.TapeFolder, &r.option.OffPanelFile, &r.option.On1PanelFile,
                       &r.option.On2PanelFile, &r.option.RouteSetSound, &r.option.ResetSound, &r.option.StepSound,
                       &r.option.StepSound1, &r.option.StepSound2, &r.option.StepSound3, &r.option.TapeSound,
                       &r.option.TapeSound1, &r.option.TapeSound2, &r.option.TapeSound3, &r.option.SeiriPlgFile})
        *t = text;
    r.option.FixedDate = which ? QStringLiteral("2026/12/20") : QStringLiteral("1999/01/01");
    r.ctrlData.ScrollSpeed = which ? 2000 : 1;
    r.form.DisplayLeft = which ? -1440 : 2880;
    r.degit[0].FillZero = int16_t(which + 1);
    return r;
}

}  // namespace killrecords
