// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logbook/ContactCounts.h"

#include <QDialog>
#include <QWidget>

namespace quokka {

class LogbookModel;
class Texts;

// Stacked bars: the contacts of each month, coloured by band, the last two years at most, with a
// legend of the bands; hovering a bar lists its counts.
class ContactsChart : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxMonths = 24;

    ContactsChart(ContactCounts counts, QString emptyText, QWidget* parent = nullptr);

    const ContactCounts& counts() const { return counts_; }
    // The month whose bar is under this point, if any.
    QString monthAt(const QPoint& point) const;
    static QColor colourOf(int bandIndex);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRect plotArea() const;

    ContactCounts counts_;
    QStringList months_;
    QStringList bands_;
    QString emptyText_;
};

// The Logbook tab's chart in a window of its own, counted from the list as it is now.
class ContactsChartDialog : public QDialog {
    Q_OBJECT
public:
    ContactsChartDialog(const Texts& texts, const LogbookModel& model, QWidget* parent = nullptr);

    ContactsChart* chart() const { return chart_; }

private:
    ContactsChart* chart_;
};

} // namespace quokka
