// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "testnet/RecordedRequest.h"

#include <QByteArray>

namespace quokka::testnet {

// Reads one HTTP/1.1 request (head, then a Content-Length body) from a connection's bytes as they
// arrive, within size limits a test server can afford.
class HttpRequestReader {
public:
    struct Limits {
        qsizetype head = 16 * 1024;
        qsizetype body = 64 * 1024;
    };
    enum class State { Incomplete, Complete, Failed };

    explicit HttpRequestReader(Limits limits) : limits_(limits) {}

    State add(const QByteArray& bytes);
    State state() const { return state_; }
    // Once Complete.
    const RecordedRequest& request() const { return request_; }
    // Once Failed: 431 (head too large), 413 (body too large) or 400 (anything malformed).
    int failureStatus() const { return failureStatus_; }

private:
    State fail(int status);
    bool parseHead(const QByteArray& head);

    Limits limits_;
    QByteArray received_;
    State state_ = State::Incomplete;
    int failureStatus_ = 0;
    RecordedRequest request_;
};

} // namespace quokka::testnet
