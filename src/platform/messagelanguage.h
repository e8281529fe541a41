// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The language of the programs' messages on the command line: Japanese when the
// environment asks for it, English otherwise. Read from the environment as the C
// library and Qt read it, whether or not the locale is generated on the machine.

namespace platform {

// True when the locale of messages is Japanese: the first of LC_ALL, LC_MESSAGES and LANG
// that is set and not empty names it ("ja_JP.UTF-8", "ja"); unless that is "C" or "POSIX",
// a LANGUAGE list ("ja:en") comes first, as for GNU gettext.
bool japaneseMessages();

}  // namespace platform
