// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rooms/MasterList.h"

#include <chrono>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace quokka {

class Services;

// The outcome of loading the master list once at start-up.
struct MasterListLoad {
    // False when the directory host could not be reached at all; the console line has been
    // printed and the program is to end with status 1.
    bool reached = false;
    // The list when the host answered 200 with a JSON array; otherwise nothing, and the server
    // chooser stays as it was while the configured master is still used.
    std::optional<MasterList> masters;
};

// The master-list request in flight: started early so that it travels while the rest of the
// client starts, and waited for before the window shows.
class PendingMasterList {
public:
    PendingMasterList(QNetworkAccessManager& network, const Services& services,
                      std::chrono::milliseconds timeout = std::chrono::seconds(20));
    ~PendingMasterList();
    PendingMasterList(const PendingMasterList&) = delete;
    PendingMasterList& operator=(const PendingMasterList&) = delete;

    // Runs a local event loop until the answer is in. Not to be called once the window is up.
    MasterListLoad wait();

private:
    std::unique_ptr<QNetworkReply> reply_;
};

// loadMasterList: GET /masters.json from the directory host and wait for it, with a local
// event loop, before the main loop runs. Not to be called once the window is up.
MasterListLoad loadMasterList(QNetworkAccessManager& network, const Services& services,
                                std::chrono::milliseconds timeout = std::chrono::seconds(20));

} // namespace quokka
