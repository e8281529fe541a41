// SPDX-License-Identifier: GPL-3.0-or-later
// The panel's controls: their faces, places and the signals they raise.
#include "operation/frmCtl.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>

#include "operation/DigitList.h"
#include "operation/KeypadEntry.h"
#include "operation/PanelAccessibility.h"
#include "operation/PanelButton.h"
#include "operation/PanelShortcuts.h"
#include "operation/PanelSounds.h"
#include "operation/PictureBox.h"
#include "platform/color.h"
#include "platform/fonts.h"

using k72::DigitList;
using k72::GroupFrame;
using k72::PanelButton;
using k72::PictureBox;
using platform::captionFont;
using platform::fromBgr;
using platform::kMsGothic;
using platform::kMsPGothic;
using namespace k72::panelsound;

namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kYellow = 0x00FFFF;
constexpr uint32_t kKeyGrey = 0xE0E0E0;
constexpr uint32_t kReadoutOrange = 0x0080FF;
constexpr uint32_t kScrollReadout = 0x80C0FF;

void setColors(QWidget* w, uint32_t text, uint32_t back, bool opaque = true) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, fromBgr(text));
    pal.setColor(QPalette::Text, fromBgr(text));
    pal.setColor(QPalette::ButtonText, fromBgr(text));
    pal.setColor(QPalette::Window, fromBgr(back));
    pal.setColor(QPalette::Base, fromBgr(back));
    w->setPalette(pal);
    w->setAutoFillBackground(opaque);
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption, QRect geo, uint32_t text, uint32_t back,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    l->setGeometry(geo);
    l->setAlignment(align);
    setColors(l, text, back);
    return l;
}

PanelButton* makeButton(QWidget* parent, const QString& name, const QString& caption, QRect geo,
                        uint32_t face = 0xF0F0F0, uint32_t text = kBlack) {
    auto* b = new PanelButton(caption, parent);
    // The panel's face, given outright: the style sheets of the backlight and
    // announcement groups would otherwise hand their buttons Qt's default font.
    b->setFont(parent->window()->font());
    b->setObjectName(name);
    b->setGeometry(geo);
    b->setFaceColor(fromBgr(face));
    b->setTextColor(fromBgr(text));
    return b;
}

// A frame of the panel: black, with the etched outline of a frame without caption. It
// reads as a group of controls with the given name.
QFrame* makeFrame(QWidget* parent, const QString& name, QRect geo, const QString& spokenName) {
    auto* f = new GroupFrame(parent);
    f->setObjectName(name);
    f->setAccessibleName(spokenName);
    f->setGeometry(geo);
    f->setFrameStyle(QFrame::Box | QFrame::Sunken);
    setColors(f, kWhite, kBlack);
    QPalette pal = f->palette();
    pal.setColor(QPalette::Dark, QColor(0x80, 0x80, 0x80));
    pal.setColor(QPalette::Light, Qt::white);
    f->setPalette(pal);
    return f;
}

QGroupBox* makeGroup(QWidget* parent, const QString& name, const QString& caption, QRect geo, uint32_t back,
                     uint32_t captionColor) {
    auto* g = new QGroupBox(caption, parent);
    g->setObjectName(name);
    g->setGeometry(geo);
    g->setFlat(true);
    const QColor bg = fromBgr(back);
    const QColor fg = fromBgr(captionColor);
    g->setStyleSheet(QStringLiteral("QGroupBox#%1 { background-color: %2; border: 1px solid #808080;"
                                    " margin-top: 6px; }"
                                    "QGroupBox#%1::title { color: %3; subcontrol-origin: margin;"
                                    " left: 6px; padding: 0 2px; }")
                         .arg(name, bg.name(), fg.name()));
    return g;
}

// A route or section digit list: black digits on white in a plain box.
DigitList* makeDigitList(QWidget* parent, const QString& name, QRect geo) {
    auto* l = new DigitList(parent);
    l->setObjectName(name);
    l->setGeometry(geo);
    l->setFont(captionFont(kMsGothic, 12.75));
    setColors(l, kBlack, kWhite);
    return l;
}

}  // namespace

