// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The language of the tool's messages: Japanese when the environment asks for it, English
// otherwise. Read from the environment as the C library and Qt read it, whether or not the
// locale is generated on the machine.
#include <QString>

namespace hy3::output {

// True when the locale of messages is Japanese, by the rule K72 follows too
// (platform::japaneseMessages).
bool japanese();

// The message in the user's language: every message of the tool is written in both.
inline QString text(const char* english, const char* japanese) {
    return QString::fromUtf8(output::japanese() ? japanese : english);
}

}  // namespace hy3::output
