// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The options of the run: the options share of the settings record is the
// working copy of every option. The options dialog, built when first needed,
// shows the share and writes each change of a control into it at once; the
// other parts read the share when they act. SetProp pushes the display
// options out; SetOptionInfo restores a share as the dialog's controls would
// take it, with the effects their changes have.
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "settings/DisplayOptions.h"
#include "settings/OptionFields.h"
#include "settings/SettingsRecord.h"

namespace k72 {

class OptionSettings {
public:
    // Works on info, which must outlive it.
    explicit OptionSettings(OptionInfo& info) : info_(&info) {}

    // The dialog's design state: the share without a file before the model
    // defaults (the designed ticket-number colours), the fixed date today.
    static OptionInfo designState();

    const OptionInfo& info() const { return *info_; }

    // Stores a value as a change of its control does: an option button holds
    // -1 (any non-zero value) or 0, and one set to -1 clears the others of its
    // group. store leaves the dialog alone (the dialog's own changes); set
    // also shows the field there.
    void store(const OptionField& f, const QString& value);
    void store(const OptionField& f, int16_t value);
    void store(const OptionField& f, uint32_t value);
    template <class T, class V>
    void set(T OptionInfo::*member, V value) {
        const OptionField& f = *optionField(member);
        store(f, T(value));
        if (showField) showField(f);
    }

    // The share into out (the share is the working copy: nothing to collect).
    void GetOptionInfo(OptionInfo& out) const { out = *info_; }
    // Restores in: field by field in the restore order, each shown in the
    // dialog as it is set; the backlight hook after the panel pictures, the
    // digit sample after the digit colours, the plug-in hook last. A value
    // its control cannot hold (a list index beyond its entries, a check-box
    // value outside 0..2) stops the restore there: error 380 naming the
    // control, what came before it restored.
    struct RestoreError {
        int code = 0;
        QString description;
    };
    RestoreError SetOptionInfo(const OptionInfo& in);

    // The display options as the share holds them now, and SetProp, which
    // hands them to setPropHook.
    DisplayOptions displayOptions() const;
    void SetProp();

    // The options as the parts that act on them read them, each as its
    // control means it: a check box counts as on only when ticked (1, not
    // grey), an option button when selected, a list index as the cell 1..50
    // or the data column 1..150 it names.
    QString fareFolder() const { return info_->FareFolder; }  // Text2(0)
    QString tapeFolder() const { return info_->TapeFolder; }  // Text2(1)
    // The sound file of box 0..10, txtSelectSound(box); empty for a box the
    // dialog has not (2) or beyond.
    QString soundFile(int box) const;
    // The step sound: always box 7 (Option2(0)), otherwise by the value of a
    // data column, Combo1's; played to its end first (Option6(0) "同期再生").
    bool stepSoundAlways() const { return info_->StepSoundAlways != 0; }
    int stepSoundColumn() const { return info_->StepSoundColumn + 1; }
    bool stepSoundWaits() const { return info_->StepSoundSync != 0; }
    // The ticket date: 0 the date of each presentation (Option4(0)), 1 the
    // date of the route setting (Option4(1)), 2 the fixed date (Option4(2)).
    // A file with more than one selected takes them in that order from 1.
    int dateMode() const;
    QString fixedDate() const { return info_->FixedDate; }  // Label10
    // Information digit k, 0 the row number, 1 the ticket number, 2 the route,
    // 3 a data column's value: whether it is shown (Check3(k)) and in which
    // cell (Combo4(k), 1..50); off and cell 0 for another k.
    bool infoDigitOn(int k) const;
    int infoCell(int k) const;
    bool rowNumberFromZero() const { return info_->InfoOrderFromZero == 1; }  // Check3(4)
    int infoColumn() const { return info_->InfoColumn + 1; }                  // Combo4(4)
    bool ticketPreviewOn() const { return info_->UseSeiriPrev == 1; }         // chkUseSeiriPrev
    QString ticketPlugin() const { return info_->SeiriPlgFile; }              // txtSeiriPlgDir
    int16_t tsugiwaMode() const { return info_->TsugiwaMode; }                // Combo6

    // The text fields the settings file cannot keep as they are (savableText),
    // in file order. They serve until the program ends.
    std::vector<const OptionField*> unsavableTexts() const;

    std::function<void(const DisplayOptions&)> setPropHook;
    // The panel's Option4_Click with its backlight state, run by SetOptionInfo
    // once the panel pictures are restored.
    std::function<void()> backlightHook;
    // Loads the ticket plug-in at the path, run last by SetOptionInfo.
    std::function<void(const QString& path)> loadPluginHook;

    // The dialog, while there is one: shows a field changed from outside it,
    // and shows the digit colours in its sample once they are restored.
    std::function<void(const OptionField&)> showField;
    std::function<void()> showDigitSample;

private:
    OptionInfo* info_;
};

}  // namespace k72
