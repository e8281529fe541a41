#include "settings/frmOption.h"

frmOption::frmOption(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("オプション"));
    setFixedSize(638, 374);
}
