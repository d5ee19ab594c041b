// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

namespace quokka::testnet {

// What one direction of a link does to the datagrams that cross it. All zero: nothing, and the
// datagrams pass at once, as on a link without impairment.
struct ImpairmentSettings {
    std::chrono::milliseconds delay{0};  // fixed, for every datagram
    std::chrono::milliseconds jitter{0}; // standard deviation of a normal spread around the delay
    // Spikes: this fraction of datagrams waits a Pareto-tailed extra (at least spikeScale, shape
    // spikeShape: the smaller, the longer the tail; capped at spikeLimit).
    double spikeRate = 0;
    std::chrono::milliseconds spikeScale{0};
    double spikeShape = 1.5;
    std::chrono::milliseconds spikeLimit{2000};
    // Loss: at random in the good state; a Gilbert–Elliott burst state entered with burstStart per
    // datagram and left with burstEnd loses burstLoss of what crosses it.
    double loss = 0;
    double burstStart = 0;
    double burstEnd = 1;
    double burstLoss = 1;
    // This fraction is held back reorderDelay more than the rest, so the next ones overtake it;
    // otherwise the link keeps the order it was given, however much the delay varies.
    double reorder = 0;
    std::chrono::milliseconds reorderDelay{40};
    double duplicate = 0; // this fraction arrives twice
    // Every stallEvery, the link holds everything for stall and then lets it go at once.
    std::chrono::milliseconds stall{0};
    std::chrono::milliseconds stallEvery{0};

    bool isNone() const;
};

// Both directions of a master's UDP link, and the seed that makes a run repeatable.
struct LinkImpairment {
    ImpairmentSettings toMaster;
    ImpairmentSettings fromMaster;
    quint64 seed = 1;

    bool isNone() const { return toMaster.isNone() && fromMaster.isNone(); }

    // Named links, the same both ways: "lan", "dsl", "mobile", "bad-wifi"; nullopt for another name.
    static std::optional<LinkImpairment> profile(const QString& name);
    static QStringList profileNames();
};

} // namespace quokka::testnet
