// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/ReceiveWorker.h"

#include "audio/PaStream.h"
#include "link/LinkSession.h"
#include "link/ReceiveOutput.h"

#include <algorithm>
#include <array>
#include <pthread.h>

namespace quokka {

ReceiveWorker::ReceiveWorker(LinkSession& session, ReceiveEvents& events, Shared shared, Options options)
    : session_(session), events_(events), shared_(std::move(shared)), options_(std::move(options))
{
    thread_ = std::thread([this] {
        pthread_setname_np(pthread_self(), "rxAudioStream"); // as shown by top and debuggers
        rxAudioStream();
    });
}

ReceiveWorker::~ReceiveWorker()
{
    requestStop();
    if (thread_.joinable())
        thread_.join();
}

void ReceiveWorker::requestStop()
{
    session_.requestStop();
}

void ReceiveWorker::rxAudioStream()
{
    QString error;
    ReceiveOutput::Opener opener = options_.openOutput;
    if (!opener)
        opener = [device = options_.deviceOut](QString* e) -> std::unique_ptr<PcmSink> { return PaStream::openOutput(device, e); };
    ReceiveOutput output(std::move(opener), events_, options_.reopenEvery);
    if (!output.open(&error)) {
        events_.audioOutputFailed(error);
        return;
    }
    if (!session_.waitUnlessStopped(options_.loginDelay)) {
        output.discard();
        return;
    }

    RxVoice voice({shared_.activity, shared_.meter, shared_.muted, events_, shared_.hooks,
                   [this] { return session_.room(); }, options_.beep, options_.leadMs, options_.jitter,
                   options_.levelling.get()},
                  output.sink());
    voice.begin();
    session_.login();

    // A datagram longer than a voice frame is cut to one, as the master never sends one.
    std::array<char, Datagrams::kFrameSize> buffer;
    while (!session_.stopRequested()) {
        auto wait = options_.receivePoll;
        if (const auto turn = voice.nextTurnAt())
            wait = std::clamp(std::chrono::milliseconds(*turn - steadyNowMs()), std::chrono::milliseconds(0), wait);
        const auto size = session_.socket().receive(buffer.data(), buffer.size(), wait);
        if (size)
            dispatch(std::span<const char>(buffer.data(), *size), voice);
        // A turn's write returns when the device has room; a late one moves the next turns with it.
        for (auto turn = voice.nextTurnAt(); turn && *turn <= steadyNowMs(); turn = voice.nextTurnAt()) {
            if (!voice.playTurn()) {
                // The device went away: the turns go on without it, so the talker is still shown,
                // logged and recorded.
                output.lose(steadyNowMs());
                voice.setSink(output.sink());
            }
        }
        if (output.reopenIfDue(steadyNowMs()))
            voice.setSink(output.sink());
        voice.tick();
    }
    voice.finish();
    // The session ends on a disconnect or the window closing, with the window's thread waiting to
    // join this one: what is still queued for the speaker is not waited for.
    output.discard();
}

void ReceiveWorker::dispatch(std::span<const char> datagram, RxVoice& voice)
{
    const InboundDatagram in = Datagrams::classify(datagram);
    switch (in.kind) {
    case InboundKind::Voice:
        // Our own transmission has the floor: what the master relays meanwhile is dropped unseen.
        if (!(shared_.hooks.transmitting && shared_.hooks.transmitting()))
            voice.handle(in);
        break;
    case InboundKind::Ping:
        events_.pingReceived();
        session_.pong();
        break;
    case InboundKind::Refused:
        session_.requestStop();
        events_.refused(in.refusalReason);
        break;
    case InboundKind::Ack:
        session_.info();
        break;
    case InboundKind::Empty:
    case InboundKind::ShortVoice:
    case InboundKind::Ignored:
        break;
    }
}

} // namespace quokka
