// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/AdifExport.h"

#include "logbook/AdifWriter.h"
#include "logbook/LogRowVisitor.h"
#include "logbook/LogbookDb.h"

#include <QSaveFile>

namespace quokka {
namespace {

// Each row goes into the text as it is read.
class AdifFileRows final : public LogRowVisitor {
public:
    explicit AdifFileRows(const QString& ownCallsign) : writer(ownCallsign, adif::Kind::File) {}
    void expectRows(qsizetype count) override { writer.reserve(count); }
    void row(const LogRowView& row) override { writer.append(toRecord(row)); }

    AdifWriter writer;
};

} // namespace

AdifExport::AdifExport(LogbookDb& db, QString ownCallsign) : db_(db), ownCallsign_(std::move(ownCallsign)) {}

bool AdifExport::writeTo(const QString& path)
{
    AdifFileRows rows(ownCallsign_);
    if (!db_.readRows(rows)) {
        error_ = db_.lastError();
        return false;
    }
    const QByteArray text = rows.writer.take().toUtf8();
    QSaveFile file(path);
    file.setDirectWriteFallback(true); // a writable file in a read-only folder still gets written
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        error_ = file.errorString();
        return false;
    }
    return true;
}

} // namespace quokka
