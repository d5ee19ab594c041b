// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

namespace quokka {

class Services;

// The web pages of a station, for the transmission log's callsign menu. A callsign comes from the
// network, so it is always percent-encoded into the address: it can never add a path, a query or a
// fragment of its own.
class CallsignLinks {
public:
    // A callsign worth looking up: not empty, not digits only, not dots only.
    static bool isLookupCallsign(const QString& call);

    static QUrl qrzPage(const Services& services, const QString& call);
    static QUrl aprsMap(const Services& services, const QString& call);
    static QUrl brandmeisterProfile(const Services& services, const QString& call);

    // The APRS map site's entry in the menu.
    static QString aprsMapLabel() { return QStringLiteral("aprs.fi"); }
};

} // namespace quokka
