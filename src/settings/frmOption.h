#pragma once
// The options dialog "オプション": the working copy of every option. Created
// hidden at start-up, shown modally from the panel, only ever hidden again.
#include <QDialog>

class frmOption : public QDialog {
    Q_OBJECT
public:
    explicit frmOption(QWidget* parent = nullptr);
};
