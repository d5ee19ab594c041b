// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quokka {

// What keys the local radio while the network is heard (the TX-control line): a serial modem line
// or Hamlib. The activity state decides when (raised while a station is received, lowered after,
// then the `vox_return` pause); this carries it out. Called on the GUI thread: `key` must not wait
// on the radio.
class RadioKey {
public:
    virtual ~RadioKey() = default;

    // The keying steps apply only to a key that can reach a radio.
    virtual bool usable() const = 0;
    virtual void key(bool on) = 0;
};

} // namespace quokka
