// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "testnet/LinkImpairment.h"

#include <chrono>
#include <random>
#include <vector>

namespace quokka::testnet {

// The fate of each datagram on one impaired direction: lost, or when each of its copies arrives.
// No clock and no sockets: the caller gives the time each datagram is handed over, so the same
// seed and the same times give the same fates. Its own uniform and normal draws on top of the
// standard's fixed-output engine, so the sequence does not depend on the standard library.
class ImpairmentModel {
public:
    using Time = std::chrono::milliseconds; // since the link started

    ImpairmentModel(const ImpairmentSettings& settings, quint64 seed);

    // Release times of the copies (none: lost; two: duplicated), never before `handedOver`.
    std::vector<Time> fate(Time handedOver);

    bool inBurst() const { return burst_; }

private:
    double uniform(); // [0, 1)
    double normal();  // mean 0, deviation 1
    Time releaseTime(Time handedOver);

    ImpairmentSettings settings_;
    std::mt19937_64 engine_;
    bool burst_ = false;
    Time lastInOrder_{0};
};

} // namespace quokka::testnet
