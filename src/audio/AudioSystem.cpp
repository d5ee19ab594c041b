// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/AudioSystem.h"

#include "audio/PortAudioLock.h"

#include <alsa/asoundlib.h>
#include <dlfcn.h>
#include <portaudio.h>

namespace quokka {
namespace {

void silentAlsaHandler(const char*, int, const char*, int, const char*, ...) {}
void silentJackHandler(const char*) {}

// JACK is loaded by PortAudio itself on Debian; look its hooks up by name instead of linking it,
// so a PortAudio built without JACK works the same.
void setJackHandlers(void (*handler)(const char*))
{
    using SetFn = void (*)(void (*)(const char*));
    for (const char* name : {"jack_set_error_function", "jack_set_info_function"}) {
        if (auto fn = reinterpret_cast<SetFn>(dlsym(RTLD_DEFAULT, name)))
            fn(handler);
    }
}

// Silences ALSA's error hook for its own lifetime and puts the default handler back afterwards.
class AlsaQuiet {
public:
    AlsaQuiet() { snd_lib_error_set_handler(&silentAlsaHandler); }
    ~AlsaQuiet() { snd_lib_error_set_handler(nullptr); }
};

} // namespace

AudioSystem::AudioSystem()
{
    const auto lock = lockPortAudio();
    AlsaQuiet quiet;
    setJackHandlers(&silentJackHandler);
    const PaError err = Pa_Initialize();
    if (err != paNoError)
        error_ = QString::fromUtf8(Pa_GetErrorText(err));
}

bool AudioSystem::rescanDevices()
{
    const auto lock = lockPortAudio();
    if (openStreamCount() > 0)
        return false;
    AlsaQuiet quiet;
    // PortAudio counts its start-ups and lists the devices only at the first.
    int started = 0;
    while (Pa_GetHostApiCount() >= 0) {
        Pa_Terminate();
        ++started;
    }
    for (int i = 0; i < started; ++i)
        Pa_Initialize();
    return started > 0;
}

AudioSystem::~AudioSystem()
{
    if (ok()) {
        const auto lock = lockPortAudio();
        Pa_Terminate();
    }
}

} // namespace quokka
