// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <optional>

namespace quokka {

// Sound devices of PortAudio's first host API as "N:name" entries, N being the index that the audio
// streams open. Needs PortAudio initialised (an AudioSystem alive). Enumerates anew on every call.
QStringList listAudioDevices(bool want_input);

// The device number of an "N:name" entry: the whole number before the first ':'; none when the
// entry is empty or does not start with a number (the system's default device is used then).
std::optional<int> deviceNumber(const QString& entry);

// Both lists, taken once at start-up for the settings defaults and the device choosers.
struct DeviceLists {
    QStringList inputs;
    QStringList outputs;

    static DeviceLists discover();
};

} // namespace quokka
