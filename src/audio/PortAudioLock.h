// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <mutex>

namespace quokka {

// PortAudio is not safe for opening, starting, stopping or closing streams (nor for starting up,
// ending or listing devices) on two threads at once: it keeps its open streams in one unguarded
// list, and its host back-ends share state. The receive, capture and alarm threads each open and
// close their own streams whenever they like, so every such call in the client holds this one
// lock. Reading and writing a running stream do not take it: those would stall the 20 ms loops.
[[nodiscard]] std::unique_lock<std::mutex> lockPortAudio();

// How many streams are open now; read and changed only under the lock. PortAudio can list its
// devices anew only while none is open.
int& openStreamCount();

} // namespace quokka
