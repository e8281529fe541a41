// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The plug-in part of the options dialog's page "整理券プレビュー": choosing
// and clearing the ticket plug-in, its capability report and remarks, and
// loading it into the operation panel's preview size and company list.
// Works on the dialog's own controls; the panel's two controls are handed in.
#include <QComboBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "platform/PlgInfo.h"

class QWidget;
class frmOption;

namespace options {

class PluginPage : public QObject {
    Q_OBJECT
public:
    explicit PluginPage(frmOption* dialog);

    // The panel's preview picture picSeirikenPrev and company list Combo1.
    // Until they are given, loading a plug-in leaves the panel alone.
    void setPanelControls(QWidget* preview, QComboBox* companies);

    // Loads the plug-in at path: remarks, capability report, preview size and,
    // when it has companies, their names appended to the panel's list.
    // Returns 2 when a plug-in was loaded, 0 when path is empty or names no
    // valid plug-in (nothing changes then).
    int32_t SetPlgin(QString& path);

    // Command1 "...": picks a plug-in file and loads it, with a message when
    // the file is no plug-in.
    void Command1_Click();
    // Command11: empties the path, the report and the remarks.
    void Command11_Click();

    // The capability report of info, line by line.
    static QStringList reportLines(const QRB4Res::PlgInfo& info);

private:
    frmOption* dialog_;
    QPointer<QWidget> preview_;
    QPointer<QComboBox> companies_;
};

}  // namespace options
