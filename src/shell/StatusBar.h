// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QColor;
class QLabel;

namespace quokka {

// The UTC clock on the left, the local clock on the right, and between them a notice of what went
// wrong in the background, where it waits for the operator without stopping anything.
class StatusBar : public QWidget {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);

    void setClocks(const QString& utc, const QString& local);

    // The notice stays until it is replaced or cleared; it takes only the room the clocks leave.
    void showNotice(const QString& text);
    void clearNotice();

    QLabel* utcClock() const { return utc_; }
    QLabel* localClock() const { return local_; }
    QLabel* notice() const { return notice_; }
    // The received link's mark: a coloured dot with the figures in its tooltip; none while idle.
    void setLinkQuality(const QColor& colour, const QString& figures);
    void clearLinkQuality();
    QLabel* linkQuality() const { return quality_; }

private:
    QLabel* utc_;
    QLabel* notice_;
    QLabel* local_;
    QLabel* quality_;
};

} // namespace quokka