frmCtl::frmCtl(Form1* display, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      display_(display) {
    setObjectName(QStringLiteral("frmCtl"));
    setWindowTitle(QStringLiteral("集中操作盤"));
    // The application's face: the panel shares its glyphs with the options
    // dialog and the message boxes.
    setFont(platform::designFont(kMsPGothic, 9));
    setColors(this, kWhite, kBlack);
    setFixedSize(kOuterWidth, kClientHeight);

    GroupFrame::installAccessible();
    // Created in this order the keypad frame lies in front: EntryMode 0. The list frame
    // behind it is hidden, so that its controls take no focus.
    buildListFrame();
    buildKeypadFrame();
    Frame1[0]->hide();
    buildCommands();
    k72::installPanelKeys(*this);  // the panel's buttons on the keyboard, shown in their tooltips
}

void frmCtl::buildListFrame() {
    QFrame* f = Frame1[0] =
        makeFrame(this, QStringLiteral("Frame1_0"), {2, -4, 133, 175}, QStringLiteral("系統設定 一覧"));
    f->installEventFilter(this);

    Label5 = makeLabel(f, QStringLiteral("Label5"), QStringLiteral("系統設定"), {15, 17, 102, 25}, kWhite, kBlack,
                       Qt::AlignHCenter | Qt::AlignTop);
    Label5->setFont(captionFont(kMsPGothic, 14.25));
    Label6 = makeLabel(f, QStringLiteral("Label6"), QStringLiteral("系　統"), {16, 47, 47, 16}, kWhite, kBlack,
                       Qt::AlignHCenter | Qt::AlignTop);
    Label7 = makeLabel(f, QStringLiteral("Label7"), QStringLiteral("区間"), {95, 47, 24, 16}, kWhite, kBlack);

    // Each route list overlaps the next; the later one lies on top.
    for (int i = 0; i < 5; ++i) {
        List2[i] = makeDigitList(f, QStringLiteral("List2_%1").arg(i), {6 + 13 * i, 61, 31, 21});
        List2[i]->setAccessibleName(QStringLiteral("系統 %1桁目").arg(i + 1));
        connect(List2[i], &DigitList::Click, this, [this] { requestSound(kResetSound, kChannelS1); });
    }
    Picture1 = new QWidget(f);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(71, 55, 11, 31);
    setColors(Picture1, kBlack, kBlack);
    for (int i = 0; i < 3; ++i) {
        List3[i] = makeDigitList(f, QStringLiteral("List3_%1").arg(i), {82 + 16 * i, 61, 15, 21});
        List3[i]->setAccessibleName(QStringLiteral("区間 %1桁目").arg(i + 1));
        connect(List3[i], &DigitList::Click, this, [this] { requestSound(kRouteSetSound, kChannelS1); });
    }
    Command1[0] = makeButton(f, QStringLiteral("Command1_0"), QStringLiteral("リセット"), {7, 97, 123, 21});
    connect(Command1[0], &QPushButton::clicked, this, [this] { emit setRouteRequested(0); });
}

void frmCtl::buildKeypadFrame() {
    QFrame* f = Frame1[1] =
        makeFrame(this, QStringLiteral("Frame1_1"), {2, -4, 133, 175}, QStringLiteral("系統設定 テンキー"));
    f->installEventFilter(this);

    Label9 = makeLabel(f, QStringLiteral("Label9"), QString(), {17, 11, 103, 22}, kWhite, kBlack);
    Label9->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    const QFont readout = captionFont(kMsGothic, 14.25);
    const QRect readouts[3] = {{15, 12, 54, 21}, {75, 12, 10, 10}, {86, 12, 31, 18}};
    const QString texts[3] = {QString(), QStringLiteral("-"), QString()};
    for (int i = 0; i < 3; ++i) {
        // Transparent, so that the sunken border of Label9 shows around them.
        Label2[i] = makeLabel(f, QStringLiteral("Label2_%1").arg(i), texts[i], readouts[i], kReadoutOrange, kBlack,
                              Qt::AlignRight | Qt::AlignTop);
        Label2[i]->setAutoFillBackground(false);
        Label2[i]->setFont(readout);
    }
    // Read by what they show: the route and the section entered.
    Label2[1]->setAccessibleName(QStringLiteral("区切り"));
    nameKeypadReadouts();

    // Key layout: rows 7 8 9 / 4 5 6 / 1 2 3 / 0 系統 区間.
    const int lefts[3] = {22, 54, 86};
    const int tops[4] = {38, 65, 93, 121};
    const int keys[4][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}, {0, k72::kKeyRoute, k72::kKeySection}};
    const QFont digitFont = captionFont(kMsPGothic, 15.75, true);
    const QFont wordFont = captionFont(kMsPGothic, 8.25);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            const int k = keys[r][c];
            const bool digit = k <= 9;
            const QString caption = digit                 ? QString::number(k)
                                    : k == k72::kKeyRoute ? QStringLiteral("系統")
                                                          : QStringLiteral("区間");
            const int h = k == 0 ? 27 : 26;
            PanelButton* b = makeButton(f, QStringLiteral("CommandButton1_%1").arg(k), caption,
                                        {lefts[c], tops[r], 30, h}, digit ? kKeyGrey : kYellow);
            b->setFont(digit ? digitFont : wordFont);
            connect(b, &QPushButton::clicked, this, [this, k] { CommandButton1_Click(k); });
            CommandButton1[k] = b;
        }
    }
    Command1[1] = makeButton(f, QStringLiteral("Command1_1"), QStringLiteral("リセット"), {22, 150, 92, 21});
    connect(Command1[1], &QPushButton::clicked, this, [this] { emit setRouteRequested(1); });
}

