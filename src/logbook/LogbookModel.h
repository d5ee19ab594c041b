// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logbook/LogRecord.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

namespace quokka {

// The rows of the Logbook list: one per record in the order given (ascending id). Columns
// callsign, name, date, time, band and the comment (kept in a hidden sixth column); the id rides
// along as IdRole and through recordId().
class LogbookModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { CallsignColumn, NameColumn, DateColumn, TimeColumn, BandColumn, CommentColumn, ColumnCount };
    static constexpr int IdRole = Qt::UserRole + 1;

    // `headings`: the five visible columns' headings; the comment column's is empty.
    explicit LogbookModel(QStringList headings, QObject* parent = nullptr);

    void setRecords(std::vector<LogRecord> records);
    const std::vector<LogRecord>& records() const { return records_; }
    qint64 recordId(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList headings_;
    std::vector<LogRecord> records_;
};

} // namespace quokka
