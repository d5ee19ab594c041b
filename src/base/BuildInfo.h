// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quokka {

// What the build stamps into the program. Defined in a source the build generates, so that a new
// version or install prefix recompiles that one file only.
QString clientVersion();         // e.g. "0.12", as the INFO datagram and the title bar show it
QString installedDataDirectory(); // where an installed program finds DATA/ and FLAG/

} // namespace quokka
