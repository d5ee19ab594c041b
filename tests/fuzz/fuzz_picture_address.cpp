// SPDX-License-Identifier: GPL-3.0-or-later
// The addresses built from what the network says: a callsign (first line) names its station
// page and its RadioID query and nothing else, and the picture address the page gives (the rest)
// is resolved against that page and fetched only when it is http or https with a host.
#include "station/StationUrls.h"

#include <QUrlQuery>
#include <cstddef>
#include <cstdint>

namespace {

const QString kQrz = QStringLiteral("https://www.qrz.com");

void checkPicture(const QUrl& page, const QString& src)
{
    const QUrl address = quokka::StationUrls::pictureAddress(page, src);
    if (address.isEmpty())
        return;
    const QString scheme = address.scheme();
    if (!address.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || address.host().isEmpty())
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype newline = text.indexOf(QLatin1Char('\n'));
    const QString callsign = newline < 0 ? text : text.left(newline);
    const QString src = newline < 0 ? QString() : text.mid(newline + 1);

    const QUrl page = quokka::StationUrls::qrzLookupPage(kQrz, callsign);
    if (!page.isEmpty()) {
        // One path segment under /lookup/ on the QRZ host, whatever the callsign holds.
        const QString path = page.path(QUrl::FullyEncoded);
        const QString segment = path.mid(8);
        if (page.host() != QLatin1String("www.qrz.com") || !path.startsWith(QLatin1String("/lookup/")) ||
            segment.isEmpty() || segment.contains(QLatin1Char('/')) || segment == QLatin1String(".") ||
            segment == QLatin1String("..") || page.hasQuery() || page.hasFragment())
            __builtin_trap();
        checkPicture(page, src);
    }
    checkPicture(QUrl(QStringLiteral("https://www.qrz.com/db/EA1ABC")), src);

    // The value is compared as bytes: Qt's own decoding leaves non-characters such as U+3FFFF
    // encoded, although the address carries them exactly as they were given.
    const QUrl query = quokka::StationUrls::dmrIdQuery(QStringLiteral("https://radioid.net"), callsign);
    const QUrlQuery items(query);
    const QByteArray value =
        QByteArray::fromPercentEncoding(items.queryItemValue(QStringLiteral("callsign"), QUrl::FullyEncoded).toLatin1());
    if (query.host() != QLatin1String("radioid.net") || query.path() != QLatin1String("/api/dmr/user/") ||
        items.queryItems().size() != 1 || value != callsign.toUtf8())
        __builtin_trap();
    return 0;
}
