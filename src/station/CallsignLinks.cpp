// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/CallsignLinks.h"

#include "config/Services.h"

#include <algorithm>

namespace quokka {
namespace {

// Builds station page addresses by joining a service's base address, a fixed path and the
// percent-encoded callsign, so "EA1/B" goes in as "EA1%2FB". The builders do not check the
// callsign; callers ask isLookupCallsign first, since encoding leaves dots unchanged.
QUrl join(const QString& base, const char* path, const QString& call)
{
    return QUrl(base + QLatin1String(path) + QString::fromLatin1(QUrl::toPercentEncoding(call)), QUrl::StrictMode);
}

} // namespace

// "7300" and ".." are refused, while "EA7300" passes.
bool CallsignLinks::isLookupCallsign(const QString& call)
{
    auto only = [&call](auto test) { return std::all_of(call.cbegin(), call.cend(), test); };
    // "." and ".." would be read as path steps once in the address, and lead to another page.
    return !call.isEmpty() && !only([](QChar c) { return c.isDigit(); }) && !only([](QChar c) { return c == u'.'; });
}

QUrl CallsignLinks::qrzPage(const Services& services, const QString& call)
{
    return join(services.qrz(), "/lookup/", call);
}

QUrl CallsignLinks::aprsMap(const Services& services, const QString& call)
{
    // %2F is already encoded here, because join encodes only the callsign.
    return join(services.aprsMap(), "/#!call=a%2F", call);
}

QUrl CallsignLinks::brandmeisterProfile(const Services& services, const QString& call)
{
    return join(services.brandmeister(), "/index.php?page=profile&call=", call);
}

} // namespace quokka
