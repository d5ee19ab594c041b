// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/StationUrls.h"

namespace quokka {
namespace {

// Builds the web addresses for a station's page, its DMR ID query and the user file, and checks
// the picture address found on a page. Callsigns pass through encoded(), where "EA8/G4ABC" becomes
// "EA8%2FG4ABC" and so stays a single path segment or query value. An empty URL means there is
// nothing to open or fetch.
QString encoded(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

QUrl StationUrls::qrzLookupPage(const QString& qrzBase, const QString& callsign)
{
    if (callsign.isEmpty() || callsign == QLatin1String(".") || callsign == QLatin1String(".."))
        return {};
    return QUrl(qrzBase + QStringLiteral("/lookup/") + encoded(callsign), QUrl::StrictMode);
}

QUrl StationUrls::dmrIdQuery(const QString& radioidBase, const QString& callsign)
{
    QUrl url(radioidBase + QStringLiteral("/api/dmr/user/"), QUrl::StrictMode);
    url.setQuery(QStringLiteral("callsign=") + encoded(callsign), QUrl::StrictMode);
    return url;
}

QUrl StationUrls::userFile(const QString& radioidFilesBase)
{
    return QUrl(radioidFilesBase + QStringLiteral("/static/user.csv"), QUrl::StrictMode);
}

QUrl StationUrls::pictureAddress(const QUrl& page, const QString& src)
{
    const QString trimmed = src.trimmed();
    if (trimmed.isEmpty())
        return {};
    const QUrl resolved = page.resolved(QUrl(trimmed));
    const QString scheme = resolved.scheme().toLower();
    // Checked after resolving, because a relative address such as "pic.jpg" has no scheme or host
    // of its own and takes both from the page.
    if (!resolved.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        resolved.host().isEmpty())
        return {};
    return resolved;
}

} // namespace quokka
