// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor/ui/RoomTimelineView.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

namespace quokka {

namespace {
// Paints a room's recent transmissions as bars on a time axis that ends at the present, and names
// the bar under the mouse. addTransmission stores a span and asks for a repaint; the slide_ timer
// repaints without new data, so that bars drift left. paintEvent and spanAt take the same spans,
// map them with xOf and apply the same minimum width, so a change to one must be made in the other
// or hovering stops matching the picture. Each reads clock_ once and uses that moment throughout.
constexpr int kLabelWidth = 70;   // the room's name, left of the bars
constexpr int kAxisHeight = 14;   // the clock times under the bars
constexpr int kTickMinutes = 10;

// Minutes are not carried into hours and seconds take two digits: 65 gives "1:05", 3725 gives
// "62:05".
QString durationText(qint64 seconds)
{
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
} // namespace

RoomTimelineView::RoomTimelineView(QWidget* parent, Clock clock) : QWidget(parent), clock_(std::move(clock))
{
    setObjectName(QStringLiteral("room_timeline"));
    setFixedHeight(44);
    setMouseTracking(true);
    // A pixel of the strip is several seconds: redrawing twice a minute keeps it sliding smoothly enough.
    slide_.setInterval(30'000);
    // QWidget::update has several overloads; qOverload<> picks the one without arguments, which a
    // timer signal can call.
    connect(&slide_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    slide_.start();
}

void RoomTimelineView::addTransmission(const QString& room, const QString& call, const QDateTime& start,
                                       const QDateTime& end)
{
    timeline_.add(room, call, start, end);
    update();
}

QRect RoomTimelineView::barArea() const
{
    // The width is held at 1 or more when the widget is narrower than the label and margins. With
    // a widget 476 wide and 44 high the area starts at x 70 and is 400 by 24 pixels.
    return QRect(kLabelWidth, 4, std::max(1, width() - kLabelWidth - 6), height() - kAxisHeight - 6);
}

double RoomTimelineView::xOf(const QDateTime& moment, const QDateTime& now) const
{
    const QRect area = barArea();
    const double windowMs = double(std::chrono::milliseconds(timeline_.window()).count());
    const double beforeNow = double(moment.msecsTo(now));
    // QRect::right() is the last pixel inside, so 1 is added to reach the edge that stands for
    // now. For an area 400 wide from x 70 and a window of 60 minutes, a moment 15 minutes old
    // lands at 470 - 100 = 370. The clamp puts future moments on the right edge and those older
    // than the window on the left one.
    return area.right() + 1 - area.width() * std::clamp(beforeNow / windowMs, 0.0, 1.0);
}

// Upper-casing first gives "ab1c" and "AB1C" one colour. Two stations may still share a hue, as
// there are only 360.
QColor RoomTimelineView::colourOf(const QString& call)
{
    // The same station keeps its colour; hues spread by a hash, kept bright on the dark window.
    const int hue = int(qHash(call.toUpper()) % 360);
    return QColor::fromHsv(hue, 170, 230);
}

std::optional<RoomTimeline::Span> RoomTimelineView::spanAt(const QPoint& point)
{
    const QDateTime now = clock_();
    const QRect area = barArea();
    if (point.y() < area.top() || point.y() > area.bottom())
        return std::nullopt;
    std::optional<RoomTimeline::Span> found;
    for (const auto& span : timeline_.spansAt(now)) {
        // A short transmission is at least 3 pixels wide, so that it can be pointed at.
        const double left = xOf(span.start, now);
        const double right = std::max(xOf(span.end, now), left + 3);
        // One more pixel on each side counts as a hit: a bar from 370 to 373 answers from 369 to
        // 374.
        if (point.x() >= left - 1 && point.x() <= right + 1)
            found = span; // the latest wins where bars touch
    }
    return found;
}

bool RoomTimelineView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const auto span = spanAt(help->pos())) {
            QToolTip::showText(help->globalPos(),
                               QStringLiteral("%1  %2  (%3)").arg(span->call, span->start.toString(QStringLiteral("HH:mm:ss")),
                                                                  durationText(span->start.secsTo(span->end))),
                               this);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        // True is returned off the bars too, so QWidget::event does not handle the tooltip a
        // second time.
        return true;
    }
    return QWidget::event(event);
}

void RoomTimelineView::paintEvent(QPaintEvent*)
{
    const QDateTime now = clock_();
    const QRect area = barArea();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QColor text = palette().color(QPalette::WindowText);

    painter.setPen(text);
    painter.drawText(QRect(2, area.top(), kLabelWidth - 6, area.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(timeline_.room(), Qt::ElideRight, kLabelWidth - 6));
    painter.fillRect(area, palette().color(QPalette::Base));

    // A tick on each whole ten minutes, labelled with the local clock.
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    painter.setFont(small);
    QDateTime tick = now.addSecs(-qint64(timeline_.window().count()) * 60);
    const QTime t = tick.time();
    // Rounds the window's start down to a whole ten minutes, then goes one step on, so the first
    // tick lies inside the window. With now at 14:37:20 and a window of 60 minutes, 13:37:20
    // becomes 13:30:00, then 13:40:00, and the last tick is 14:30.
    tick = tick.addSecs(-(t.minute() % kTickMinutes) * 60 - t.second()).addMSecs(-t.msec()).addSecs(kTickMinutes * 60);
    for (; tick <= now; tick = tick.addSecs(kTickMinutes * 60)) {
        const int x = int(xOf(tick, now));
        painter.setPen(QColor(text.red(), text.green(), text.blue(), 70));
        painter.drawLine(x, area.top(), x, area.bottom());
        painter.setPen(text);
        painter.drawText(QRect(x - 20, area.bottom() + 2, 40, kAxisHeight), Qt::AlignCenter,
                         tick.toString(QStringLiteral("HH:mm")));
    }

    for (const auto& span : timeline_.spansAt(now)) {
        const double left = xOf(span.start, now);
        const double right = std::max(xOf(span.end, now), left + 3);
        const QRectF bar(left, area.top() + 2, right - left, area.height() - 4);
        painter.fillRect(bar, colourOf(span.call));
        // The callsign is written only if it leaves more than 4 pixels spare, measured in the
        // small font still set for the axis: a text 30 wide needs a bar wider than 34.
        if (bar.width() > painter.fontMetrics().horizontalAdvance(span.call) + 4) {
            painter.setPen(Qt::black);
            painter.drawText(bar, Qt::AlignCenter, span.call);
        }
    }
}

} // namespace quokka
