// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QStringList>

namespace quokka {

// One line of the transmission log: start time, callsign filled to 10, first name filled to 16,
// and the duration as mm:ss with minutes modulo 60.
QStringList transmissionLogRow(const QString& call, const QString& firstName, const QDateTime& start,
                               const QDateTime& loggedAt);

} // namespace quokka
