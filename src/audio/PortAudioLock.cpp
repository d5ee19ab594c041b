// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/PortAudioLock.h"

namespace quokka {

// Function-local statics give callers in different source files the same mutex and the same count.
std::unique_lock<std::mutex> lockPortAudio()
{
    static std::mutex portAudio;
    return std::unique_lock(portAudio);
}

int& openStreamCount()
{
    static int count = 0;
    return count;
}

} // namespace quokka
