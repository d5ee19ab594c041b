// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "testnet/ReceivedDatagram.h"
#include "testnet/Wire.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <numeric>
#include <optional>
#include <vector>

namespace quokka::test {

// The transmissions one client sent, as a master received them: voice frames grouped by session
// id, each group closed by its end frame. A voice frame after an end frame opens a new group even
// under the same id, so a frame that slipped out after the end shows as a transmission of its own.
struct SentTransmission {
    int session = -1;
    QString call;
    quint32 dmrId = 0;
    std::vector<int> sequences;      // of the voice frames, in order of arrival
    std::vector<int> levels;         // each voice frame's RMS
    std::vector<std::int16_t> audio; // the voice frames' samples, joined
    std::optional<int> endSequence;  // the end frame's counter
    int pmsgs = 0;                   // PMSGs right before a voice frame of this transmission
    int pmsgsBeforeFirstTwo = 0;     // ... of them, right before the frames counted 0 and 1

    int frames() const { return int(sequences.size()); }
    bool countsFromZero() const
    {
        std::vector<int> expected(sequences.size());
        std::iota(expected.begin(), expected.end(), 0);
        return sequences == expected;
    }
    // Frames counted 0..n-1, each of the first two after a PMSG, closed by an end frame counted n.
    bool wellFormed() const
    {
        return countsFromZero() && endSequence == frames() && pmsgs == std::min(2, frames()) &&
               pmsgsBeforeFirstTwo == pmsgs;
    }
};

inline int rmsOf(const QByteArray& pcm)
{
    double sum = 0;
    const int n = int(pcm.size() / 2);
    for (int i = 0; i < n; ++i) {
        std::int16_t s;
        std::memcpy(&s, pcm.constData() + 2 * i, 2);
        sum += double(s) * s;
    }
    return n ? int(std::sqrt(sum / n)) : 0;
}

inline std::vector<SentTransmission> sentTransmissions(const std::vector<testnet::ReceivedDatagram>& log,
                                                       const std::function<bool(const testnet::ReceivedDatagram&)>& fromClient)
{
    std::vector<SentTransmission> found;
    bool open = false;
    bool pmsgPending = false;
    for (const auto& datagram : log) {
        if (!fromClient(datagram))
            continue;
        if (datagram.startsWith("PMSG")) {
            pmsgPending = true;
            continue;
        }
        const std::optional<testnet::DpcmFrame> frame = testnet::Wire::parseDpcm(datagram.data);
        if (!frame) {
            pmsgPending = false;
            continue;
        }
        if (!open || found.back().session != frame->session) {
            found.emplace_back();
            found.back().session = frame->session;
            found.back().call = frame->call;
            found.back().dmrId = frame->dmrId;
            open = true;
        }
        SentTransmission& t = found.back();
        if (frame->type == testnet::DpcmFrame::kEnd) {
            t.endSequence = frame->sequence;
            open = false;
        } else {
            if (pmsgPending) {
                ++t.pmsgs;
                if (frame->sequence < 2)
                    ++t.pmsgsBeforeFirstTwo;
            }
            t.sequences.push_back(frame->sequence);
            t.levels.push_back(rmsOf(frame->pcm));
            const auto* samples = reinterpret_cast<const std::int16_t*>(frame->pcm.constData());
            t.audio.insert(t.audio.end(), samples, samples + frame->pcm.size() / 2);
        }
        pmsgPending = false;
    }
    return found;
}

} // namespace quokka::test
