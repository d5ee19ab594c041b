// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/Datagrams.h"
#include "link/RefusalReason.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The receive worker never hands over more than one frame.
    if (size > std::size_t(quokka::Datagrams::kFrameSize))
        size = std::size_t(quokka::Datagrams::kFrameSize);
    const quokka::InboundDatagram in =
        quokka::Datagrams::classify(std::span<const char>(reinterpret_cast<const char*>(data), size));
    // Touch what the receive path reads, so that a field pointing past the datagram shows.
    volatile unsigned sink = 0;
    if (in.kind == quokka::InboundKind::Voice) {
        (void)quokka::Datagrams::talkerCall(in.callField);
        for (const char c : in.audio)
            sink = sink + unsigned(std::uint8_t(c));
    }
    if (in.kind == quokka::InboundKind::Refused)
        (void)quokka::RefusalReason::textKey(in.refusalReason);
    return 0;
}
