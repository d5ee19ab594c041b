// SPDX-License-Identifier: GPL-3.0-or-later
#include "testnet/ImpairmentModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quokka::testnet {

ImpairmentModel::ImpairmentModel(const ImpairmentSettings& settings, quint64 seed)
    : settings_(settings), engine_(seed)
{
}

double ImpairmentModel::uniform()
{
    return double(engine_() >> 11) * 0x1.0p-53;
}

double ImpairmentModel::normal()
{
    // Box–Muller; 1 - u keeps the logarithm away from zero.
    const double u = 1.0 - uniform();
    const double v = uniform();
    return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * std::numbers::pi * v);
}

std::vector<ImpairmentModel::Time> ImpairmentModel::fate(Time handedOver)
{
    // Every draw is made whatever the outcome, so one setting does not shift the others' sequence.
    const double step = uniform();
    const double lossDraw = uniform();
    const double duplicateDraw = uniform();
    burst_ = burst_ ? step >= settings_.burstEnd : step < settings_.burstStart;
    const double lossRate = burst_ ? settings_.burstLoss : settings_.loss;
    const Time release = releaseTime(handedOver);
    if (lossDraw < lossRate)
        return {};
    if (duplicateDraw < settings_.duplicate)
        return {release, release};
    return {release};
}

ImpairmentModel::Time ImpairmentModel::releaseTime(Time handedOver)
{
    const double spread = normal() * double(settings_.jitter.count());
    const double spikeDraw = uniform();
    const double spikeSize = uniform();
    const double reorderDraw = uniform();

    double wait = double(settings_.delay.count()) + spread;
    if (spikeDraw < settings_.spikeRate && settings_.spikeScale.count() > 0) {
        // Pareto: scale / U^(1/shape), at least the scale, with a tail as heavy as the shape says.
        const double spike = double(settings_.spikeScale.count()) / std::pow(1.0 - spikeSize, 1.0 / settings_.spikeShape);
        wait += std::min(spike, double(settings_.spikeLimit.count()));
    }
    Time release = handedOver + Time(std::llround(std::max(0.0, wait)));

    // A stall holds whatever is handed over inside it until its end.
    if (settings_.stall.count() > 0 && settings_.stallEvery.count() > 0 && handedOver >= settings_.stallEvery) {
        const Time intoPeriod = handedOver % settings_.stallEvery;
        if (intoPeriod < settings_.stall)
            release = std::max(release, handedOver - intoPeriod + settings_.stall);
    }

    if (reorderDraw < settings_.reorder)
        return std::max(release, lastInOrder_) + settings_.reorderDelay;
    // A queue does not let a later datagram pass an earlier one, whatever the spread says.
    release = std::max(release, lastInOrder_);
    lastInOrder_ = release;
    return release;
}

} // namespace quokka::testnet
