// SPDX-License-Identifier: GPL-3.0-or-later
#include "testnet/LinkImpairment.h"

namespace quokka::testnet {

using namespace std::chrono_literals;

// Decides whether a set of impairments changes anything, and builds the named profiles from a few
// fixed settings. A profile starts from the defaults and sets only what differs, so changing a
// default changes the profiles too.
bool ImpairmentSettings::isNone() const
{
    // Stalls need both a length and a period, so either one at zero turns them off.
    return delay <= 0ms && jitter <= 0ms && spikeRate <= 0 && loss <= 0 && burstStart <= 0 && reorder <= 0
        && duplicate <= 0 && (stall <= 0ms || stallEvery <= 0ms);
}

namespace {
ImpairmentSettings dsl()
{
    ImpairmentSettings s;
    s.delay = 10ms;
    s.jitter = 5ms;
    return s;
}

ImpairmentSettings mobile()
{
    ImpairmentSettings s;
    s.delay = 60ms;
    s.jitter = 30ms;
    s.loss = 0.01;
    return s;
}

ImpairmentSettings badWifi()
{
    ImpairmentSettings s;
    s.delay = 5ms;
    s.jitter = 10ms;
    // One datagram in twenty waits at least 60 ms longer, up to the default limit of 2000 ms.
    s.spikeRate = 0.05;
    s.spikeScale = 60ms;
    // Bursts of three datagrams on average, about 3 % of the time: p / (p + r) ≈ 0.03.
    s.burstStart = 0.01;
    // Bursts last 1 / 0.33 ≈ 3 datagrams, and the default burstLoss of 1 loses all of them.
    s.burstEnd = 0.33;
    s.reorder = 0.01;
    return s;
}
} // namespace

std::optional<LinkImpairment> LinkImpairment::profile(const QString& name)
{
    const auto both = [](const ImpairmentSettings& s) { return LinkImpairment{s, s, 1}; };
    if (name == QLatin1String("lan"))
        return LinkImpairment{};
    if (name == QLatin1String("dsl"))
        return both(dsl());
    if (name == QLatin1String("mobile"))
        return both(mobile());
    if (name == QLatin1String("bad-wifi"))
        return both(badWifi());
    return std::nullopt;
}

QStringList LinkImpairment::profileNames()
{
    // Has to be kept in step with the names profile() compares against.
    return {QStringLiteral("lan"), QStringLiteral("dsl"), QStringLiteral("mobile"), QStringLiteral("bad-wifi")};
}

} // namespace quokka::testnet
