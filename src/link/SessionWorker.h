// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quokka {

// A thread that lives for one link session (the receive loop, the VOX/serial capture loop, the
// online-stations monitor). The session asks every one of them to stop, then destroys them; the
// destructor joins the thread.
class SessionWorker {
public:
    virtual ~SessionWorker() = default;
    // Must return at once; the thread ends soon after.
    virtual void requestStop() = 0;
};

} // namespace quokka
