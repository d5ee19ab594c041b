// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <chrono>

namespace quokka {

// Whether the desktop's Secret Service holds an entry that it keeps locked. Its unlock prompt
// may be dismissed or impossible to show, and the store then answers a read as if the entry did
// not exist: asked after such an answer, this tells a locked entry from a missing one.
class SecretServiceLocks {
public:
    // True only when the Secret Service answered and listed a locked item with these attributes
    // (QtKeychain's: `user` the key, `server` the service name). Waits for the answer up to
    // `timeout`; false on any other platform.
    static bool entryLocked(const QString& service, const QString& key, std::chrono::milliseconds timeout);
};

} // namespace quokka
