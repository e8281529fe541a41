// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The options dialog "オプション": shows and edits the options of the run
// (OptionSettings), bound to them through the field table. Built when first
// needed, shown modally from the panel, only ever hidden again. Each change of
// a control goes into the options at once; a change made to the options from
// outside shows in its control. Its controls keep their designed names. Arrays
// are indexed as the designs index them; an index the design has no control
// for holds nullptr.
#include <QColor>
#include <QDialog>
#include <QPushButton>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "settings/DisplayOptions.h"
#include "settings/OptionSettings.h"
#include "settings/OptionWidgets.h"
#include "settings/SettingsRecord.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;
class QUrl;
class R_Degit;
namespace options {
class PluginPage;
}

class frmOption : public QDialog {
    Q_OBJECT
public:
    // A dialog with options of its own, in the design state.
    explicit frmOption(QWidget* parent = nullptr);
    // A dialog over the options of the run.
    explicit frmOption(k72::OptionSettings& settings, QWidget* parent = nullptr);
    ~frmOption() override;

    k72::OptionSettings& settings() const { return *settings_; }

    // The options' SetProp, display options, collect and restore steps.
    using RestoreError = k72::OptionSettings::RestoreError;
    void SetProp() { settings_->SetProp(); }
    k72::DisplayOptions displayOptions() const { return settings_->displayOptions(); }
    void GetOptionInfo(k72::OptionInfo& info) const { settings_->GetOptionInfo(info); }
    RestoreError SetOptionInfo(const k72::OptionInfo& info) { return settings_->SetOptionInfo(info); }

    // Where Command10 hands an existing folder; by default the desktop's file
    // manager (tests replace it).
    std::function<void(const QUrl&)> openFolderHook;

    // The fields whose control is missing, named twice or of a kind that
    // cannot hold the field, each as "field: control"; empty when every field
    // is bound. A field without its control is not bound.
    QStringList bindingFaults() const;

    // What the operator calls a text field, in the message at OK about texts
    // the settings file cannot keep; empty for a field that is no text.
    static QString textCaption(const k72::OptionField& f);

    // Fills Combo2 with the twelve ticket-number styles and chooses entry 0.
    void AddComboItem();

    // Folder picker; the default path is accepted and not used. Empty when cancelled.
    QString GetPathString(const QString& defaultPath);
    // Colour picker for a colour button, with the custom colours of the
    // settings record; its face takes a chosen colour.
    void GetBtnColor(ColorButton* button);

    // Window: page buttons, pages, OK.
    QPushButton* Option1[6] = {};
    QGroupBox* Frame1[6] = {};
    QPushButton* Command4 = nullptr;

    // Page 0: data folders.
    QLabel* Label3[2] = {};
    QLineEdit* Text2[2] = {};
    QPushButton* Command3[2] = {};
    QPushButton* Command10[2] = {};

    // Page 1: panel and ticket numbers.
    QCheckBox* Check1 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QLabel* Label15 = nullptr;
    QLabel* Label4[6] = {};  // 1..5
    ColorButton* Command5[3] = {};
    QComboBox* Combo2 = nullptr;
    QCheckBox* Check2 = nullptr;
    QGroupBox* Frame4 = nullptr;
    QRadioButton* Option3[8] = {};
    QGroupBox* Frame6[3] = {};
    QLineEdit* txtSelectPanel[3] = {};
    QPushButton* Command6[3] = {};
    QLabel* Label12 = nullptr;
    QLabel* Label5[2] = {};  // 1

    // Page 2: digit colours and information cells.
    QGroupBox* Frame5[2] = {};
    QLabel* Label6[4] = {};
    ColorButton* Command8[3] = {};
    R_Degit* R_Degit1 = nullptr;
    QCheckBox* Check3[5] = {};
    QComboBox* Combo4[5] = {};
    QLabel* Label7 = nullptr;

    // Page 3: stop-name display.
    QGroupBox* Frame11 = nullptr;
    QLabel* Label8[3] = {};
    ColorButton* Command9[3] = {};
    QLabel* Label9 = nullptr;
    QComboBox* Combo3 = nullptr;
    QCheckBox* Check4 = nullptr;
    QGroupBox* Frame12 = nullptr;
    QLabel* Label17 = nullptr;
    QComboBox* Combo6 = nullptr;
    QLabel* Label16 = nullptr;
    QComboBox* Combo5 = nullptr;
    QCheckBox* Check5 = nullptr;

    // Page 4: sounds.
    QLabel* Label1[12] = {};             // labels 0..5, 7 and 9..11 exist
    QLineEdit* txtSelectSound[11] = {};  // boxes 0, 1 and 3..10 exist
    QPushButton* cmdSelectSound[11] = {};
    QPushButton* Option5[2] = {};
    QGroupBox* Frame2[2] = {};
    QGroupBox* Frame8 = nullptr;
    QRadioButton* Option6[2] = {};
    QRadioButton* Option2[4] = {};
    QComboBox* Combo1 = nullptr;
    QGroupBox* Frame9 = nullptr;
    QRadioButton* Option7[2] = {};

    // Page 5: ticket preview.
    QCheckBox* chkUseSeiriPrev = nullptr;
    QGroupBox* Frame10 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtSeiriPlgDir = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command11 = nullptr;
    QLabel* Label11 = nullptr;
    QListWidget* List1 = nullptr;
    QLabel* Label13 = nullptr;
    QPlainTextEdit* txtPlginComment = nullptr;
    QGroupBox* Frame7 = nullptr;
    QRadioButton* Option4[3] = {};
    QLabel* Label14 = nullptr;
    QLabel* Label10 = nullptr;
    QPushButton* Command7 = nullptr;
    // Choosing, clearing and loading the ticket plug-in.
    options::PluginPage* pluginPage = nullptr;

public slots:
    // The dialog is left with OK only: Escape and other rejects are refused.
    void reject() override;

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* event) override;

private:
    frmOption(std::unique_ptr<k72::OptionInfo> own, k72::OptionSettings* settings, QWidget* parent);
    // The controls bound to the fields: the options into a control, and a
    // control's value into the options.
    void bindControls();
    void showField(const k72::OptionField& f);
    // At OK: one message naming the texts that the settings file cannot keep.
    void warnUnsavableTexts();
    void storeControl(QWidget* control);
    void buildPage0(QWidget* page);
    void buildPage1(QWidget* page);
    void buildPage2(QWidget* page);
    void buildPage3(QWidget* page);
    void buildPage4(QWidget* page);
    void buildPage5(QWidget* page);
    void load();
    void connectRules();
    void connectPickers();
    void showPage(int index);
    void showSoundPage(int index);
    void applyEnabling();
    void refreshDigitPreview();
    void pickFile(QLineEdit* target, const QString& title, const QByteArray& filter);
    void openFolder(int i);
    void selectDate();

    std::unique_ptr<k72::OptionInfo> ownInfo_;
    std::unique_ptr<k72::OptionSettings> ownSettings_;
    k72::OptionSettings* settings_;
    std::vector<std::pair<const k72::OptionField*, QWidget*>> bound_;  // in file order
    QButtonGroup* pageGroup_ = nullptr;
    QButtonGroup* soundGroup_ = nullptr;
    bool lookApplied_ = false;
};
