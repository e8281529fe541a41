// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// hy3 chart NO.hy3 [--out FILE.svg|FILE.png]: the route's fare chart as a picture.
// Without --out the chart is NO.svg beside the fare file.
#include <QStringList>

namespace hy3::chart {

QStringList usageLines();

// Runs the command on its arguments (those after "chart"): 0 written, 1 refused (the
// reason on standard error), 2 bad arguments. Makes its own QGuiApplication on the
// offscreen platform when there is none.
int run(const QStringList& args);

}  // namespace hy3::chart
