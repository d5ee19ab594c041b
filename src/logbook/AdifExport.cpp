// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/AdifExport.h"

#include "logbook/Adif.h"
#include "logbook/LogbookDb.h"

#include <QSaveFile>

namespace quokka {

AdifExport::AdifExport(LogbookDb& db, QString ownCallsign) : db_(db), ownCallsign_(std::move(ownCallsign)) {}

bool AdifExport::writeTo(const QString& path)
{
    const auto records = db_.records();
    if (!records) {
        error_ = db_.lastError();
        return false;
    }
    const QByteArray text = adif::crear_adif(ownCallsign_, *records, adif::Kind::File).toUtf8();
    QSaveFile file(path);
    file.setDirectWriteFallback(true); // a writable file in a read-only folder still gets written
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        error_ = file.errorString();
        return false;
    }
    return true;
}

} // namespace quokka
