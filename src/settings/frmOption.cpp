// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/frmOption.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <vector>

#include "elements/R_Degit.h"
#include "platform/color.h"
#include "platform/fonts.h"
#include "platform/windowhints.h"

namespace {

// "1" to "last".
QStringList numbers(int last) {
    QStringList out;
    out.reserve(last);
    for (int n = 1; n <= last; ++n) out << QString::number(n);
    return out;
}

}  // namespace

using namespace options;

frmOption::frmOption(QWidget* parent)
    : frmOption(std::make_unique<k72::OptionInfo>(k72::OptionSettings::designState()), nullptr, parent) {}

frmOption::frmOption(k72::OptionSettings& settings, QWidget* parent) : frmOption(nullptr, &settings, parent) {}

frmOption::frmOption(std::unique_ptr<k72::OptionInfo> own, k72::OptionSettings* settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ownInfo_(std::move(own)),
      ownSettings_(ownInfo_ ? std::make_unique<k72::OptionSettings>(*ownInfo_) : nullptr),
      settings_(settings ? settings : ownSettings_.get()) {
    setObjectName(QStringLiteral("frmOption"));
    setWindowTitle(QStringLiteral("オプション"));
    setFixedSize(638, 374);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, platform::fromBgr(0xC0C0C0));
    // Disabled texts in dark grey, readable on the light grey face.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, platform::fromBgr(0x808080));
    setPalette(pal);
    setAutoFillBackground(true);

    static const char16_t* const kButtonCaptions[6] = {u"運賃データと\u3000放送用データ",
                                                       u"パネルと整理券番号表示",
                                                       u"デジタル部品と情報用数字",
                                                       u"停名の設定",
                                                       u"サウンド",
                                                       u"\u3000\u3000整理券\u3000\u3000\u3000プレビュー"};
    static const char16_t* const kPageCaptions[6] = {
        u"運賃データと放送用データ",
        u"パネルと整理券番号表示",
        u"デジタル部品と情報用数字",
        u"停名の設定",
        u"サウンド（鳴らさなくてもいい項目にはファイル名を入れないで下さい）",
        u"整理券プレビュー"};
    static const int kButtonTop[6] = {3, 60, 116, 172, 228, 284};

    pageGroup_ = new QButtonGroup(this);
    pageGroup_->setExclusive(true);
    for (int i = 0; i < 6; ++i) {
        Option1[i] = pageButton(this, indexed("Option1", i), QRect(6, kButtonTop[i], 83, 56),
                                QString::fromUtf16(kButtonCaptions[i]));
        pageGroup_->addButton(Option1[i], i);
        Frame1[i] = frame(this, indexed("Frame1", i), QRect(97, 5, 533, 333), QString::fromUtf16(kPageCaptions[i]));
    }
    buildPage0(Frame1[0]);
    buildPage1(Frame1[1]);
    buildPage2(Frame1[2]);
    buildPage3(Frame1[3]);
    buildPage4(Frame1[4]);
    buildPage5(Frame1[5]);

    Command4 = button(this, QStringLiteral("Command4"), QRect(533, 343, 92, 25), QStringLiteral("OK"));
    // Enter presses OK (but not in a text box, keyPressEvent).
    Command4->setDefault(true);

    // Each frame's option buttons form a group of their own. Explicit groups,
    // since Qt's automatic ones would also take in the buttons of nested frames.
    const std::vector<std::vector<QRadioButton*>> groups = {
        {Option3[0], Option3[1]}, {Option3[7], Option3[6]}, {Option3[3], Option3[2]},
        {Option3[4], Option3[5]}, {Option6[0], Option6[1]}, {Option7[0], Option7[1]},
        {Option2[0], Option2[1]}, {Option2[2], Option2[3]}, {Option4[0], Option4[1], Option4[2]},
    };
    for (const auto& members : groups) {
        auto* group = new QButtonGroup(this);
        for (QRadioButton* b : members) group->addButton(b);
    }

    connectRules();
    connectPickers();
    load();
    bindControls();
    showPage(0);
    showSoundPage(1);
    applyEnabling();
    refreshDigitPreview();
}

frmOption::~frmOption() {
    settings_->showField = nullptr;
    settings_->showDigitSample = nullptr;
}

void frmOption::connectRules() {
    connect(Command4, &QPushButton::clicked, this, [this] {
        settings_->SetProp();
        warnUnsavableTexts();
        accept();
    });
    connect(pageGroup_, &QButtonGroup::idClicked, this, &frmOption::showPage);
    connect(soundGroup_, &QButtonGroup::idClicked, this, &frmOption::showSoundPage);
    // The enabling rules follow every change, the operator's and the restore's.
    connect(Check1, &QCheckBox::stateChanged, this, &frmOption::applyEnabling);
    for (QRadioButton* o : Option3) connect(o, &QRadioButton::toggled, this, &frmOption::applyEnabling);
    for (int i = 0; i < 4; ++i) connect(Check3[i], &QCheckBox::stateChanged, this, &frmOption::applyEnabling);
    connect(chkUseSeiriPrev, &QCheckBox::stateChanged, this, &frmOption::applyEnabling);
}

void frmOption::load() {
    R_Degit1->setDegitSize(0);
    for (int i = 0; i < 4; ++i) {
        Combo4[i]->addItems(numbers(50));
        Combo4[i]->setCurrentIndex(0);
    }
    for (QComboBox* c : {Combo1, Combo4[4]}) {
        c->addItems(numbers(150));
        c->setCurrentIndex(0);
    }
    AddComboItem();
}

