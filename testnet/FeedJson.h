// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "testnet/ActiveTransmission.h"
#include "testnet/MasterConfig.h"
#include "testnet/RoomInfo.h"
#include "testnet/StationInfo.h"

#include <QByteArray>
#include <vector>

namespace quokka::testnet {

// The JSON bodies the directory host and the masters serve.
class FeedJson {
public:
    // [{"name": …, "master": "127.a.b.c"}, …]
    static QByteArray masters(const std::vector<MasterConfig>& masters);
    // [{"room": …, "country": …, "type": …}, …]
    static QByteArray rooms(const std::vector<RoomInfo>& rooms);
    // [{"Call": …, "message": …, "room": …, "startPTT2": …, "dmrid": …}, …]
    static QByteArray active(const std::vector<ActiveTransmission>& transmissions);
    // [{"Call": …, "device": …, "room": …, "version": …}, …]
    static QByteArray whois(const std::vector<StationInfo>& stations);

    // "Wed, 15 May 2024 12:34:56 GMT, 00:01:07": the start (HTTP date) and, after the second comma,
    // the time elapsed as HH:MM:SS. A reader that takes the third comma-separated piece, its second
    // blank-separated word, and drops three characters gets the elapsed "MM:SS".
    static QString startPtt2(const QDateTime& startedUtc, std::chrono::milliseconds elapsed);
};

} // namespace quokka::testnet
