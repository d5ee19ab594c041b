// SPDX-License-Identifier: GPL-3.0-or-later
#include "testnet/HttpRequestReader.h"

#include <gtest/gtest.h>

using namespace quokka::testnet;
using State = HttpRequestReader::State;

// Checks that HttpRequestReader reads one request the same way wherever it is split, and that
// malformed or oversized requests fail with the fitting HTTP status. Bytes go in through add(),
// whose state tells whether the request may be looked at.
TEST(HttpRequestReader, ReadsHeadAndBodyArrivingInPieces)
{
    const QByteArray request = "POST /api/logbook?x=1 HTTP/1.1\r\nHost: h\r\nContent-Type: text/plain\r\n"
                               "Content-Length: 11\r\n\r\nhello world";
    // Every split point: a request that arrives a byte at a time must read the same.
    for (qsizetype split = 1; split < request.size(); ++split) {
        HttpRequestReader reader({});
        // The split stays below the full size, so the second piece has at least one byte and the
        // first can never be complete.
        ASSERT_EQ(reader.add(request.left(split)), State::Incomplete) << split;
        ASSERT_EQ(reader.add(request.mid(split)), State::Complete) << split;
        const RecordedRequest& read = reader.request();
        EXPECT_EQ(read.method, "POST");
        EXPECT_EQ(read.target, "/api/logbook?x=1");
        EXPECT_EQ(read.path, "/api/logbook");
        EXPECT_EQ(read.query, "x=1");
        // The header was sent as "Content-Type"; the lookup shows that names are stored in lower
        // case.
        EXPECT_EQ(read.headers.value("content-type"), "text/plain");
        EXPECT_EQ(read.body, "hello world");
    }
}

TEST(HttpRequestReader, RefusesWhatItCannotRead)
{
    // With both limits at 100, a body of 101 bytes is one too many and gives 413, and a head that
    // passes 100 bytes without ending gives 431. The unreadable ones give 400.
    const struct {
        QByteArray bytes;
        int status;
    } cases[] = {
        {"GET /\r\n\r\n", 400},
        {"GET / FTP/1.0\r\n\r\n", 400},
        {"POST / HTTP/1.1\r\nContent-Length: ten\r\n\r\n", 400},
        {"POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400},
        {"POST / HTTP/1.1\r\nContent-Length: 101\r\n\r\n", 413},
        {"GET / HTTP/1.1\r\nX: " + QByteArray(200, 'a'), 431},
    };
    for (const auto& c : cases) {
        HttpRequestReader reader({.head = 100, .body = 100});
        EXPECT_EQ(reader.add(c.bytes), State::Failed) << c.bytes.left(40).toStdString();
        EXPECT_EQ(reader.failureStatus(), c.status) << c.bytes.left(40).toStdString();
        EXPECT_EQ(reader.add("more"), State::Failed) << "a failed request stays failed";
    }
}
