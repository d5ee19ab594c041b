// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <span>

namespace quokka {

// What the receive thread asks of other parts of the client, for every frame. Each is optional;
// each is called on the receive thread and must neither block nor take long.
struct ReceiveHooks {
    // `isTransmitting`: while it holds, received voice is dropped unseen.
    std::function<bool()> transmitting;
    // `pauseScan`: a 320-byte voice payload was received.
    std::function<void()> voicePayload;
    // The recording hand-off: every 20 ms the receive path played (voice, a lost frame's
    // stand-in, an end frame's silence), muted or not; the recorder keeps it only while its
    // buffer is open.
    std::function<void(std::span<const char> payload)> record;
};

} // namespace quokka
