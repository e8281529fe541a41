// SPDX-License-Identifier: GPL-3.0-or-later
// The six pages of the options dialog: every control at its designed place,
// with its caption and design value.
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

#include "elements/R_Degit.h"
#include "platform/color.h"
#include "settings/OptionWidgets.h"
#include "settings/frmOption.h"

using degit::DegitValue;

using namespace options;

namespace {

// Captions shared by several controls; a change here shows on each of them.
const QString kDotDotDot = QStringLiteral("...");
const QString kBuiltIn = QStringLiteral("内蔵");
const QString kUserPanel = QStringLiteral("ユーザーパネル");
const QString kBoldCaption = QStringLiteral("太字（表示の不具合はサポート対象外）");
const QString kFontOptions = QStringLiteral("フォントオプション：");

}  // namespace

// The index i ties a row together: Text2[i] is the folder, Command3[i] picks it and Command10[i]
// opens it. The names given here are the ones controlOf searches for, so a renamed control loses
// its field.
void frmOption::buildPage0(QWidget* page) {
    // The rectangles are left, top, width and height inside the page. In row 0 the text box ends
    // at 31 + 443 = 474 and the picker begins at 476.
    struct FolderRow {
        QRect label, text, picker, open;
        const char16_t* caption;
        const char16_t* openCaption;
    };
    static const FolderRow kRows[2] = {
        {{18, 33, 190, 20},
         {31, 53, 443, 21},
         {476, 52, 49, 24},
         {33, 80, 295, 26},
         u"運賃データ(*.hy3)のあるフォルダー：",
         u"上記運賃データの場所をエクスプローラで開く"},
        {{19, 125, 251, 20},
         {32, 142, 443, 21},
         {477, 141, 49, 24},
         {35, 169, 295, 26},
         u"放送用データ(*****Tp.csv)のあるフォルダー：",
         u"上記放送用データの場所をエクスプローラで開く"},
    };
    for (int i = 0; i < 2; ++i) {
        const FolderRow& r = kRows[i];
        Label3[i] = label(page, indexed("Label3", i), r.label, QString::fromUtf16(r.caption));
        Text2[i] = textBox(page, indexed("Text2", i), r.text);
        Command3[i] = button(page, indexed("Command3", i), r.picker, kDotDotDot);
        Command10[i] = button(page, indexed("Command10", i), r.open, QString::fromUtf16(r.openCaption));
    }
}

