// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// hy3 plugin check: whether K72 takes a ticket plug-in (".4SP"), and if not, why, in
// the words of the very reader K72 loads plug-ins with.
#include <QStringList>

namespace hy3::plugin {

QStringList usageLines();

// Runs "hy3 plugin ARGS"; exit 0 when every file is a plug-in K72 takes, 2 when one is
// not or the arguments are wrong.
int run(const QStringList& args);

}  // namespace hy3::plugin
