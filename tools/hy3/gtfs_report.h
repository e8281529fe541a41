// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How hy3 gtfs tells what a run found: the warnings it named, a count of each kind, then the
// refusal if any, on standard error, and the exit status that follows from them.
#include <QString>

#include "gtfs_feed.h"

namespace hy3::gtfs {

// The exit status of a refusal: nothing was written.
constexpr int kRefused = 2;

// Writes the report and gives the exit status: kRefused, 1 with warnings, else done.
int finish(const Report& report, int done);

}  // namespace hy3::gtfs