// Children of a frame are placed relative to that frame: Label15 at (7, 20) in Frame3 at (9, 20)
// appears at (16, 40) on the page.
void frmOption::buildPage1(QWidget* page) {
    Frame3 = frame(page, QStringLiteral("Frame3"), QRect(9, 20, 233, 259), QString());
    Label15 =
        label(Frame3, QStringLiteral("Label15"), QRect(7, 20, 217, 38),
              QStringLiteral("※ユーザーパネルに直接番号をデザインしている場合には上記チェックをOFFにしてください。"));
    // Label4[0] stays nullptr, so a loop over the array has to start at 1 or test the pointer.
    Label4[1] = label(Frame3, indexed("Label4", 1), QRect(10, 66, 210, 17),
                      QStringLiteral("整理券番号のバックライトカラー(文字色)"));
    Label4[2] = label(Frame3, indexed("Label4", 2), QRect(17, 84, 32, 17), QStringLiteral("OFF："));
    Label4[3] = label(Frame3, indexed("Label4", 3), QRect(83, 85, 32, 17), QStringLiteral("ON1："));
    Label4[4] = label(Frame3, indexed("Label4", 4), QRect(154, 85, 32, 17), QStringLiteral("ON2："));
    // The three buttons are 64 wide, which leaves gaps of 6 and 5 pixels: 11 + 64 = 75 before 81,
    // and 81 + 64 = 145 before 150.
    static const int kColorLeft[3] = {11, 81, 150};
    // Design values give the first face of a button; bindControls later shows the option in its
    // place where the field is bound.
    static const uint32_t kDesignColor[3] = {0x008000, 0x00C000, 0xC0FFC0};
    for (int i = 0; i < 3; ++i)
        Command5[i] = colorButton(Frame3, indexed("Command5", i), QRect(kColorLeft[i], 97, 64, 18), kDesignColor[i]);
    Label4[5] = label(Frame3, indexed("Label4", 5), QRect(7, 123, 131, 15), QStringLiteral("整理券番号表示設定"));
    // The list is created without entries, and AddComboItem fills it. That has to happen before
    // its field is shown, because an empty list cannot take an index.
    Combo2 = list(Frame3, QStringLiteral("Combo2"), QRect(9, 142, 218, 20));
    Check2 = check(Frame3, QStringLiteral("Check2"), QRect(11, 178, 214, 14),
                   QStringLiteral("数字が1桁の番号は頭に0を付け足す"));
    // The box lies on the frame's top edge as its title, so it is not inside the frame.
    Check1 = placed(new FrameTitleCheckBox(QStringLiteral("整理券番号自動表示機能を使用"), page),
                    QStringLiteral("Check1"), QRect(19, 21, 189, 14));
    // No store is connected to the box yet, so this design value does not reach the options.
    Check1->setChecked(true);
    // Check1 and Frame3 are siblings that overlap, and the box must be on top to be seen and
    // clicked. As a child of the page it also stays usable while Frame3 is disabled.
    Check1->raise();

    Frame4 = frame(page, QStringLiteral("Frame4"), QRect(248, 19, 279, 260), QStringLiteral("本体パネル"));
    // Option3[0] and Option3[1] choose between automatic and individual pictures. The other six
    // buttons lie in pairs in the three inner frames, so each pair has a parent of its own and its
    // choice is separate from this one.
    Option3[0] = option(Frame4, indexed("Option3", 0), QRect(14, 15, 228, 13),
                        QStringLiteral("内蔵しているパネルを自動で割り当てる"), true);
    Option3[1] = option(Frame4, indexed("Option3", 1), QRect(14, 34, 104, 13), QStringLiteral("個別に設定する"));
    struct StateFrame {
        QRect frame;
        const char16_t* caption;
        // Indexes into Option3. They follow no formula: the pairs of built-in and user are 7 and
        // 6, 3 and 2, then 4 and 5, with the order reversed in the last. Computing them from i
        // would attach the wrong field to a button.
        int builtIn, user;
        QRect builtInRect, userRect, textRect, buttonRect;
    };
    static const StateFrame kStates[3] = {
        {{10, 56, 261, 59},
         u"バックライトOFF時の画像：",
         7,
         6,
         {15, 15, 68, 13},
         {109, 15, 104, 13},
         {7, 32, 215, 19},
         {227, 31, 28, 20}},
        {{10, 121, 261, 63},
         u"ON1の画像：",
         3,
         2,
         {16, 18, 52, 13},
         {110, 18, 104, 13},
         {7, 34, 217, 19},
         {228, 33, 28, 20}},
        {{10, 192, 262, 60},
         u"ON2の画像：",
         4,
         5,
         {17, 16, 52, 13},
         {110, 15, 125, 13},
         {7, 32, 216, 19},
         {227, 32, 28, 20}},
    };
    // For i = 2 this makes Option3[4] the selected built-in choice and Option3[5] the user choice,
    // beside txtSelectPanel[2] and Command6[2]. With entries 0 and 1 from above, the loop fills
    // all eight places of Option3.
    for (int i = 0; i < 3; ++i) {
        const StateFrame& s = kStates[i];
        Frame6[i] = frame(Frame4, indexed("Frame6", i), s.frame, QString::fromUtf16(s.caption));
        Option3[s.builtIn] = option(Frame6[i], indexed("Option3", s.builtIn), s.builtInRect, kBuiltIn, true);
        Option3[s.user] = option(Frame6[i], indexed("Option3", s.user), s.userRect, kUserPanel);
        txtSelectPanel[i] = textBox(Frame6[i], indexed("txtSelectPanel", i), s.textRect);
        Command6[i] = button(Frame6[i], indexed("Command6", i), s.buttonRect, kDotDotDot);
    }

    // Starts with no text.
    Label12 = label(page, QStringLiteral("Label12"), QRect(28, 287, 336, 13), QString());
    QPalette yellow = Label12->palette();
    // fromBgr takes blue in the high byte and red in the low one, so 0x00FFFF is no blue, full
    // green and full red: yellow.
    yellow.setColor(QPalette::Window, platform::fromBgr(0x00FFFF));
    Label12->setPalette(yellow);
    // A label does not paint the Window colour of its palette by itself; without this the yellow
    // would not show.
    Label12->setAutoFillBackground(true);
    // Label5[0] stays nullptr. The area of this label begins at 288 and Label12 reaches from 287
    // to 299, so the two overlap and the one created later lies on top.
    Label5[1] =
        label(page, indexed("Label5", 1), QRect(18, 288, 498, 35),
              QStringLiteral("※ユーザーパネルには、現在の機種に対応の画像をご使用ください。大きいパネルの場合、"
                             "はみ出た部分（右・下）が切り取られます。逆に小さいパネルの場合は左上から表示され、"
                             "余白部分はグレーになりますのでご注意ください。"));
}

