// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logbook/LogRecord.h"

#include <QString>
#include <optional>

namespace quokka {

// The fields of the QSO dialog, for the field that gets the focus after a failed check.
enum class QsoField { Callsign, Name, Date, Time, Band, Frequency, Comment };

struct QsoCheckFailure {
    const char* textKey; // interface text of the information box
    QsoField focus;

    bool operator==(const QsoCheckFailure& other) const;
};

// checkFields's field checks, in their order; the first failure, or nothing when the fields may be
// saved. Band and frequency must make valid ADIF: a band of the ADIF list (any case), a number
// of MHz within it. `fields` are the dialog's values as typed. (The duplicate-contact question comes after
// these and needs the database: see QsoDialog.)
std::optional<QsoCheckFailure> checkQsoFields(const LogRecord& fields);

// A calendar date written D/M/YYYY (one or two digits for day and month) as DD/MM/YYYY; nothing
// when it is not a valid date in that form (30/02/2024, 1/2/24 ...).
std::optional<QString> normalizedDate(const QString& date);
// A 24-hour time written H:M (one or two digits each) as HH:MM; nothing otherwise (24:00, 12:30:00).
std::optional<QString> normalizedTime(const QString& time);

// A frequency in MHz as ADIF writes it: digits with a decimal point, where a decimal comma is
// taken for the point ("144,800" -> "144.800"); nothing when it is no positive number.
std::optional<QString> normalizedFrequency(const QString& frequencyMhz);

// Where the band stands in the ADIF band list, longest wavelength first (any case); -1 when it is
// not an ADIF band.
int adifBandOrder(const QString& band);

// What saveRecord stores: every value without surrounding blanks, date and time in their
// two-digit forms, the frequency with a decimal point.
LogRecord recordToStore(const LogRecord& fields);

// The duplicate-contact question: the REGISTERED_CONTACT text (`registeredContactText`) followed
// by the earliest record's callsign, date, time and band. Its labels are the same in every language.
QString duplicateContactQuestion(const QString& registeredContactText, const LogRecord& earliest);

} // namespace quokka
