// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHostAddress>
#include <QList>
#include <QSslConfiguration>
#include <QString>

namespace quokka::testnet {

// A throw-away CA and a server certificate for the network's addresses, made with the openssl
// command line (the recipe is built into the library).
class TestCertificates {
public:
    // Writes ca.pem, server.pem and server.key into dir; throws std::runtime_error on failure.
    static TestCertificates create(const QString& dir, const QList<QHostAddress>& addresses);

    QString caFile() const { return caFile_; }
    QString certificateFile() const { return certificateFile_; }
    QString keyFile() const { return keyFile_; }

    // Server side of the TLS configuration.
    QSslConfiguration serverConfiguration() const;

private:
    QString caFile_;
    QString certificateFile_;
    QString keyFile_;
};

} // namespace quokka::testnet
