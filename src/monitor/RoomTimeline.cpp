// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor/RoomTimeline.h"

#include <algorithm>

namespace quokka {

// Keeps one room's transmissions as spans ordered by start; add inserts them, and spansAt both
// prunes the store and picks what the window shows.
RoomTimeline::RoomTimeline(std::chrono::minutes window) : window_(window) {}

void RoomTimeline::add(const QString& room, const QString& call, const QDateTime& start, const QDateTime& end)
{
    if (!room.isEmpty() && room != room_) {
        spans_.clear();
        room_ = room;
    }
    // A start later than its end is pulled back to the end, giving a zero-length span.
    Span span{call, std::min(start, end), end};
    // Ends arrive in order almost always; a late one is put where it belongs.
    auto at = std::upper_bound(spans_.begin(), spans_.end(), span,
                               [](const Span& a, const Span& b) { return a.start < b.start; });
    spans_.insert(at, std::move(span));
}

std::vector<RoomTimeline::Span> RoomTimeline::spansAt(const QDateTime& now)
{
    const QDateTime from = now.addSecs(-std::chrono::duration_cast<std::chrono::seconds>(window_).count());
    // Order is by start, so a long span in front can hold back expired ones behind it; the loop
    // below filters those out.
    while (!spans_.empty() && spans_.front().end < from)
        spans_.pop_front();
    std::vector<Span> shown;
    for (const Span& span : spans_) {
        if (span.end >= from && span.start <= now)
            shown.push_back(span);
    }
    return shown;
}

} // namespace quokka
