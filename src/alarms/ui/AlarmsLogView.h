// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace quokka {

// The Alarms tab, the alarm log as read-only text (empty until the first alarm).
class AlarmsLogView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kVisibleLines = 15;

    explicit AlarmsLogView(QWidget* parent = nullptr);

    // Replaces the whole text with the log.
    void showLog(const QString& text);

    QPlainTextEdit* logEdit() const { return logEdit_; }

private:
    QPlainTextEdit* logEdit_;
};

} // namespace quokka
