// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace quokka {

// The uncompressed APRS position form and the client's position report.
namespace AprsPosition {

// Whether the value can be sent at all: a finite number within ±90 (latitude) or ±180 (longitude).
bool isValidLatitude(double degrees);
bool isValidLongitude(double degrees);

// DDMM.mmN/S: −34.5 gives "3430.00S". Minutes are rounded to hundredths; a value that rounds to
// 60 minutes carries into the degrees (…59.999 gives the next whole degree, "00.00" minutes).
QString latitude(double degrees);
// DDDMM.mmE/W: −58.25 gives "05815.00W".
QString longitude(double degrees);

// The position report with time stamp and messaging:
// CALL-SSID>APZQKA,TCPIP*:@DDHHMMz<lat>/<lon>y<comment> LF, time stamp in UTC, the comment naming
// the station's QRZ page under `qrzBase` (no trailing '/').
QByteArray reportLine(const QString& callsign, int ssid, double latitude, double longitude, const QDateTime& now,
                      const QString& qrzBase);

} // namespace AprsPosition
} // namespace quokka
