// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/LogbookModel.h"

namespace quokka {

LogbookModel::LogbookModel(QStringList headings, QObject* parent)
    : QAbstractTableModel(parent), headings_(std::move(headings))
{
}

void LogbookModel::setRecords(std::vector<LogRecord> records)
{
    beginResetModel();
    records_ = std::move(records);
    endResetModel();
}

qint64 LogbookModel::recordId(int row) const
{
    return row >= 0 && row < rowCount() ? records_[static_cast<size_t>(row)].id : 0;
}

int LogbookModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(records_.size());
}

int LogbookModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant LogbookModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const LogRecord& record = records_[static_cast<size_t>(index.row())];
    if (role == IdRole)
        return record.id;
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case CallsignColumn:
        return record.callsign;
    case NameColumn:
        return record.name;
    case DateColumn:
        return record.date;
    case TimeColumn:
        return record.time;
    case BandColumn:
        return record.band;
    case CommentColumn:
        return record.comment;
    default:
        return {};
    }
}

QVariant LogbookModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section >= 0 && section < headings_.size() ? headings_.at(section) : QString();
}

} // namespace quokka
