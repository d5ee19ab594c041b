// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <map>

namespace quokka {

// Callsign → the room it is in, over every room of the master; what each poll
// of the online list hands to the callsign alarms.
using OnlineMap = std::map<QString, QString>;

} // namespace quokka
