// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/StatusClock.h"

#include "config/lang/Texts.h"

#include <algorithm>

namespace quokka {
namespace {

// Three digits, or a minus and two digits for a negative value (as "%03d" prints them).
QString threeDigits(int value)
{
    // -5 gives "-05"; the width is a minimum, so -120 gives "-120".
    if (value < 0)
        return QStringLiteral("-%1").arg(-value, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1").arg(value, 3, 10, QLatin1Char('0'));
}

} // namespace

StatusClock::Tick StatusClock::update(ActivityStatus status, int timeout)
{
    Tick tick;
    switch (status) {
    case ActivityStatus::Receiving:
        // Each call counts as one second, and counting comes before formatting: the first tick
        // after idle shows "001".
        ++activeSeconds_;
        tick.timerText = threeDigits(activeSeconds_);
        break;
    case ActivityStatus::Transmitting: {
        const int limit = std::min(timeout, 300);
        ++activeSeconds_;
        // With a time-out of 180 the first tick after idle shows 179, the alarm begins at the
        // 150th and time is up at the 180th. After 40 seconds of receiving, the first transmitting
        // tick shows 180 - 41 = 139.
        const int left = limit - activeSeconds_;
        tick.timerText = threeDigits(left);
        tick.alarm = left <= 30;
        // Stays true on each further transmitting tick, while the text runs on into negative
        // numbers.
        tick.timeUp = left <= 0;
        break;
    }
    default:
        activeSeconds_ = 0;
        tick.timerText = QStringLiteral("000");
        break;
    }
    return tick;
}

QString StatusClock::localClockText(const QDateTime& local, const QString& location, const Texts& texts)
{
    // The match is exact: any other location, an empty one included, gets the second label.
    const QString label =
        location == QLatin1String("International") ? texts("CLOCK_LOCAL") : texts("CLOCK_LOCAL_ARGENTINA");
    return label + local.toString(QStringLiteral("HH:mm:ss"));
}

QString StatusClock::utcClockText(const QDateTime& utc, const Texts& texts)
{
    // Converted here, so the caller may pass a time in any zone; localClockText() formats its time
    // as given.
    return texts("CLOCK_UTC") + utc.toUTC().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace quokka
