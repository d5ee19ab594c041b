// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quokka {

// What a tab's web poller does when the operator selects a tab: its own tab starts it, its
// companion tab lets a running one go on (and starts none), any other tab stops it. The Corvane
// poller's companion is the Monitor tab, and the Monitor's active-QSO poller's is the Corvane tab.
enum class PollerStep { Start, Keep, Stop };

constexpr PollerStep pollerStepOnTab(int selectedTab, int ownTab, int companionTab)
{
    if (selectedTab == ownTab)
        return PollerStep::Start;
    if (selectedTab == companionTab)
        return PollerStep::Keep;
    return PollerStep::Stop;
}

} // namespace quokka
