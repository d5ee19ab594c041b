// SPDX-License-Identifier: GPL-3.0-or-later
#include "cluster/SpotForm.h"

namespace quokka {
namespace {

// Builds the body of a spot publication in two steps: fromFields() normalises the window's values
// into text, and encoded() joins them as form pairs, escaping each value byte by byte.
QByteArray formEncoded(const QString& text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    QByteArray out;
    for (const char c : text.toUtf8()) {
        // A plain char may be signed; without the cast, bytes from 0x80 up could turn negative and
        // index kHex out of range.
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
        if (unreserved) {
            out += char(byte);
        } else if (byte == ' ') {
            out += '+';
        } else {
            out += '%';
            // The high half of the byte comes first: "é" is 0xC3 0xA9 in UTF-8 and goes out as
            // %C3%A9.
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

QString twoDigits(int value)
{
    // Pads to two places with zeros in base 10, so 7 becomes "07".
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

SpotForm SpotForm::fromFields(QDate date, int hour, int minute, const QString& platform, const QString& room,
                              const QString& comments, const QString& callsign)
{
    SpotForm form;
    form.date = date.toString(QStringLiteral("dd/MM/yyyy"));
    form.time = twoDigits(hour) + QLatin1Char(':') + twoDigits(minute);
    form.roomOrTalkgroup = room.toUpper();
    form.platformName = platform;
    form.activityText = comments.trimmed();
    form.callsign = callsign.toUpper();
    return form;
}

QByteArray SpotForm::encoded() const
{
    const std::pair<const char*, const QString*> fields[] = {
        {"date", &date},           {"time", &time},           {"lugar", &roomOrTalkgroup},
        {"tipo_lugar", &platformName}, {"actividad", &activityText}, {"callsign", &callsign},
    };
    QByteArray body;
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        // Names are written unescaped, which works because they hold only letters and underscores;
        // values need escaping, as the date "01/05/2024" must go out as "01%2F05%2F2024".
        body += name;
        body += '=';
        body += formEncoded(*value);
    }
    return body;
}

} // namespace quokka
