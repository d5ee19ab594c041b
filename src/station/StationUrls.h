// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

namespace quokka {

// The web addresses of a station. A callsign comes from the network, so it is percent-encoded
// wherever it goes into an address ("/" and "?" included): it names one page and nothing else.
class StationUrls {
public:
    // <qrz>/lookup/<callsign>: the station's page, fetched for its picture and opened on a click.
    // Empty for "", "." and "..": no encoding keeps those from meaning the page itself or the one
    // above it (an address treats %2E as '.'), so they have no page.
    static QUrl qrzLookupPage(const QString& qrzBase, const QString& callsign);
    // <radioid>/api/dmr/user/?callsign=<callsign>
    static QUrl dmrIdQuery(const QString& radioidBase, const QString& callsign);
    // <radioid_files>/static/user.csv
    static QUrl userFile(const QString& radioidFilesBase);

    // The picture address of a page, resolved against the page's own address. Only http and
    // https addresses are fetched; anything else (file:, data:, ftp: ...) gives an empty URL.
    static QUrl pictureAddress(const QUrl& page, const QString& src);
};

} // namespace quokka