void frmCtl::buildCommands() {
    Command2[0] =
        makeButton(this, QStringLiteral("Command2_0"), QStringLiteral("データ戻し"), {138, 33, 43, 50}, kYellow);
    Command2[1] =
        makeButton(this, QStringLiteral("Command2_1"), QStringLiteral("データ送り"), {182, 33, 46, 50}, kYellow);
    for (int i = 0; i < 2; ++i) {
        Command2[i]->setEnabled(false);  // until the first route setting
        connect(Command2[i], &QPushButton::clicked, this, [this, i] { emit stepRequested(i); });
    }

    Check1 = makeButton(this, QStringLiteral("Check1"), QStringLiteral("表示消去"), {142, 5, 85, 25});
    Check1->setCheckable(true);
    Check1->setEnabled(false);
    connect(Check1, &QPushButton::toggled, this, &frmCtl::displayClearToggled);

    // Backlight: OFF chosen at start; the states come with the panel pictures.
    Frame2 =
        makeGroup(this, QStringLiteral("Frame2"), QStringLiteral("バックライト"), {231, 4, 113, 48}, kBlack, kWhite);
    const QString lights[3] = {QStringLiteral("OFF"), QStringLiteral("ON1"), QStringLiteral("ON2")};
    const uint32_t lightText[3] = {kBlack, 0x0000FF, 0xFF0000};
    const int lightLeft[3] = {5, 41, 76};
    for (int i = 0; i < 3; ++i) {
        Option4[i] = makeButton(Frame2, QStringLiteral("Option4_%1").arg(i), lights[i], {lightLeft[i], 22, 34, 22},
                                0xF0F0F0, lightText[i]);
        Option4[i]->setCheckable(true);
        Option4[i]->setAutoExclusive(true);
        connect(Option4[i], &QPushButton::clicked, this, [this, i] { Option4_Click(int16_t(i)); });
    }
    Option4[0]->setChecked(true);

    // Scroll settings and the late-night switch.
    Frame6 = makeFrame(this, QStringLiteral("Frame6"), {230, 52, 115, 94}, QStringLiteral("スクロールと深夜料金"));
    const QString scrollNames[2] = {QStringLiteral("ｽｸﾛｰﾙ速度"), QStringLiteral("ｽｸﾛｰﾙ間隔")};
    const QRect captionGeo[2] = {{4, 10, 65, 14}, {4, 43, 64, 14}};
    const QRect readoutGeo[2] = {{70, 9, 38, 16}, {70, 41, 38, 16}};
    const QRect barGeo[2] = {{8, 27, 96, 12}, {9, 60, 94, 12}};
    // Left end and right end of each bar: the values fall to the right.
    const int leftEnd[2] = {2000, 3000};
    const int rightEnd[2] = {1, 0};
    for (int i = 0; i < 2; ++i) {
        Label3[i] =
            makeLabel(Frame6, QStringLiteral("Label3_%1").arg(i), scrollNames[i], captionGeo[i], kWhite, kBlack);
        Label1[i] = makeLabel(Frame6, QStringLiteral("Label1_%1").arg(i), QString(), readoutGeo[i], kScrollReadout,
                              kBlack, Qt::AlignRight | Qt::AlignVCenter);
        Label1[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        auto* bar = HScroll1[i] = new QScrollBar(Qt::Horizontal, Frame6);
        bar->setObjectName(QStringLiteral("HScroll1_%1").arg(i));
        bar->setAccessibleName(scrollNames[i]);
        bar->setGeometry(barGeo[i]);
        bar->setRange(rightEnd[i], leftEnd[i]);
        // Right-to-left puts the maximum at the left end, with the arrows and
        // the track pages following (inverted appearance moves only the thumb).
        bar->setLayoutDirection(Qt::RightToLeft);
        bar->setSingleStep(1);
        bar->setPageStep(100);
        bar->setValue(rightEnd[i]);
        Label1[i]->setText(QString::number(bar->value()));
        connect(bar, &QScrollBar::valueChanged, this, [this, i] { HScroll1_Change(i); });
    }
    Check2 = new QCheckBox(QStringLiteral("深夜料金"), Frame6);
    Check2->setObjectName(QStringLiteral("Check2"));
    Check2->setGeometry(7, 75, 101, 18);
    setColors(Check2, 0xC0FFFF, 0x800000);
    {
        // A button fills its background with the Button role; the box itself stays white.
        QPalette pal = Check2->palette();
        pal.setColor(QPalette::Button, fromBgr(0x800000));
        pal.setColor(QPalette::Base, Qt::white);
        pal.setColor(QPalette::Text, Qt::black);
        Check2->setPalette(pal);
    }

    // Announcement group: "音合使用不可" and disabled until speech is ready.
    grpR_Tape = makeGroup(this, QStringLiteral("grpR_Tape"), QStringLiteral("音合使用不可"), {139, 84, 86, 85},
                          0x969696, kYellow);
    constexpr uint32_t kTapeGreen = 0x00C000;
    cmdTapeBack =
        makeButton(grpR_Tape, QStringLiteral("cmdTapeBack"), QStringLiteral("戻し"), {5, 15, 39, 46}, kTapeGreen);
    cmdTapeNext =
        makeButton(grpR_Tape, QStringLiteral("cmdTapeNext"), QStringLiteral("送り"), {44, 15, 38, 46}, kTapeGreen);
    cmdTapeStop = makeButton(grpR_Tape, QStringLiteral("cmdTapeStop"), QStringLiteral("■"), {5, 62, 39, 20});
    cmdTapeStop->setAccessibleName(QStringLiteral("停止"));  // not "black square"
    cmdTapeSet = makeButton(grpR_Tape, QStringLiteral("cmdTapeSet"), QStringLiteral("調整"), {44, 62, 38, 20});
    grpR_Tape->setEnabled(false);
    // The buttons themselves wait for the first announcement load.
    for (PanelButton* b : {cmdTapeBack, cmdTapeNext, cmdTapeStop, cmdTapeSet}) b->setEnabled(false);

    Command4 = makeButton(this, QStringLiteral("Command4"), QStringLiteral("設定..."), {230, 150, 56, 20});
    connect(Command4, &QPushButton::clicked, this, &frmCtl::settingsRequested);
    Command8 = makeButton(this, QStringLiteral("Command8"), QStringLiteral("ﾊﾞｰｼﾞｮﾝ"), {286, 150, 58, 20});
    connect(Command8, &QPushButton::clicked, this, &frmCtl::versionRequested);

    Check4 = makeButton(this, QStringLiteral("Check4"), QStringLiteral(">>"), {329, 3, 22, 20});
    Check4->setCheckable(true);
    Check4->setToolTip(QStringLiteral("整理券プレビューを開きます"));
    Check4->setAccessibleName(QStringLiteral("整理券プレビュー"));  // checked while open
    connect(Check4, &QPushButton::toggled, this, &frmCtl::Check4_Click);

    // Ticket preview area, right of the designed client width.
    Label4 =
        makeLabel(this, QStringLiteral("Label4"), QStringLiteral("整理券プレビュー"), {358, 9, 90, 15}, kWhite, kBlack);
    Label4->setAutoFillBackground(false);
    picSeirikenPrev = new PictureBox(this);
    picSeirikenPrev->setObjectName(QStringLiteral("picSeirikenPrev"));
    picSeirikenPrev->setGeometry(361, 26, 220, 93);
    picSeirikenPrev->setAccessibleName(QStringLiteral("整理券"));
    picSeirikenPrev->setBlankHint(
        QStringLiteral("整理券を表示するには、「設定...」の「整理券プレビュー」で"
                       "「整理券プレビュー機能を使用する」に印を付け、プラグイン"
                       "（例: plugins/full.4SP）を選んでください。"));
    picSeirikenPrev->clear();
    picSeirikenPrev->installEventFilter(this);
    // Company names come from the plug-in: keep the fallback fonts for them.
    // The list takes that face from a holder it is made in: a face set on the
    // list itself would build its drop-down at start-up.
    auto* companies = new QWidget(this);
    companies->setObjectName(QStringLiteral("Combo1Holder"));
    companies->setGeometry(362, 144, 200, 21);
    companies->setFont(platform::designFont(kMsPGothic, 9));
    Combo1 = new QComboBox(companies);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setAccessibleName(QStringLiteral("会社"));
    Combo1->setGeometry(0, 0, 200, 21);
    // Black on white: the panel's white text would be unreadable on the list's light face.
    setColors(Combo1, 0x000000, 0xFFFFFF, false);

    showPreviewArea(false);

    MnuHide = new QMenu(this);
    MnuHide->setObjectName(QStringLiteral("MnuHide"));
    MnuHideCopy = MnuHide->addAction(QStringLiteral("コピー(&C)"));
    MnuHideCopy->setObjectName(QStringLiteral("MnuHideCopy"));
    connect(MnuHideCopy, &QAction::triggered, this, [this] {
        QClipboard* cb = QGuiApplication::clipboard();
        cb->clear();
        cb->setImage(picSeirikenPrev->image());
    });
}
