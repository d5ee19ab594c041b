// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;

namespace quokka {

// The UTC clock on the left, the local clock on the right.
class StatusBar : public QWidget {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);

    void setClocks(const QString& utc, const QString& local);

    QLabel* utcClock() const { return utc_; }
    QLabel* localClock() const { return local_; }

private:
    QLabel* utc_;
    QLabel* local_;
};

} // namespace quokka
