// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ThreadSafeQueue.h"

#include <QString>

namespace quokka {

// A station to be looked up (picture, flag, name): the own callsign at start-up and after every
// save, every new talker, every push-to-talk press.
struct LookupRequest {
    QString callsign;
    QString name; // always empty today; kept because producers hand over the pair
};

using LookupQueue = ThreadSafeQueue<LookupRequest>;

} // namespace quokka