// In the upper frame Label6[i] describes Command8[i] for 0 to 2: background, unlit digits, lit
// digits. Label6[3] belongs to the sample.
void frmOption::buildPage2(QWidget* page) {
    Frame5[0] = frame(page, indexed("Frame5", 0), QRect(10, 19, 514, 55),
                      QStringLiteral("デジタル部品の背景色と文字色（時計つきの場合はこの部分も同色となります）"));
    Label6[0] = label(Frame5[0], indexed("Label6", 0), QRect(5, 30, 45, 15), QStringLiteral("背景色："));
    Command8[0] = colorButton(Frame5[0], indexed("Command8", 0), QRect(47, 26, 65, 19), 0x808080);
    Label6[1] = label(Frame5[0], indexed("Label6", 1), QRect(116, 31, 105, 15), QStringLiteral("未発光時の文字色："));
    Command8[1] = colorButton(Frame5[0], indexed("Command8", 1), QRect(218, 25, 65, 19), 0x969696);
    Label6[2] = label(Frame5[0], indexed("Label6", 2), QRect(289, 31, 92, 15), QStringLiteral("発光時の文字色："));
    Command8[2] = colorButton(Frame5[0], indexed("Command8", 2), QRect(380, 27, 65, 19), 0x72D2F8);
    Label6[3] = label(Frame5[0], indexed("Label6", 3), QRect(452, 11, 57, 15), QStringLiteral("プレビュー"));
    // The sample digit element: the three colours on a fixed value; the
    // operator cannot open its settings.
    R_Degit1 = placed(new R_Degit(Frame5[0]), QStringLiteral("R_Degit1"), QRect(453, 26, 52, 20));
    R_Degit1->setUserSet(false);
    // The value stays the same; the colours are what the sample is for. The options ask for a new
    // drawing through showDigitSample, which bindControls connects to refreshDigitPreview.
    R_Degit1->setValue(DegitValue::text(QStringLiteral("123")));

    Frame5[1] = frame(page, indexed("Frame5", 1), QRect(10, 83, 517, 204), QStringLiteral("情報用数字の設定"));
    // Here f is the frame that holds the controls, not an option field.
    QWidget* f = Frame5[1];
    // The run of wide spaces reserves room for Combo4[0], which begins 191 - 19 = 172 pixels to
    // the right of this box and is 55 wide. A change of the wording, the spaces or the font moves
    // the gap away from under the list.
    Check3[0] = check(
        f, indexed("Check3", 0), QRect(19, 29, 340, 19),
        QString::fromUtf16(u"停留所の順番（区間・個数）を、\u3000\u3000\u3000\u3000\u3000\u3000  コマ目に表示する。"));
    // Belongs to the row of Check3[0], to the right of its end at 19 + 340 = 359, and sets whether
    // that count starts from 0. It has no list of its own.
    Check3[4] = check(f, indexed("Check3", 4), QRect(373, 30, 83, 19), QStringLiteral("0から数える"));
    Check3[1] = check(f, indexed("Check3", 1), QRect(19, 61, 294, 19),
                      QString::fromUtf16(u"整理券番号を、  \u3000\u3000\u3000\u3000\u3000\u3000コマ目に表示する。"));
    Check3[2] = check(f, indexed("Check3", 2), QRect(19, 92, 294, 19),
                      QString::fromUtf16(u"系統番号を、  \u3000\u3000\u3000\u3000\u3000\u3000コマ目に表示する。"));
    Check3[3] = check(f, indexed("Check3", 3), QRect(19, 126, 361, 19),
                      QString::fromUtf16(u"データの\u3000\u3000\u3000  \u3000\u3000\u3000\u3000\u3000列目の値を、  "
                                         u"\u3000\u3000\u3000\u3000\u3000\u3000コマ目に表示する。"));
    // The lists lie over the blanks in the captions, so they come after the boxes.
    Combo4[0] = list(f, indexed("Combo4", 0), QRect(191, 27, 55, 20));
    Combo4[1] = list(f, indexed("Combo4", 1), QRect(113, 60, 55, 20));
    Combo4[2] = list(f, indexed("Combo4", 2), QRect(102, 92, 55, 20));
    // The last row has two lists, and their indexes run against their order on screen: Combo4[4]
    // on the left is the column of the data, Combo4[3] on the right is the cell. So Combo4[i] is
    // the cell list of Check3[i] for 0 to 3, but Combo4[4] does not go with Check3[4]. The five
    // lists get no entries here.
    Combo4[4] = list(f, indexed("Combo4", 4), QRect(94, 125, 55, 20));
    Combo4[3] = list(f, indexed("Combo4", 3), QRect(218, 124, 55, 20));
    Label7 = label(f, QStringLiteral("Label7"), QRect(18, 167, 455, 26),
                   QStringLiteral("デジタル数字の桁ずらし、ゼロ埋めの設定は各部品をダブルクリックして設定してください。"
                                  "また、これら情報用数字は運賃の表示よりも優先されます。"));
}

