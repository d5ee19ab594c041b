// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <chrono>
#include <deque>
#include <vector>

namespace quokka {

// Who talked when in one room over the last hour, from the transmissions the client heard (and the
// operator's own). A transmission from another room starts the timeline afresh for that room.
class RoomTimeline {
public:
    struct Span {
        QString call;
        QDateTime start;
        QDateTime end;
    };

    explicit RoomTimeline(std::chrono::minutes window = std::chrono::minutes(60));

    // `room` empty: the room shown now (the operator's own transmissions carry none).
    void add(const QString& room, const QString& call, const QDateTime& start, const QDateTime& end);

    const QString& room() const { return room_; }
    std::chrono::minutes window() const { return window_; }
    // The spans that reach into the window ending at `now`, oldest first; older ones are forgotten.
    std::vector<Span> spansAt(const QDateTime& now);

private:
    std::chrono::minutes window_;
    QString room_;
    std::deque<Span> spans_;
};

} // namespace quokka
