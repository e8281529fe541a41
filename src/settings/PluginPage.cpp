// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/PluginPage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/QRB4ResWidgets.h"
#include "platform/filefilter.h"
#include "platform/msgbox.h"
#include "settings/frmOption.h"

namespace options {

namespace {

// Exactly 1 counts as able; 0, a negative or another value gives 不可.
QString able(int32_t flag) { return flag == 1 ? QStringLiteral("---> 可能") : QStringLiteral("---> 不可"); }

}  // namespace

// The dialog becomes the QObject parent and deletes this page with its other children, so dialog_
// is a plain pointer used without null checks.
PluginPage::PluginPage(frmOption* dialog) : QObject(dialog), dialog_(dialog) {}

void PluginPage::setPanelControls(QWidget* preview, QComboBox* companies) {
    // Both are kept in QPointer, which turns null when its widget is destroyed, so the null tests
    // before use cover a panel not yet given and one already gone.
    preview_ = preview;
    companies_ = companies;
}

// Gives ten lines when CanBarcode is 1 and six otherwise.
QStringList PluginPage::reportLines(const QRB4Res::PlgInfo& info) {
    QStringList lines;
    lines << QStringLiteral("日付の印字 ") + able(info.CanDate);
    lines << QStringLiteral("時刻の印字 ") + able(info.CanTime);
    lines << QStringLiteral("系統番号の印字 ") + able(info.CanRouteNo);
    lines << QStringLiteral("停名の印字 ") + able(info.CanStopName);
    lines << QStringLiteral("バーコード印字 ") + able(info.CanBarcode);
    if (info.CanBarcode == 1) {
        lines << QStringLiteral("バーコード本数 ---> ") + QString::number(info.BarcodeCount);
        lines << QStringLiteral("バーコード系統方式 ") + (info.BarcodeRouteMode == 1
                                                              ? QStringLiteral("---> 連番式")
                                                              : QStringLiteral("---> 系統番号＋往復フラグ"));
        lines << QStringLiteral("設定可能な系統範囲 ---> 1 ～ ") + QString::number(info.RouteMax);
        lines << QStringLiteral("停留所認識範囲 ---> ") + QString::number(info.StopRangeLow) + QStringLiteral(" ～ ") +
                     QString::number(info.StopRangeHigh);
    }
    // Judged by the number of companies, not by a flag as the lines above are.
    lines << QStringLiteral("社名切り替え:") +
                 (info.CorpCount > 0 ? QStringLiteral("---> 可能") : QStringLiteral("---> 不可"));
    return lines;
}

int32_t PluginPage::SetPlgin(QString& path) {
    if (path.isEmpty()) return 0;
    QRB4Res::PlgInfo info;
    // Runs before a control is touched, so a refused file leaves the earlier report and remarks
    // standing.
    if (QRB4Res::QR4_GetPlgInfo(path, info) == 0) return 0;
    QRB4Res::QR4_SetPlgComment(path, dialog_->txtPlginComment);
    dialog_->List1->clear();
    dialog_->List1->addItems(reportLines(info));
    if (preview_) preview_->resize(info.PrevWidth, info.PrevHeight);
    if (info.CorpCount >= 1 && companies_) QRB4Res::QR4_SetCorpAddList(path, companies_);
    return 2;
}

void PluginPage::Command1_Click() {
    const QByteArray filter =
        QRB4Res::buildFileFilter({{QStringLiteral("整理券プラグイン(*.4SP)"), QStringLiteral("*.4SP")}});
    QString path = QRB4Res::Qr3FileDlg(dialog_, 0, filter, QString(), QStringLiteral("プラグインの選択"));
    // An empty path returns before the clearing below, so the company list is kept.
    if (path.isEmpty()) return;
    // Loading appends names, so without this a second plug-in's companies would follow the first
    // one's.
    if (companies_) companies_->clear();
    if (SetPlgin(path) != 0) {
        // Set only after a successful load; a refused file leaves the earlier path in the box.
        dialog_->txtSeiriPlgDir->setText(path);
        return;
    }
    platform::msgBox(dialog_, QStringLiteral("指定したファイルはプラグインでないか、内容が不正です"),
                     platform::MsgKind::OkError, QStringLiteral("プラグインロードエラー"));
}

void PluginPage::Command11_Click() {
    dialog_->txtSeiriPlgDir->clear();
    dialog_->List1->clear();
    dialog_->txtPlginComment->clear();
}

}  // namespace options