// Command9 and Label8 run on across both frames: entries 0 and 1 are the colours of the stop name
// in Frame11, entry 2 is the colour of 「次は」 in Frame12.
void frmOption::buildPage3(QWidget* page) {
    Frame11 = frame(page, QStringLiteral("Frame11"), QRect(22, 24, 498, 120), QStringLiteral("停名部分の設定"));
    Label8[0] = label(Frame11, indexed("Label8", 0), QRect(33, 22, 48, 16), QStringLiteral("背景色："));
    Command9[0] = colorButton(Frame11, indexed("Command9", 0), QRect(77, 18, 85, 20), 0x808080);
    Label8[1] = label(Frame11, indexed("Label8", 1), QRect(174, 21, 48, 16), QStringLiteral("文字色："));
    Command9[1] = colorButton(Frame11, indexed("Command9", 1), QRect(219, 17, 85, 20), 0x00FFFF);
    Label9 = label(Frame11, QStringLiteral("Label9"), QRect(35, 62, 95, 17), kFontOptions);
    // storeControl keeps the position of the chosen entry, not its text, so 明朝体 is stored as 1. A
    // new entry belongs at the end; one put in between would give stored numbers another meaning.
    Combo3 =
        list(Frame11, QStringLiteral("Combo3"), QRect(137, 59, 251, 20),
             {QStringLiteral("ゴシック体"), QStringLiteral("明朝体"), QStringLiteral("漢字はゴシック、それ以外は明朝"),
              QStringLiteral("漢字は明朝、それ以外はゴシック"), QStringLiteral("英数字はゴシック、それ以外は明朝")});
    Check4 = check(Frame11, QStringLiteral("Check4"), QRect(145, 88, 240, 14), kBoldCaption);

    Frame12 = frame(page, QStringLiteral("Frame12"), QRect(22, 158, 499, 136),
                    QStringLiteral("「次は」の表示設定(データの最初は「次は」は表示されません)"));
    Label17 =
        label(Frame12, QStringLiteral("Label17"), QRect(22, 22, 120, 17), QStringLiteral("「次は」表示オプション："));
    // Stored by position as well: 0 shows no 「次は」, 1 shows it with a small 「は」, 2 shows it in one
    // size.
    Combo6 = list(Frame12, QStringLiteral("Combo6"), QRect(144, 20, 273, 20),
                  {QStringLiteral("「次は」表示なし"), QStringLiteral("「次は」を表示（「は」が小さい）"),
                   QStringLiteral("「次は」を表示（同じ大きさ）")});
    Label8[2] = label(Frame12, indexed("Label8", 2), QRect(144, 54, 92, 16), QStringLiteral("「次は」の文字色："));
    Command9[2] = colorButton(Frame12, indexed("Command9", 2), QRect(238, 50, 85, 20), 0x00FFFF);
    Label16 = label(Frame12, QStringLiteral("Label16"), QRect(41, 81, 95, 17), kFontOptions);
    // The order differs from that of Combo3, so the numbers cannot be exchanged: 1 is 明朝体 there,
    // but here it sets just 「は」 in that face, and all in 明朝体 is 2.
    Combo5 = list(Frame12, QStringLiteral("Combo5"), QRect(143, 78, 251, 20),
                  {QStringLiteral("すべてゴシック体"), QStringLiteral("「は」だけ明朝体"),
                   QStringLiteral("すべて明朝体"), QStringLiteral("「は」だけゴシック体")});
    // Carries the same caption as Check4 but applies to 「次は」 alone.
    Check5 = check(Frame12, QStringLiteral("Check5"), QRect(145, 107, 240, 14), kBoldCaption);
}

