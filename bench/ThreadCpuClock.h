// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ctime>

namespace quokka::bench {

// The calling thread's own CPU time: what a loop cost, whatever else the machine ran meanwhile.
inline double threadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

} // namespace quokka::bench
