// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <array>
#include <vector>

namespace quokka {

class LogbookDb;

// The rows of the Logbook list, one per record in ascending id order. Columns callsign, name,
// date, time, band and the comment (kept in a hidden sixth column); the id rides along as IdRole
// and through recordId(). Each row keeps its texts in one string, so that refilling 100 000 rows
// costs one allocation per row rather than one per value.
class LogbookModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { CallsignColumn, NameColumn, DateColumn, TimeColumn, BandColumn, CommentColumn, ColumnCount };
    static constexpr int IdRole = Qt::UserRole + 1;

    // `headings`: the five visible columns' headings; the comment column's is empty.
    explicit LogbookModel(QStringList headings, QObject* parent = nullptr);

    // reloadRecords's fill: every record of `db`. False, with the rows left as they were,
    // when the database cannot be read.
    bool refill(LogbookDb& db);

    qint64 recordId(int row) const;
    QString value(int row, Column column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    struct Row {
        qint64 id = 0;
        QString text;                                 // the six values one after the other
        std::array<qsizetype, ColumnCount + 1> start{}; // where each value begins; the last is the end
    };

private:
    QStringList headings_;
    std::vector<Row> rows_;
};

} // namespace quokka
