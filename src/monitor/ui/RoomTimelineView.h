// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "monitor/RoomTimeline.h"

#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

namespace quokka {

// A strip under the transmission log: the room's last hour, each transmission a bar coloured by
// its callsign, time running left to right up to now; hovering a bar names the station.
class RoomTimelineView : public QWidget {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    explicit RoomTimelineView(QWidget* parent = nullptr, Clock clock = &QDateTime::currentDateTime);

    void addTransmission(const QString& room, const QString& call, const QDateTime& start, const QDateTime& end);

    const QString& room() const { return timeline_.room(); }
    std::vector<RoomTimeline::Span> shownSpans() { return timeline_.spansAt(clock_()); }
    // The transmission drawn under this point of the strip, if any.
    std::optional<RoomTimeline::Span> spanAt(const QPoint& point);
    // The rectangle the bars are drawn in.
    QRect barArea() const;

    static QColor colourOf(const QString& call);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    double xOf(const QDateTime& moment, const QDateTime& now) const;

    Clock clock_;
    RoomTimeline timeline_;
    QTimer slide_;
};

} // namespace quokka
