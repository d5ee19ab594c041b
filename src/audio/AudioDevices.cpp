// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/AudioDevices.h"

#include "audio/PortAudioLock.h"

#include <portaudio.h>

namespace quokka {

// Lists the devices of PortAudio's host API 0 as text entries, holding the lock from the first
// query until the list is complete.
QStringList listAudioDevices(bool wantInput)
{
    QStringList entries;
    const auto lock = lockPortAudio();
    const PaHostApiInfo* api = Pa_GetHostApiInfo(0);
    if (!api)
        return entries;
    for (int i = 0; i < api->deviceCount; ++i) {
        const PaDeviceIndex device = Pa_HostApiDeviceIndexToDeviceIndex(0, i);
        const PaDeviceInfo* info = device >= 0 ? Pa_GetDeviceInfo(device) : nullptr;
        if (!info)
            continue;
#ifndef Q_OS_LINUX
        // Elsewhere a device with input channels is offered as an input only.
        const bool isInput = info->maxInputChannels > 0;
        if (isInput != wantInput)
            continue;
#else
        Q_UNUSED(wantInput);
#endif
        // The number is the position within the host API, not PortAudio's global device index, so
        // a skipped device leaves a gap and the others keep their numbers.
        entries << QStringLiteral("%1:%2").arg(i).arg(QString::fromUtf8(info->name));
    }
    return entries;
}

DeviceLists discoverDevices()
{
    return {listAudioDevices(true), listAudioDevices(false)};
}

} // namespace quokka
