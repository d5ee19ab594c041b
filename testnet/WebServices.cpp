// SPDX-License-Identifier: GPL-3.0-or-later
#include "testnet/WebServices.h"

#include "testnet/RadioIdFeed.h"

#include <QUrlQuery>

namespace quokka::testnet {
namespace {

// Answers station lookups from two lists given at construction, one of QRZ stations and one of
// RadioID users. The constructor registers the routes, and their handlers read the lists anew for
// each request. listen() then fills in the base URL that qrzPage() puts in front of picture links.
// Page and picture requests both find their station through qrzStation(), so the link in a page
// leads back to the same entry.
const QString kLookup = QStringLiteral("/lookup/");
const QString kPictures = QStringLiteral("/pics/");

// The part of the target after `prefix`, percent-decoded: "/lookup/EA8%2FG4ABC" -> "EA8/G4ABC".
QString tail(const HttpRequest& request, const QString& prefix)
{
    // The query is cut off before decoding, so an encoded question mark (%3F) in a callsign is not
    // taken for the start of the query.
    QString raw = request.target.section(QLatin1Char('?'), 0, 0);
    return QUrl::fromPercentEncoding(raw.mid(prefix.size()).toLatin1());
}

QByteArray html(const QString& text)
{
    // Escapes double quotes as well as angle brackets and ampersands, so the result also fits
    // inside a quoted attribute.
    return text.toHtmlEscaped().toUtf8();
}

} // namespace

WebServices::WebServices(const QSslConfiguration& tls, std::shared_ptr<RequestLog> log, std::vector<QrzStation> qrz,
                         std::vector<RadioIdUser> radioid)
    : server_(tls, std::move(log)), qrz_(std::move(qrz)), radioid_(std::move(radioid))
{
    // The handlers capture this, so the object must stay at its address for as long as the server
    // can call them.
    server_.routePrefix(kLookup, [this](const HttpRequest& request) { return qrzPage(request); });
    server_.routePrefix(kPictures, [this](const HttpRequest& request) { return qrzPicture(request); });
    server_.route(QStringLiteral("/api/dmr/user/"), [this](const HttpRequest& request) {
        const QString call = QUrlQuery(request.query).queryItemValue(QStringLiteral("callsign"), QUrl::FullyDecoded);
        return HttpResponse{200, RadioIdFeed::dmrUsers(radioid_, call)};
    });
    server_.route(QStringLiteral("/static/user.csv"),
                  [this](const HttpRequest&) { return HttpResponse{200, RadioIdFeed::userCsv(radioid_), "text/csv"}; });
    // The update site's version file: the client's own version, so nothing is announced unless a
    // test overrides it.
    server_.route(QStringLiteral("/software/version_nacional/VERSION"),
                  [] { return HttpResponse{200, "0.12\n", "text/plain"}; });
}

bool WebServices::listen(const QHostAddress& address, quint16 port, QString* error)
{
    if (!server_.listen(address, port, error))
        return false;
    base_.setScheme(QStringLiteral("https"));
    base_.setHost(address.toString());
    // Read back from the server instead of taken from the argument, so that picture links carry
    // the port it reports.
    base_.setPort(server_.port());
    return true;
}

const QrzStation* WebServices::qrzStation(const QString& call) const
{
    // The first match wins if a call is listed twice. The result points into qrz_, so it is valid
    // only while that vector is unchanged.
    for (const QrzStation& station : qrz_) {
        if (station.call.compare(call, Qt::CaseInsensitive) == 0)
            return &station;
    }
    return nullptr;
}

HttpResponse WebServices::qrzPage(const HttpRequest& request) const
{
    const QString call = tail(request, kLookup);
    const QrzStation* station = qrzStation(call);
    QByteArray body = "<!DOCTYPE html><html><head><title>" + html(call) + "</title></head><body><div id=\"csdata\">";
    // An unknown call and a station without a picture get the same page, still with status 200.
    if (station && !station->picture.isEmpty()) {
        const QString src = base_.toString() + kPictures + QString::fromLatin1(QUrl::toPercentEncoding(station->call));
        body += "<p><img id=\"mypic\" class=\"profile\" src=\"" + html(src) + "\" alt=\"" + html(call) + "\"></p>";
    } else {
        body += "<p>No picture for " + html(call) + "</p>";
    }
    body += "</div></body></html>";
    return {200, body, "text/html; charset=utf-8"};
}

HttpResponse WebServices::qrzPicture(const HttpRequest& request) const
{
    const QrzStation* station = qrzStation(tail(request, kPictures));
    if (!station || station->picture.isEmpty())
        return {404, "", "text/plain"};
    return {200, station->picture, station->contentType};
}

} // namespace quokka::testnet
