// SPDX-License-Identifier: GPL-3.0-or-later
#include "aprs/AprsPosition.h"

#include "aprs/AprsLines.h"

#include <QTimeZone>
#include <cmath>

namespace quokka::AprsPosition {
namespace {

// Degrees and minutes in hundredths, the minutes' rounding carried into the degrees.
QString degreesMinutes(double degrees, int degreeDigits, QChar positive, QChar negative)
{
    // Taken before the sign is dropped; zero counts as north or east.
    const QChar hemisphere = degrees < 0 ? negative : positive;
    const double magnitude = std::fabs(degrees);
    long long whole = static_cast<long long>(std::floor(magnitude));
    // One degree is 6000 hundredths of a minute: 34.5 leaves 0.5, which gives 3000 and is written
    // as "30.00".
    long long hundredths = std::llround((magnitude - static_cast<double>(whole)) * 6000.0);
    // The fraction is below 1, so rounding reaches 6000 at most and one carry is enough: 34.99995
    // gives 5999.7, rounded to 6000, and becomes 35 degrees and 0 minutes.
    if (hundredths >= 6000) {
        ++whole;
        hundredths -= 6000;
    }
    return QStringLiteral("%1%2.%3%4")
        .arg(whole, degreeDigits, 10, QLatin1Char('0'))
        .arg(hundredths / 100, 2, 10, QLatin1Char('0'))
        .arg(hundredths % 100, 2, 10, QLatin1Char('0'))
        .arg(hemisphere);
}

} // namespace

bool isValidLatitude(double degrees)
{
    // Exactly 90 is accepted; NaN and the infinities are not.
    return std::isfinite(degrees) && std::fabs(degrees) <= 90.0;
}

bool isValidLongitude(double degrees)
{
    return std::isfinite(degrees) && std::fabs(degrees) <= 180.0;
}

QString latitude(double degrees)
{
    return degreesMinutes(degrees, 2, QLatin1Char('N'), QLatin1Char('S'));
}

QString longitude(double degrees)
{
    return degreesMinutes(degrees, 3, QLatin1Char('E'), QLatin1Char('W'));
}

// Does not check the coordinates, so the caller must do it first: the digit counts in
// degreesMinutes() are minimum widths, and a latitude of 100 would push the rest of the line out
// of place.
QByteArray reportLine(const QString& callsign, int ssid, double lat, double lon, const QDateTime& now,
                      const QString& qrzBase)
{
    const QString stamp = now.toTimeZone(QTimeZone::utc()).toString(QStringLiteral("ddHHmm")) + QLatin1Char('z');
    // Both values go into one arg() call, so a percent sign followed by a digit in `qrzBase` is
    // not taken for a placeholder.
    const QString comment = QStringLiteral("Cliente Quokka by the Quokka team - %1/db/%2").arg(qrzBase, callsign);
    return (callsign + QLatin1Char('-') + QString::number(ssid) + QLatin1Char('>') + QLatin1String(kAprsSoftwareId)
            + QLatin1String(",TCPIP*:@") + stamp + latitude(lat) + QLatin1Char('/') + longitude(lon) + QLatin1Char('y')
            + comment + QLatin1Char('\n'))
        .toUtf8();
}

} // namespace quokka::AprsPosition
