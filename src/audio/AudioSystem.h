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

private:
    QString error_;
};

} // namespace quokka