void frmOption::buildPage4(QWidget* page) {
    // A label, a sound file box and its "..." button in one row.
    auto soundRow = [this](QWidget* parent, int labelIndex, const QRect& labelRect, const QString& caption, int index,
                           const QRect& textRect, const QRect& buttonRect) {
        // Labels and boxes are numbered differently, so the row takes two indexes: label 3 stands
        // beside box 8, label 9 beside box 4.
        Label1[labelIndex] = label(parent, indexed("Label1", labelIndex), labelRect, caption);
        // The box and its button share one index, which lets a picker find its target from its own
        // number.
        txtSelectSound[index] = textBox(parent, indexed("txtSelectSound", index), textRect);
        cmdSelectSound[index] = button(parent, indexed("cmdSelectSound", index), buttonRect, kDotDotDot);
    };
    // Used by Option2[0] and Option2[2], where the option's own caption stands in place of a
    // label.
    const QString always = QStringLiteral("常に右記のサウンドを鳴らす");
    const QString case1 = QStringLiteral("「1」の場合");
    const QString case2 = QStringLiteral("「2」の場合");
    const QString case3 = QStringLiteral("「3」の場合");
    const QString howToPlay = QStringLiteral("再生方法");

    // These two rows lie on the page itself, outside the two exchangeable frames, and so do not
    // depend on which of them is shown.
    soundRow(page, 0, {15, 21, 121, 18}, QStringLiteral("系統設定時のサウンド："), 0, {138, 19, 359, 19},
             {500, 18, 29, 22});
    soundRow(page, 1, {17, 48, 121, 18}, QStringLiteral("リセット時のサウンド："), 1, {138, 45, 359, 19},
             {500, 44, 29, 22});
    // Option5[1] is the left button and Option5[0] the right one; they touch at 14 + 177 = 191.
    // The index follows Frame2, where 1 is the step sounds and 0 the sounds before an
    // announcement.
    Option5[1] =
        pageButton(page, indexed("Option5", 1), QRect(14, 72, 177, 25), QStringLiteral("送り・戻し時のサウンド..."));
    Option5[0] =
        pageButton(page, indexed("Option5", 0), QRect(191, 72, 177, 25), QStringLiteral("放送前のサウンド..."));
    // The group belongs to the dialog while the buttons belong to the page. It keeps one of the
    // two pressed at a time.
    soundGroup_ = new QButtonGroup(this);
    soundGroup_->setExclusive(true);
    // The ids are given explicitly so that they equal the indexes of Option5 and Frame2; without
    // them Qt would assign negative numbers.
    soundGroup_->addButton(Option5[0], 0);
    soundGroup_->addButton(Option5[1], 1);

    // Step sounds.
    Frame2[1] = frame(page, indexed("Frame2", 1), QRect(12, 102, 515, 195), QStringLiteral("送り・戻し時のサウンド"));
    QWidget* step = Frame2[1];
    // The inner frame separates the pair Option6 from the pair Option2[0] and Option2[1], which
    // lies directly in the step frame. Under one parent the four would share a single choice.
    Frame8 = frame(step, QStringLiteral("Frame8"), QRect(11, 15, 492, 44), howToPlay);
    Option6[0] = option(Frame8, indexed("Option6", 0), QRect(12, 14, 246, 27),
                        QStringLiteral("同期再生(サウンドが完全に再生された後で運賃切り替え)"));
    // Step sounds start out asynchronous, while the sounds before an announcement start out
    // synchronous with Option7[0].
    Option6[1] = option(Frame8, indexed("Option6", 1), QRect(271, 14, 208, 26),
                        QStringLiteral("非同期再生(サウンドを再生しながら運賃切り替え)"), true);
    Option2[0] = option(step, indexed("Option2", 0), QRect(11, 68, 168, 14), always, true);
    // Made by hand and not with soundRow, since there is no label to create for this box.
    txtSelectSound[7] = textBox(step, indexed("txtSelectSound", 7), QRect(175, 63, 305, 19));
    cmdSelectSound[7] = button(step, indexed("cmdSelectSound", 7), QRect(482, 62, 29, 22), kDotDotDot);
    // Boxes 8, 9 and 10 below belong to this choice, box 7 above to Option2[0].
    Option2[1] = option(step, indexed("Option2", 1), QRect(11, 85, 489, 30),
                        QStringLiteral("運賃データ(*.hy3)の特定の列のデータから判断して、以下の指定したサウンドを鳴らす"
                                       "（指定した列のデータの内容が1～3以外の場合はサウンドは鳴りません）"));
    // Held in a variable of its own type because setBlankRunsBreakLines is not a member of QLabel,
    // the type of the Label1 entries.
    auto* columnLabel = label(step, indexed("Label1", 2), QRect(11, 120, 88, 65),
                              QStringLiteral("運賃データの") + QString(24, u' ') + QString(9, QChar(0x3000)) +
                                  QStringLiteral("列目") + QString(21, u' ') + QStringLiteral("のデータが、"));
    // The blanks leave a line for Combo1, "列目" beside it, then the last line.
    columnLabel->setBlankRunsBreakLines(true);
    Label1[2] = columnLabel;
    // Lies inside the area of Label1[2], which reaches from 120 to 184, so it has to be created
    // after that label to be on top.
    Combo1 = list(step, QStringLiteral("Combo1"), QRect(16, 141, 56, 20));
    // The value in the data column picks the box: 1 takes box 8, 2 takes box 9, 3 takes box 10.
    soundRow(step, 3, {107, 121, 58, 18}, case1, 8, {167, 118, 309, 19}, {479, 117, 29, 22});
    soundRow(step, 4, {107, 146, 57, 18}, case2, 9, {167, 143, 309, 19}, {479, 143, 29, 22});
    soundRow(step, 5, {107, 170, 59, 18}, case3, 10, {168, 168, 308, 19}, {479, 168, 29, 22});

    // Sounds before an announcement.
    Frame2[0] =
        frame(page, indexed("Frame2", 0), QRect(12, 102, 515, 195),
              QStringLiteral("放送前のサウンド：※音声合成放送機能が有効でない場合は以下の設定は意味を持ちません。"));
    // Frame2[0] has the same rectangle as Frame2[1] and is created later, so it covers the step
    // sounds unless one of the two is hidden.
    QWidget* before = Frame2[0];
    Frame9 = frame(before, QStringLiteral("Frame9"), QRect(17, 16, 486, 48), howToPlay);
    Option7[0] = option(Frame9, indexed("Option7", 0), QRect(13, 15, 240, 27),
                        QStringLiteral("同期再生(サウンドが完全に再生された後で放送開始)"), true);
    Option7[1] = option(Frame9, indexed("Option7", 1), QRect(267, 15, 209, 28),
                        QStringLiteral("非同期再生(サウンドを再生しながら放送開始)"));
    // Option2[2] and Option2[3] are the pair of this frame; their parent keeps them apart from
    // entries 0 and 1 in the step frame. Box 3 goes with this one, boxes 4 to 6 with the next.
    Option2[2] = option(before, indexed("Option2", 2), QRect(8, 73, 168, 14), always, true);
    txtSelectSound[3] = textBox(before, indexed("txtSelectSound", 3), QRect(172, 68, 305, 19));
    cmdSelectSound[3] = button(before, indexed("cmdSelectSound", 3), QRect(479, 67, 29, 22), kDotDotDot);
    Option2[3] = option(before, indexed("Option2", 3), QRect(8, 93, 494, 25),
                        QStringLiteral("放送データ(*.Tp.csv)内のフラグから判断して、以下の指定したサウンドを鳴らす"
                                       "（フラグの内容が1～3以外の場合はサウンドは鳴りません）"));
    // The flag picks the box as in the step frame: 1 takes box 4, 2 takes box 5, 3 takes box 6.
    // Box 2 and labels 6 and 8 are never created, so those entries stay nullptr.
    soundRow(before, 9, {7, 127, 61, 18}, case1, 4, {67, 123, 409, 19}, {479, 120, 29, 22});
    soundRow(before, 10, {7, 149, 57, 18}, case2, 5, {67, 145, 409, 19}, {479, 143, 29, 22});
    soundRow(before, 11, {7, 171, 59, 18}, case3, 6, {67, 168, 409, 19}, {479, 166, 29, 22});

    // A child of the page and below both frames, which end at 102 + 195 = 297, so the note stays
    // in view whichever frame is shown.
    Label1[7] = label(page, indexed("Label1", 7), QRect(17, 300, 416, 30),
                      QStringLiteral("「放送前のサウンド」再生時は、停名のスクロールが停止することがありますので、"
                                     "あらかじめご了承ください。"));
}

