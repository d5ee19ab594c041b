// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/Services.h"

#include "config/IniDocument.h"
#include "config/SettingsKeys.h"

#include <QDir>
#include <QFile>

namespace quokka {
namespace {

QString withoutTrailingSlash(QString address)
{
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return address;
}

} // namespace

Services::Services()
    : directory_(QStringLiteral("https://directory.quokka.network"))
    , qrz_(QStringLiteral("https://www.qrz.com"))
    , qrzLogbook_(QStringLiteral("https://logbook.qrz.com"))
    , radioid_(QStringLiteral("https://radioid.net"))
    , radioidFiles_(QStringLiteral("https://radioid.net"))
    , eqsl_(QStringLiteral("https://www.eqsl.cc"))
    , corvane_(QStringLiteral("https://corvane.quokka.network"))
    , updateSite_(QStringLiteral("https://www.quokka.network"))
    , aprsMap_(QStringLiteral("https://aprs.fi"))
    , brandmeister_(QStringLiteral("https://brandmeister.network"))
{
}

Services Services::fromDocument(const IniDocument& document, const QString& homeDir)
{
    Services services;
    const auto take = [&document](const char* key, QString& address) {
        const std::optional<QString> value = document.value(ini::kServices, QString::fromLatin1(key));
        if (value && !value->isEmpty())
            address = withoutTrailingSlash(*value);
    };
    take("directory", services.directory_);
    take("qrz", services.qrz_);
    take("qrz_logbook", services.qrzLogbook_);
    take("radioid", services.radioid_);
    take("radioid_files", services.radioidFiles_);
    take("eqsl", services.eqsl_);
    take("corvane", services.corvane_);
    take("update_site", services.updateSite_);
    take("aprs_map", services.aprsMap_);
    take("brandmeister", services.brandmeister_);

    if (const std::optional<QString> port = document.value(ini::kServices, QStringLiteral("master_https_port"))) {
        bool ok = false;
        const int n = port->toInt(&ok);
        if (ok && n > 0 && n < 65536)
            services.masterHttpsPort_ = n;
    }

    const QString caFile = document.value(ini::kServices, QStringLiteral("ca_file")).value_or(QString());
    if (!caFile.isEmpty()) {
        services.caFile_ = QDir(homeDir).absoluteFilePath(caFile);
        QFile file(services.caFile_);
        if (!file.open(QIODevice::ReadOnly)) {
            services.caFileError_ = QStringLiteral("Cannot read the CA file '%1': %2").arg(services.caFile_, file.errorString());
        } else {
            services.extraCas_ = QSslCertificate::fromData(file.readAll(), QSsl::Pem);
            if (services.extraCas_.isEmpty())
                services.caFileError_ = QStringLiteral("The CA file '%1' holds no PEM certificate").arg(services.caFile_);
        }
    }
    return services;
}

namespace {

// The system's roots as one list. Distributions that keep them in one bundle file list each root
// twice in the certificate directory (the file and its hashed link); reading the bundle alone is half
// the work, and this is the slowest part of the client's start when a ca_file is configured.
QList<QSslCertificate> systemRoots()
{
    for (const char* bundle : {"/etc/ssl/certs/ca-certificates.crt", "/etc/pki/tls/certs/ca-bundle.crt"}) {
        QList<QSslCertificate> roots = QSslCertificate::fromPath(QString::fromLatin1(bundle), QSsl::Pem);
        if (!roots.isEmpty())
            return roots;
    }
    return QSslConfiguration::systemCaCertificates();
}

} // namespace

QSslConfiguration Services::sslConfiguration() const
{
    // Built once: reading the system's roots takes a noticeable part of a second, every request of
    // the client asks for this, and the first call may come from a worker thread.
    std::call_once(tls_->built, [this] {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        // An explicit CA list ends the on-demand loading of the system's roots, so list them too.
        if (!extraCas_.isEmpty())
            configuration.setCaCertificates(systemRoots() + extraCas_);
        configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
        tls_->configuration = configuration;
    });
    return tls_->configuration;
}

} // namespace quokka