void frmOption::AddComboItem() {
    struct Style {
        const char16_t* text;
        int number;
    };
    // The position in this table is the style number that displayOptions() returns as seiriStyle,
    // so entries must not be reordered. The number completes the text: "1,2,3..." and 50 give
    // "1,2,3...50".
    static const Style kStyles[12] = {
        {u"1,2,3...", 50},           {u"0,1,2...", 49},           {u"「なし」、1,2...", 49},
        {u"「なし」、2,3...", 50},   {u"「無券」、1,2...", 49},   {u"「無券」、2,3...", 50},
        {u"「券なし」、1,2...", 49}, {u"「券なし」、2,3...", 50}, {u"「券無し」、1,2...", 49},
        {u"「券無し」、2,3...", 50}, {u"(無地)、1,2...", 49},     {u"(無地)、2,3...", 50},
    };
    for (const Style& s : kStyles) {
        QString entry = QString::fromUtf16(s.text) + QString::number(s.number);
        // The empty list marks the first entry, which alone gets the note that it is the default
        // and is selected below.
        if (Combo2->count() == 0) entry += QStringLiteral(" （既定の表示）");
        Combo2->addItem(entry);
    }
    Combo2->setCurrentIndex(0);
}

void frmOption::showPage(int index) {
    // Index must be 0 to 5, as it is used unchecked. Exactly one of the six frames, which share
    // the same rectangle, is left visible.
    for (int i = 0; i < 6; ++i) Frame1[i]->setVisible(i == index);
    Option1[index]->setChecked(true);
}

void frmOption::showSoundPage(int index) {
    Frame2[index]->setVisible(true);
    // There are two sound frames, so 1 - index is the other one; index must be 0 or 1.
    Frame2[1 - index]->setVisible(false);
    Option5[index]->setChecked(true);
}

void frmOption::applyEnabling() {
    Frame3->setEnabled(checkValue(Check1) != 0);
    const bool perState = !Option3[0]->isChecked();
    for (QGroupBox* f : Frame6) {
        f->setVisible(perState);
        f->setEnabled(perState);
    }
    // Enabled while ticked: a grey box, which the readers take as off, leaves them disabled.
    auto ticked = [](const QCheckBox* box) { return checkValue(box) == 1; };
    Combo4[0]->setEnabled(ticked(Check3[0]));
    Check3[4]->setEnabled(ticked(Check3[0]));
    Combo4[1]->setEnabled(ticked(Check3[1]));
    Combo4[2]->setEnabled(ticked(Check3[2]));
    Combo4[3]->setEnabled(ticked(Check3[3]));
    Combo4[4]->setEnabled(ticked(Check3[3]));
    const bool preview = ticked(chkUseSeiriPrev);
    for (QGroupBox* f : {Frame10, Frame7}) {
        f->setVisible(preview);
        f->setEnabled(preview);
    }
}

void frmOption::refreshDigitPreview() {
    R_Degit1->setBackColor(Command8[0]->colorValue());
    R_Degit1->setBaseForeColor(Command8[1]->colorValue());
    R_Degit1->setDegitForeColor(Command8[2]->colorValue());
}

bool frmOption::event(QEvent* e) {
    // The dialog's face is given when it is first polished (shown or drawn), not
    // at start-up: until then no text of it needs laying out. Qt asks every new
    // widget to polish itself from the first turn of the event loop; the hidden
    // dialog waits for show() or a render, which polish it themselves.
    if (e->type() == QEvent::PolishRequest && !isVisible()) return true;
    // The flag lets the font be set once only, so a later Polish event would not overwrite a font
    // given in the meantime. The event still goes on to QDialog for its own polishing.
    if (e->type() == QEvent::Polish && !lookApplied_) {
        lookApplied_ = true;
        setFont(platform::designFont(platform::kMsPGothic, 9));
    }
    return QDialog::event(e);
}

void frmOption::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    // Shown modally and out of the taskbar, a minimised dialog could only be
    // found again with a window list while the windows behind it stay
    // disabled. Window managers that minimise it anyway (openbox allows it on
    // every window) get it back at once.
    if (e->type() == QEvent::WindowStateChange && isMinimized() && isVisible()) {
        QTimer::singleShot(0, this, [this] {
            if (!isMinimized() || !isVisible()) return;
            setWindowState(windowState() & ~Qt::WindowMinimized);
            activateWindow();
        });
    }
}

void frmOption::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Not in the taskbar: Qt has no flag for it on a dialog.
    QTimer::singleShot(0, this, [this] { platform::setSkipTaskbar(this); });
}

void frmOption::keyPressEvent(QKeyEvent* e) {
    // Enter in a text box being edited stays there, so that the dialog does not
    // close under an operator typing a path; elsewhere it presses OK.
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const auto* box = qobject_cast<const QLineEdit*>(focusWidget());
    if (enter && box && !box->isReadOnly()) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// QDialog calls reject() on Escape; the empty body keeps the dialog open, so changes are not left
// behind without SetProp().
void frmOption::reject() {}

// Ignoring the event refuses a close request from the window system too; OK goes through accept()
// instead.
void frmOption::closeEvent(QCloseEvent* event) { event->ignore(); }