// The upper frame is about the plug-in and the lower one about the date. chkUseSeiriPrev stands
// outside both, so disabling a frame does not lock the box itself.
void frmOption::buildPage5(QWidget* page) {
    chkUseSeiriPrev = check(page, QStringLiteral("chkUseSeiriPrev"), QRect(22, 15, 214, 19),
                            QStringLiteral("整理券プレビュー機能を使用する"));
    Frame10 = frame(page, QStringLiteral("Frame10"), QRect(10, 36, 516, 176), QStringLiteral("整理券プラグイン設定"));
    Label2 = label(Frame10, QStringLiteral("Label2"), QRect(14, 18, 423, 14),
                   QStringLiteral("整理券プラグイン（整理券プレビューを使用しない場合は、何も入れないでください）："));
    // An ordinary bound text box: setting its text from code, as clearing it would, is stored just
    // like typing.
    txtSeiriPlgDir = textBox(Frame10, QStringLiteral("txtSeiriPlgDir"), QRect(15, 31, 415, 20));
    Command1 = button(Frame10, QStringLiteral("Command1"), QRect(431, 31, 35, 20), kDotDotDot);
    // The design draws a cross with the letter "r" of a symbol font; the cross itself serves here.
    Command11 = button(Frame10, QStringLiteral("Command11"), QRect(469, 31, 35, 20), QStringLiteral("×"));
    Label11 = label(Frame10, QStringLiteral("Label11"), QRect(13, 54, 182, 14),
                    QStringLiteral("上記プラグインのプロパティ："));
    // Created empty, like the comment box beside it.
    List1 = placed(new QListWidget(Frame10), QStringLiteral("List1"), QRect(6, 68, 301, 100));
    Label13 = label(Frame10, QStringLiteral("Label13"), QRect(311, 54, 188, 14),
                    QStringLiteral("上記プラグインの特記事項："));
    txtPlginComment = placed(new QPlainTextEdit(Frame10), QStringLiteral("txtPlginComment"), QRect(311, 67, 197, 101));
    // The operator can still select and copy the text.
    txtPlginComment->setReadOnly(true);
    // The bar keeps its place even for a short text, so the width for the lines does not change
    // with the content.
    txtPlginComment->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette grey = txtPlginComment->palette();
    // A text edit fills its area with the Base colour, where a label such as Label12 uses Window.
    // Being read-only does not turn it grey by itself.
    grey.setColor(QPalette::Base, platform::fromBgr(0xC0C0C0));
    txtPlginComment->setPalette(grey);

    Frame7 = frame(page, QStringLiteral("Frame7"), QRect(10, 219, 516, 109),
                   QStringLiteral("日付の設定（整理券プラグインが日付の印字をサポートしているときに有効）"));
    // The three Option4 buttons share Frame7 as parent and form one choice, with the first
    // selected by design.
    Option4[0] = option(Frame7, indexed("Option4", 0), QRect(16, 16, 390, 16),
                        QStringLiteral("システムの日付を使用（整理券印字と同時に日付を更新、デフォルト）"), true);
    Option4[1] = option(Frame7, indexed("Option4", 1), QRect(16, 37, 377, 16),
                        QStringLiteral("システムの日付を使用（系統設定した時点の日付を保持）"));
    // Explains Option4[1] just above it, hence the indent to 36 from the 16 of the buttons.
    Label14 = label(Frame7, QStringLiteral("Label14"), QRect(36, 54, 463, 25),
                    QStringLiteral("系統設定した際の日付が保持され、日付が途中で変わっても次回系統設定するまで整理券の"
                                   "日付変更を行いません。"));
    Option4[2] = option(Frame7, indexed("Option4", 2), QRect(16, 85, 133, 16), QStringLiteral("右記の日付に固定"));
    // Empty until the stored date is shown in it. It is bound as a text field although it is a
    // label, so its name has to stay Label10 for both controlOf and textCaption.
    Label10 = label(Frame7, QStringLiteral("Label10"), QRect(149, 84, 89, 19), QString());
    Label10->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The date has to stay on one line, as the label is just 19 high.
    Label10->setWordWrap(false);
    // The sunken frame makes the label look like a field, but nothing can be typed into it; the
    // date changes through the button beside it.
    Label10->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Command7 = button(Frame7, QStringLiteral("Command7"), QRect(242, 83, 78, 21), QStringLiteral("日付選択..."));
}
