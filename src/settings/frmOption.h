#pragma once
// The options dialog "オプション": the working copy of every option. Created
// hidden at start-up, shown modally from the panel, only ever hidden again.
// Its controls keep their designed names; other code reads them directly when
// it needs an option. Arrays are indexed as the designs index them; an index
// the design has no control for holds nullptr.
#include <QColor>
#include <QDialog>
#include <QPushButton>
#include <functional>

#include "settings/DisplayOptions.h"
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
class PluginPage;
class QRadioButton;
class QUrl;
class R_Degit;

class frmOption : public QDialog {
    Q_OBJECT
public:
    explicit frmOption(QWidget* parent = nullptr);

    // Applies the display options: reads them from the controls and hands them
    // to the hook set by the code that owns the display; without one it does
    // nothing more.
    void SetProp();
    DisplayOptions displayOptions() const;
    std::function<void(const DisplayOptions&)> setPropHook;

    // The panel's Option4_Click with the backlight state selected there, run
    // by SetOptionInfo once the panel pictures are restored.
    std::function<void()> backlightHook;
    // Loads the ticket plug-in at the path (SetPlgin of the plug-in page), run
    // last by SetOptionInfo; its result is not used.
    std::function<void(const QString& path)> loadPluginHook;

    // The controls into the options share of the settings record, and back.
    // Restoring sets the controls in their designed order with the effects a
    // change by the operator has (enabling rules, the digit sample), runs the
    // backlight and then the plug-in hook. A value a control cannot hold (a
    // list index beyond its entries, a check-box value outside 0..2) stops the
    // restore there; the error is returned, code 0 when all went well.
    struct RestoreError {
        int code = 0;
        QString description;
    };
    void GetOptionInfo(k72::OptionInfo& info) const;
    RestoreError SetOptionInfo(const k72::OptionInfo& info);

    // Where Command10 hands an existing folder; by default the desktop's file
    // manager (tests replace it).
    std::function<void(const QUrl&)> openFolderHook;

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
    PluginPage* pluginPage = nullptr;

public slots:
    // The dialog is left with OK only: Escape and other rejects are refused.
    void reject() override;

protected:
    bool event(QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* event) override;

private:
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

    QButtonGroup* pageGroup_ = nullptr;
    QButtonGroup* soundGroup_ = nullptr;
    bool lookApplied_ = false;
};
