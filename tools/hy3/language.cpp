// SPDX-License-Identifier: GPL-3.0-or-later
#include "language.h"

#include "platform/messagelanguage.h"

namespace hy3::output {

bool japanese() { return platform::japaneseMessages(); }

}  // namespace hy3::output
