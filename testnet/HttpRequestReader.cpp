// SPDX-License-Identifier: GPL-3.0-or-later
#include "testnet/HttpRequestReader.h"

namespace quokka::testnet {

// Assembles one request from whatever pieces the connection delivers, moving from Incomplete to
// either Complete or Failed and then staying there. add() buffers bytes until the blank line ends
// the head, has parseHead() fill in the request, then waits for as much body as Content-Length
// promises. Both endings drop the buffer, so later bytes are ignored.
HttpRequestReader::State HttpRequestReader::add(const QByteArray& bytes)
{
    if (state_ != State::Incomplete)
        return state_;
    received_ += bytes;
    const qsizetype headEnd = received_.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return received_.size() > limits_.head ? fail(431) : state_;
    // A body that comes in pieces leads here again with the same head; a method already set means
    // it was parsed before.
    if (request_.method.isEmpty() && !parseHead(received_.left(headEnd)))
        return fail(400);

    bool numeric = true;
    // A request without the header counts as having an empty body.
    const QByteArray lengthText = request_.headers.value("content-length", "0");
    const qsizetype length = lengthText.toLongLong(&numeric);
    if (!numeric || length < 0)
        return fail(400);
    // Judged by the declared length, so an oversized body is refused before it is buffered.
    if (length > limits_.body)
        return fail(413);
    // The 4 is the blank line's own length: a 100-byte head with a 10-byte body is complete at 114
    // bytes.
    if (received_.size() < headEnd + 4 + length)
        return state_; // the body is still on its way
    request_.body = received_.mid(headEnd + 4, length);
    received_.clear();
    state_ = State::Complete;
    return state_;
}

HttpRequestReader::State HttpRequestReader::fail(int status)
{
    received_.clear();
    failureStatus_ = status;
    state_ = State::Failed;
    return state_;
}

bool HttpRequestReader::parseHead(const QByteArray& head)
{
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() != 3 || requestLine[0].isEmpty() || !requestLine[2].startsWith("HTTP/1."))
        return false;
    request_.method = requestLine[0];
    request_.target = requestLine[1];
    const qsizetype question = request_.target.indexOf('?');
    request_.path = question < 0 ? request_.target : request_.target.left(question);
    request_.query = question < 0 ? QByteArray() : request_.target.mid(question + 1);
    // Splitting at the line feed leaves a carriage return on each line, which trimmed() removes;
    // names are lowercased so lookups need only one spelling.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request_.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    return true;
}

} // namespace quokka::testnet
