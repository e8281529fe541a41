// SPDX-License-Identifier: GPL-3.0-or-later
#include "guisupport.h"

#include <QTest>

namespace testsupport {

// The centre is in the widget's own coordinates; {} means no modifiers.
void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

}  // namespace testsupport
