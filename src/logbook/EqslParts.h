// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logbook/LogRecord.h"

#include <QList>
#include <QString>
#include <vector>

namespace quokka {

// One request's share of an eQSL upload: ADIF records in the eQSL upload form (see
// adif::eqslUploadText) and how many they are.
struct EqslPart {
    QString adifText;
    qsizetype records = 0;

    bool operator==(const EqslPart&) const = default;
};

// What one request may carry. The log travels in the address of a GET, and web servers refuse
// addresses much beyond 8 KB, so a part stays well below that once percent-encoded; a single
// record larger than that still goes, alone.
struct EqslPartLimits {
    qsizetype records = 50;
    qsizetype encodedBytes = 6000;
};

// The log cut into parts in its order, every record in exactly one part; none for no records.
QList<EqslPart> eqslUploadParts(const QString& ownCallsign, const std::vector<LogRecord>& contacts,
                                const QString& qthNickname, EqslPartLimits limits = {});

} // namespace quokka
