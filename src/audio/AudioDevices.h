// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/DeviceEntries.h"

#include <QStringList>

namespace quokka {

// Sound devices of PortAudio's first host API as "N:name" entries, N being the index that the audio
// streams open. Needs PortAudio initialised (an AudioSystem alive). Enumerates anew on every call.
QStringList listAudioDevices(bool wantInput);

// Both lists, inputs and outputs, as they are now.
DeviceLists discoverDevices();

} // namespace quokka
