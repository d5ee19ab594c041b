// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace quokka {

// makeAlarmsLogFrame: the Alarms tab, the alarm log as read-only text (empty until the first alarm).
class AlarmsLogView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kVisibleLines = 15;

    explicit AlarmsLogView(QWidget* parent = nullptr);

    // Replaces the whole text with the log.
    void showLog(const QString& text);

    QPlainTextEdit* logmsglog() const { return logmsglog_; }

private:
    QPlainTextEdit* logmsglog_;
};

} // namespace quokka
