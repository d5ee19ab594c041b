// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <deque>

namespace quokka {

// The numbered messages that arrived lately, to tell a sender's retry from a new message. A
// sender repeats a message until it hears the acknowledgement, so the same sender, addressee,
// number and text again is a copy: it is acknowledged again but not shown again. Only the last kRemembered
// are kept; a sender's numbers come round again after a while, with other texts.
class AprsRecentMessages {
public:
    static constexpr std::size_t kRemembered = 100;

    // True when this message was seen before; records it otherwise.
    bool isCopy(const QString& from, const QString& addressee, const QString& number, const QString& text)
    {
        const QString key = from.toUpper() + QLatin1Char('\n') + addressee.toUpper() + QLatin1Char('\n') + number
            + QLatin1Char('\n') + text;
        for (const QString& seen : seen_)
            if (seen == key)
                return true;
        seen_.push_back(key);
        if (seen_.size() > kRemembered)
            seen_.pop_front();
        return false;
    }

private:
    std::deque<QString> seen_;
};

} // namespace quokka
