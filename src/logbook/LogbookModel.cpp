// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/LogbookModel.h"

#include "logbook/LogRowVisitor.h"
#include "logbook/LogbookDb.h"

#include <QStringDecoder>

namespace quokka {
namespace {

// Fills the Logbook list from the database and serves its cells. During a refill the loader
// receives the rows one by one and packs each row's six values into a single string, noting where
// each value begins. The finished vector is then swapped into the model, and value() cuts a cell
// out again using two neighbouring offsets, which data() passes on to the views.
class RowLoader final : public LogRowVisitor {
public:
    void expectRows(qsizetype count) override { rows.reserve(static_cast<size_t>(count)); }

    void row(const LogRowView& view) override
    {
        const QByteArrayView values[LogbookModel::ColumnCount] = {view.callsign, view.name, view.date,
                                                                 view.time,     view.band, view.comment};
        // requiredSpace() gives an upper bound, so one allocation holds all six decoded values;
        // the unused tail is cut off at the end.
        qsizetype space = 0;
        for (const QByteArrayView& value : values)
            space += decoder_.requiredSpace(value.size());
        LogbookModel::Row& row = rows.emplace_back();
        row.id = view.id;
        row.text = QString(space, Qt::Uninitialized);
        QChar* const begin = row.text.data();
        QChar* out = begin;
        for (int column = 0; column < LogbookModel::ColumnCount; ++column) {
            // "EA1ABC" followed by "Ana" gives the offsets 0, 6 and 9, so the name is the 3
            // characters from 6. An empty value gives two equal offsets.
            row.start[column] = out - begin;
            out = decoder_.appendToBuffer(out, values[column]);
        }
        row.start[LogbookModel::ColumnCount] = out - begin;
        row.text.truncate(out - begin);
    }

    std::vector<LogbookModel::Row> rows;

private:
    // Stateless: every value is decoded on its own, as QString::fromUtf8 would.
    QStringDecoder decoder_{QStringDecoder::Utf8,
                            QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom};
};

} // namespace

LogbookModel::LogbookModel(QStringList headings, QObject* parent)
    : QAbstractTableModel(parent), headings_(std::move(headings))
{
}

bool LogbookModel::refill(LogbookDb& db)
{
    RowLoader loader;
    if (!db.readRows(loader))
        return false;
    // Reading is over by now, so views are told of the reset only once the new rows are ready to
    // swap in.
    beginResetModel();
    rows_.swap(loader.rows);
    endResetModel();
    return true;
}

qint64 LogbookModel::recordId(int row) const
{
    // 0 stands for no such row; it is also the id of a record not stored yet.
    return row >= 0 && row < rowCount() ? rows_[static_cast<size_t>(row)].id : 0;
}

QString LogbookModel::value(int row, Column column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= ColumnCount)
        return QString();
    const Row& r = rows_[static_cast<size_t>(row)];
    return QStringView(r.text).mid(r.start[column], r.start[column + 1] - r.start[column]).toString();
}

int LogbookModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int LogbookModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant LogbookModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == IdRole)
        return recordId(index.row());
    if (role != Qt::DisplayRole)
        return {};
    return value(index.row(), static_cast<Column>(index.column()));
}

QVariant LogbookModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section >= 0 && section < headings_.size() ? headings_.at(section) : QString();
}

} // namespace quokka
