// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/ui/ContactsChart.h"

#include "config/lang/Texts.h"
#include "logbook/LogbookModel.h"

#include <QDialogButtonBox>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

namespace quokka {

namespace {
// Draws monthly contact totals as stacked bars and shows the numbers of a month in a tooltip. The
// dialog counts the rows of the logbook model once and moves the counts into the widget, which
// derives its month and band lists from them and does not change them afterwards. Painting and hit
// testing both start from plotArea(), so the month found under the pointer agrees with the bar
// drawn there. The position of a band in bands_ decides its colour in the bars and in the legend.
constexpr int kLegendWidth = 80;
constexpr int kAxisWidth = 36;
constexpr int kAxisHeight = 34;
} // namespace

// months_ and bands_ are computed from the member counts_, not from the parameter, which has been
// moved from by then. This works because counts_ is declared before them in the class; the
// declaration order must stay so.
ContactsChart::ContactsChart(ContactCounts counts, QString emptyText, QWidget* parent)
    : QWidget(parent), counts_(std::move(counts)), months_(counts_.months(kMaxMonths)), bands_(counts_.bands()),
      emptyText_(std::move(emptyText))
{
    setObjectName(QStringLiteral("contactsChart"));
    setMinimumSize(560, 300);
    setMouseTracking(true);
}

// The hue depends on the index alone: bands 0, 1, 2 and 3 get 0, 137, 274 and 51 (411 less 360).
QColor ContactsChart::colourOf(int bandIndex)
{
    // Neighbouring bands get distant hues (golden-angle steps), bright on the dark window.
    return QColor::fromHsv((bandIndex * 137) % 360, 160, 235);
}

QRect ContactsChart::plotArea() const
{
    // The margins leave 434 by 256 pixels at the minimum size of 560 by 300. The lower limit of 1
    // keeps the divisions by the width valid in a very small widget.
    return QRect(kAxisWidth, 10, std::max(1, width() - kAxisWidth - kLegendWidth - 10), std::max(1, height() - 10 - kAxisHeight));
}

QString ContactsChart::monthAt(const QPoint& point) const
{
    const QRect area = plotArea();
    if (months_.isEmpty() || !area.contains(point))
        return QString();
    // The whole slot of a month counts, including the gaps beside its bar. With 24 months on 434
    // pixels, an offset of 217 gives index 12.
    const int index = int(double(point.x() - area.left()) * months_.size() / area.width());
    return months_.value(std::clamp(index, 0, int(months_.size()) - 1));
}

bool ContactsChart::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const QString month = monthAt(help->pos());
    // A month without contacts has no bar, so a tip still open from a neighbouring one is taken
    // away.
    if (month.isEmpty() || counts_.total(month) == 0) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    QStringList lines{QStringLiteral("%1: %2").arg(month).arg(counts_.total(month))};
    for (const QString& band : bands_) {
        if (const int count = counts_.count(month, band))
            lines << QStringLiteral("%1  %2").arg(band).arg(count);
    }
    QToolTip::showText(help->globalPos(), lines.join(QLatin1Char('\n')), this);
    return true;
}

void ContactsChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor text = palette().color(QPalette::WindowText);
    painter.setPen(text);
    if (months_.isEmpty()) {
        painter.drawText(rect(), Qt::AlignCenter, emptyText_);
        return;
    }
    const QRect area = plotArea();
    // Starting at 1 avoids a division by zero when no month has a contact.
    int highest = 1;
    for (const QString& month : months_)
        highest = std::max(highest, counts_.total(month));

    // A few round steps up the count axis.
    const int step = std::max(1, highest / 4);
    // The step comes from an integer division: a highest bar of 10 gives 2 and lines at 0, 2, 4,
    // 6, 8 and 10. For 3 the division gives 0, which is raised to 1, as the loop would not end
    // otherwise.
    for (int value = 0; value <= highest; value += step) {
        const int y = area.bottom() - int(double(value) / highest * area.height());
        painter.setPen(QColor(text.red(), text.green(), text.blue(), 60));
        painter.drawLine(area.left(), y, area.right(), y);
        painter.setPen(text);
        painter.drawText(QRect(0, y - 8, kAxisWidth - 4, 16), Qt::AlignRight | Qt::AlignVCenter, QString::number(value));
    }

    const double slot = double(area.width()) / months_.size();
    const double barWidth = std::max(2.0, slot * 0.7);
    for (int i = 0; i < months_.size(); ++i) {
        const double left = area.left() + i * slot + (slot - barWidth) / 2;
        // QRect::bottom() is the last row inside the area, so the stack starts one pixel lower to
        // stand on the edge. Each band then moves this value up by its own height.
        double bottom = area.bottom() + 1;
        for (int b = 0; b < bands_.size(); ++b) {
            const int count = counts_.count(months_[i], bands_[b]);
            if (count == 0)
                continue;
            const double height = double(count) / highest * area.height();
            painter.fillRect(QRectF(left, bottom - height, barWidth, height), colourOf(b));
            bottom -= height;
        }
        // Every month's label where they fit, otherwise January and every third month.
        const bool labelled = slot >= 40 || months_[i].endsWith(QStringLiteral("-01")) || i % 3 == 0;
        if (labelled) {
            painter.setPen(text);
            // The text box reaches 20 pixels past the slot on both sides, so a label wider than
            // its bar stays centred. "2024-03" is shortened to "03", while January and the first
            // bar keep the year.
            painter.drawText(QRectF(area.left() + i * slot - 20, area.bottom() + 4, slot + 40, 14), Qt::AlignHCenter,
                             months_[i].mid(5) == QStringLiteral("01") || i == 0 ? months_[i] : months_[i].mid(5));
        }
    }

    // The legend, right of the bars.
    int y = area.top();
    // Entries that would run past the lower edge of the widget are left out.
    for (int b = 0; b < bands_.size() && y + 14 < height(); ++b, y += 18) {
        painter.fillRect(QRect(area.right() + 12, y + 2, 12, 12), colourOf(b));
        painter.setPen(text);
        painter.drawText(QRect(area.right() + 28, y, kLegendWidth - 20, 16), Qt::AlignLeft | Qt::AlignVCenter, bands_[b]);
    }
}

ContactsChartDialog::ContactsChartDialog(const Texts& texts, const LogbookModel& model, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("contactsChartDialog"));
    setWindowTitle(texts("LOG_CHART_TITLE"));
    ContactCounts counts;
    for (int row = 0; row < model.rowCount(); ++row)
        counts.add(model.value(row, LogbookModel::DateColumn), model.value(row, LogbookModel::BandColumn));
    chart_ = new ContactsChart(std::move(counts), texts("LOG_CHART_EMPTY"), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(chart_);
    layout->addWidget(buttons);
    resize(720, 380);
}

} // namespace quokka
