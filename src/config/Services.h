// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>
#include <memory>
#include <mutex>
#include <optional>

namespace quokka {

class IniDocument;

// Base addresses of every outside service and the TLS set-up of the one network manager, from
// the optional [SERVICES] section of config.ini (tests and the demo point them at a local
// network). A missing key means the public service. Addresses come without a trailing '/'.
class Services {
public:
    // The public services, system CAs only.
    Services();

    // `homeDir` resolves a relative ca_file. A ca_file that cannot be used is reported by
    // caFileError(); the system CAs are kept.
    static Services fromDocument(const IniDocument& document, const QString& homeDir);

    const QString& directory() const { return directory_; }
    int masterHttpsPort() const { return masterHttpsPort_; }
    const QString& qrz() const { return qrz_; }
    const QString& qrzLogbook() const { return qrzLogbook_; }
    const QString& radioid() const { return radioid_; }
    const QString& radioidFiles() const { return radioidFiles_; }
    const QString& eqsl() const { return eqsl_; }
    const QString& corvane() const { return corvane_; }
    const QString& updateSite() const { return updateSite_; }
    const QString& aprsMap() const { return aprsMap_; }
    const QString& brandmeister() const { return brandmeister_; }

    // The resolved ca_file path, empty when none is configured.
    const QString& caFile() const { return caFile_; }
    // Why the ca_file's certificates are not trusted, when they are not.
    const std::optional<QString>& caFileError() const { return caFileError_; }
    const QList<QSslCertificate>& extraCaCertificates() const { return extraCas_; }

    // System CAs plus those of ca_file; the peer is always verified. Built on the first call and
    // shared by every copy; safe to call from any thread.
    QSslConfiguration sslConfiguration() const;

private:
    QString directory_;
    int masterHttpsPort_ = 443;
    QString qrz_;
    QString qrzLogbook_;
    QString radioid_;
    QString radioidFiles_;
    QString eqsl_;
    QString corvane_;
    QString updateSite_;
    QString aprsMap_;
    QString brandmeister_;
    QString caFile_;
    std::optional<QString> caFileError_;
    QList<QSslCertificate> extraCas_;
    struct TlsCache {
        std::once_flag built;
        QSslConfiguration configuration;
    };
    std::shared_ptr<TlsCache> tls_ = std::make_shared<TlsCache>();
};

} // namespace quokka
