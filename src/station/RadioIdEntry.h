// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "station/StationRow.h"

#include <QString>

namespace quokka {

// What the client knows of a station from the RadioID user file: an entry of StationDirectory's
// cache.
struct RadioIdEntry {
    QString id;        // DMR ID, or the NO_ID_CALL text
    QString wholeName; // first and last name, at most 40 characters (the full name, despite the key)
    QString street;    // city, state and country, at most 70 characters; empty when unknown
    QString name;      // the first name alone, trimmed: what the transmission log shows

    static RadioIdEntry fromRow(const StationRow& row);
    // A station that is not in the file, in the words of the active language.
    static RadioIdEntry unknown(const QString& noIdCallText);

    bool operator==(const RadioIdEntry&) const = default;
};

} // namespace quokka
