// SPDX-License-Identifier: GPL-3.0-or-later
// The options dialog's pickers: folders, sound files, panel pictures, colours
// and the fixed date, and opening a data folder in the file manager.
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QUrl>

#include "elements/R_Degit.h"
#include "platform/QRB4ResWidgets.h"
#include "platform/color.h"
#include "platform/filefilter.h"
#include "settings/PluginPage.h"
#include "settings/frmOption.h"
#include "settings/mdlIniIoEx.h"

using options::PluginPage;

namespace {

const QString kFolderTitle = QStringLiteral("フォルダーを選択してください");

// The pickers' file types, made when a picker first opens.
const QByteArray& soundFilter() {
    static const QByteArray filter =
        QRB4Res::buildFileFilter({{QStringLiteral("Waveサウンド(*.wav)"), QStringLiteral("*.wav")},
                                  {QStringLiteral("MIDIサウンド(*.mid)"), QStringLiteral("*.mid")}});
    return filter;
}

const QByteArray& panelFilter() {
    static const QByteArray filter =
        QRB4Res::buildFileFilter({{QStringLiteral("ビットマップ(*.bmp)"), QStringLiteral("*.bmp")},
                                  {QStringLiteral("GIF画像(*.gif)"), QStringLiteral("*.gif")},
                                  {QStringLiteral("JPEG画像(*.jpg)"), QStringLiteral("*.jpg")}});
    return filter;
}

}  // namespace

void frmOption::connectPickers() {
    for (int i = 0; i < 2; ++i) {
        connect(Command3[i], &QPushButton::clicked, this, [this, i] {
            const QString folder = GetPathString(Text2[i]->text());
            if (!folder.isEmpty()) Text2[i]->setText(folder);
        });
        connect(Command10[i], &QPushButton::clicked, this, [this, i] { openFolder(i); });
    }
    for (int i = 0; i < 11; ++i) {
        if (!cmdSelectSound[i]) continue;
        connect(cmdSelectSound[i], &QPushButton::clicked, this,
                [this, i] { pickFile(txtSelectSound[i], QStringLiteral("サウンドの選択"), soundFilter()); });
    }
    for (int i = 0; i < 3; ++i) {
        connect(Command6[i], &QPushButton::clicked, this,
                [this, i] { pickFile(txtSelectPanel[i], QStringLiteral("パネル画像の選択"), panelFilter()); });
    }
    for (ColorButton* b : {Command5[0], Command5[1], Command5[2], Command9[0], Command9[1], Command9[2]})
        connect(b, &QPushButton::clicked, this, [this, b] { GetBtnColor(b); });
    // The sample shows the digit colours again whether or not one was chosen.
    for (ColorButton* b : Command8) {
        connect(b, &QPushButton::clicked, this, [this, b] {
            GetBtnColor(b);
            refreshDigitPreview();
        });
    }
    connect(Command7, &QPushButton::clicked, this, &frmOption::selectDate);
    pluginPage = new PluginPage(this);
    connect(Command1, &QPushButton::clicked, pluginPage, &PluginPage::Command1_Click);
    connect(Command11, &QPushButton::clicked, pluginPage, &PluginPage::Command11_Click);
    // Options of its own load their plug-in here; the program's options have
    // the program's hook.
    if (ownSettings_) {
        settings_->loadPluginHook = [this](const QString& path) {
            QString p = path;
            pluginPage->SetPlgin(p);
        };
    }
}

QString frmOption::GetPathString(const QString& /*defaultPath: the picker opens where it decides*/) {
    return QRB4Res::Qr3FolderDlg(this, kFolderTitle);
}

void frmOption::GetBtnColor(ColorButton* button) {
    uint32_t color = platform::toBgr(button->backColor());
    if (QRB4Res::Qr3ChooseColor(this, color, mdlIniIoEx::Record().customColors) != 0)
        button->setBackColor(platform::fromBgr(color));
}

void frmOption::pickFile(QLineEdit* target, const QString& title, const QByteArray& filter) {
    const QString path = QRB4Res::Qr3FileDlg(this, 0, filter, QString(), title);
    if (!path.isEmpty()) target->setText(path);
}

void frmOption::openFolder(int i) {
    // Only an existing folder is handed to the file manager: handing it any
    // text could open a file or run a program. Every failure is ignored.
    const QString folder = Text2[i]->text();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
    if (openFolderHook) {
        openFolderHook(QUrl::fromLocalFile(QFileInfo(folder).absoluteFilePath()));
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(folder).absoluteFilePath()));
}

void frmOption::selectDate() {
    QRB4Res::Dlg111Date date;
    if (QRB4Res::Call_dlg111(this, date) == 0) return;
    Label10->setText(QStringLiteral("%1/%2/%3")
                         .arg(date.Year)
                         .arg(date.Month, 2, 10, QChar(u'0'))
                         .arg(date.Day, 2, 10, QChar(u'0')));
    storeControl(Label10);
}
