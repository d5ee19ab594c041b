// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quokka {

// Keeps PortAudio initialised for as long as it lives. PortAudio counts its initialisations, so
// several may overlap (the device discovery at start-up and the program's own session).
// ALSA and JACK print pages of probing messages on every initialisation; they are silenced while
// PortAudio enumerates devices, so the operator's console stays readable.
class AudioSystem {
public:
    AudioSystem();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    bool ok() const { return error_.isEmpty(); }
    QString error() const { return error_; }

    // PortAudio learns of devices plugged in or removed only when it starts up: this ends it and
    // starts it again, as often as it was started, so that the device lists are taken anew.
    // Does nothing and returns false while a stream is open (ending PortAudio would close it).
    // Takes as long as PortAudio's start-up: call it off the GUI thread.
    static bool rescanDevices();

private:
    QString error_;
};

} // namespace quokka
