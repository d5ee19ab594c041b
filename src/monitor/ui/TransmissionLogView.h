// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTreeWidget>

namespace quokka {

class Texts;

// logList: every transmission that ended, newest on top. Rows are never removed.
class TransmissionLogView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TransmissionLogView(const Texts& texts, QWidget* parent = nullptr);

    // Inserts the row on top and shows it; a second later the list returns to its top.
    void addRow(const QStringList& row);
};

} // namespace quokka
