// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

namespace quokka {

// How long the jitter buffer should hold frames back on this link: a high quantile of how late
// recent frames came compared with the earliest of their transmission, plus a small margin.
// It grows at once when a frame came too late to be played and comes down slowly, so one late
// frame is not followed by a second one, and a link that calmed down gets its delay back. It
// remembers across transmissions: each one starts with what the link has shown so far.
class DelayTarget {
public:
    struct Tuning {
        double quantile = 0.98;      // of the recent lateness
        double marginMs = 3.0;
        double initialMs = 20.0;     // before the link has shown anything
        double mostMs = 400.0;
        double lateStepMs = 60.0;    // at most this added on a frame too late to play
        double decayMsPerS = 4.0;    // how fast that addition wears off
    };

    DelayTarget() : DelayTarget(Tuning{}) {}
    explicit DelayTarget(Tuning tuning);

    // How much later than its transmission's earliest a frame came (ms, 0 or more).
    void observe(double latenessMs);
    // A frame came `byMs` after its turn had passed while the buffer ran `currentMs` of delay.
    void tooLate(double currentMs, double byMs);
    // Time passes (ms): the boost after a late frame wears off.
    void elapse(double ms);

    double targetMs() const;
    // The spread the operator is shown: the mean of the recent lateness.
    double jitterMs() const;

private:
    void refresh();

    static constexpr int kWindow = 500; // ten seconds of voice
    static constexpr int kFirstSecond = 50;
    Tuning tuning_;
    std::array<float, kWindow> recent_{};
    int count_ = 0;
    int next_ = 0;
    int sinceRefresh_ = 0;
    double quantileMs_ = 0;
    double boostMs_ = 0;
    double sumMs_ = 0;
};

} // namespace quokka
