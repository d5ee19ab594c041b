// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "testnet/HttpsServer.h"
#include "testnet/QrzStation.h"
#include "testnet/RadioIdUser.h"

#include <QUrl>
#include <vector>

namespace quokka::testnet {

// The outside web services the client asks about stations, on one HTTPS server: the QRZ station
// pages and pictures (/lookup/<call>, /pics/<call>) and RadioID (/api/dmr/user/?callsign=,
// /static/user.csv). Lives on the network thread.
class WebServices {
public:
    WebServices(const QSslConfiguration& tls, std::shared_ptr<RequestLog> log, std::vector<QrzStation> qrz,
                std::vector<RadioIdUser> radioid);

    bool listen(const QHostAddress& address, quint16 port, QString* error);
    // https://<address>:<port>, the client's qrz, radioid, radioid_files and update_site.
    QUrl baseUrl() const { return base_; }

    HttpsServer& server() { return server_; }

private:
    HttpResponse qrzPage(const HttpRequest& request) const;
    HttpResponse qrzPicture(const HttpRequest& request) const;
    const QrzStation* qrzStation(const QString& call) const;

    HttpsServer server_;
    QUrl base_;
    std::vector<QrzStation> qrz_;
    std::vector<RadioIdUser> radioid_;
};

} // namespace quokka::testnet
