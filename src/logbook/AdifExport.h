// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quokka {

class LogbookDb;

// The "ADIF" button's work once a file is chosen: every record of the logbook, ascending id, as
// ADIF text in UTF-8, replacing the file's contents. The file is replaced only once the whole text
// is written, so a failed export never leaves a half-written file behind.
class AdifExport {
public:
    AdifExport(LogbookDb& db, QString ownCallsign);

    bool writeTo(const QString& path);
    // Why the last writeTo failed.
    const QString& errorString() const { return error_; }

private:
    LogbookDb& db_;
    QString ownCallsign_;
    QString error_;
};

} // namespace quokka
