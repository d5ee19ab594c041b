// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor/RoomTimeline.h"
#include "monitor/ui/RoomTimelineView.h"
#include "support/QtApp.h"

#include <gtest/gtest.h>

using namespace quokka;

namespace {
const QDateTime kNow(QDate(2026, 12, 16), QTime(12, 0));
QDateTime minutesAgo(int minutes) { return kNow.addSecs(-60 * minutes); }
QStringList callsOf(const std::vector<RoomTimeline::Span>& spans)
{
    QStringList calls;
    for (const auto& span : spans)
        calls << span.call;
    return calls;
}
} // namespace

TEST(RoomTimeline, KeepsTheLastHourOfOneRoomInOrder)
{
    RoomTimeline timeline;
    timeline.add(QStringLiteral("TEST"), QStringLiteral("OLD1"), minutesAgo(90), minutesAgo(80));
    timeline.add(QStringLiteral("TEST"), QStringLiteral("EDGE1"), minutesAgo(61), minutesAgo(59)); // reaches in
    timeline.add(QStringLiteral("TEST"), QStringLiteral("LATE1"), minutesAgo(10), minutesAgo(9));
    timeline.add(QStringLiteral("TEST"), QStringLiteral("EARLY1"), minutesAgo(30), minutesAgo(29)); // ended late
    timeline.add(QString(), QStringLiteral("ME1"), minutesAgo(5), minutesAgo(4)); // the operator's own
    EXPECT_EQ(callsOf(timeline.spansAt(kNow)), (QStringList{"EDGE1", "EARLY1", "LATE1", "ME1"}));
    EXPECT_EQ(timeline.room(), QStringLiteral("TEST"));

    // A transmission heard in another room: that room's hour starts.
    timeline.add(QStringLiteral("SPAIN"), QStringLiteral("EA1ZZZ"), minutesAgo(2), minutesAgo(1));
    EXPECT_EQ(callsOf(timeline.spansAt(kNow)), (QStringList{"EA1ZZZ"}));
    EXPECT_EQ(timeline.room(), QStringLiteral("SPAIN"));
}

TEST(RoomTimelineView, PointingAtABarNamesItsStation)
{
    test::ensureApplication();
    RoomTimelineView view(nullptr, [] { return kNow; });
    view.resize(640, 44);
    view.addTransmission(QStringLiteral("TEST"), QStringLiteral("LU1ABC"), minutesAgo(30), minutesAgo(25));
    // A two-second over is still wide enough to point at.
    view.addTransmission(QStringLiteral("TEST"), QStringLiteral("EA1BOT"), kNow.addSecs(-62), kNow.addSecs(-60));

    const QRect area = view.barArea();
    const int middle = area.center().y();
    // 27.5 minutes ago is the middle of the first bar; the axis runs from an hour ago to now.
    const int atFirst = area.right() - int(area.width() * 27.5 / 60.0);
    const int atSecond = area.right() - int(area.width() * 1.0 / 60.0);
    ASSERT_TRUE(view.spanAt({atFirst, middle}));
    EXPECT_EQ(view.spanAt({atFirst, middle})->call, QStringLiteral("LU1ABC"));
    ASSERT_TRUE(view.spanAt({atSecond, middle}));
    EXPECT_EQ(view.spanAt({atSecond, middle})->call, QStringLiteral("EA1BOT"));
    EXPECT_FALSE(view.spanAt({area.right() - int(area.width() * 45.0 / 60.0), middle}));

    // Painting an empty and a full strip offscreen must not trip on anything.
    EXPECT_FALSE(view.grab().isNull());
    EXPECT_EQ(RoomTimelineView::colourOf(QStringLiteral("lu1abc")), RoomTimelineView::colourOf(QStringLiteral("LU1ABC")));
}
