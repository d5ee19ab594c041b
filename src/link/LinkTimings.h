// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

namespace quokka {

// The link's waits. The defaults are the network's; tests shorten them.
struct LinkTimings {
    std::chrono::milliseconds loginDelay{1000};        // audio output open -> LOGIN
    std::chrono::milliseconds receivePoll{100};        // longest a stop waits for the receive thread
    std::chrono::milliseconds pingTimeout{15000};      // no PING for longer than this: link lost
    std::chrono::milliseconds watchdogInterval{5000};  // how often that is checked
    std::chrono::milliseconds lossGrace{1000};         // link lost -> disconnect
    std::chrono::milliseconds reconnectDelay{10000};   // disconnect -> connect again
    std::chrono::milliseconds autoStartDelay{10000};   // start-up -> automatic connect
    std::chrono::milliseconds onlinePoll{20000};       // between polls of who is on the master
};

} // namespace quokka
