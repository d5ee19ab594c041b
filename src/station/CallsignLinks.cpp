// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/CallsignLinks.h"

#include "config/Services.h"

#include <algorithm>

namespace quokka {
namespace {

QUrl join(const QString& base, const char* path, const QString& call)
{
    return QUrl(base + QLatin1String(path) + QString::fromLatin1(QUrl::toPercentEncoding(call)), QUrl::StrictMode);
}

} // namespace

bool CallsignLinks::isLookupCallsign(const QString& call)
{
    return !call.isEmpty() && !std::all_of(call.cbegin(), call.cend(), [](QChar c) { return c.isDigit(); });
}

QUrl CallsignLinks::qrzPage(const Services& services, const QString& call)
{
    return join(services.qrz(), "/lookup/", call);
}

QUrl CallsignLinks::aprsMap(const Services& services, const QString& call)
{
    return join(services.aprsMap(), "/#!call=a%2F", call);
}

QUrl CallsignLinks::brandmeisterProfile(const Services& services, const QString& call)
{
    return join(services.brandmeister(), "/index.php?page=profile&call=", call);
}

} // namespace quokka
