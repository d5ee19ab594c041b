// SPDX-License-Identifier: GPL-3.0-or-later
#include "testnet/TestCertificates.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <stdexcept>

namespace quokka::testnet {

namespace {
QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()).toStdString());
    return file.readAll();
}
} // namespace

TestCertificates TestCertificates::create(const QString& dir, const QList<QHostAddress>& addresses)
{
    if (!QDir().mkpath(dir))
        throw std::runtime_error(QStringLiteral("cannot create %1").arg(dir).toStdString());
    const QString absolute = QDir(dir).absolutePath();

    QStringList arguments{QStringLiteral("-s"), QStringLiteral("--"), absolute};
    for (const auto& address : addresses)
        arguments << address.toString();
    QProcess process;
    process.setProgram(QStringLiteral("sh"));
    process.setArguments(arguments);
    process.start();
    process.write(readAll(QStringLiteral(":/testnet/mkcerts.sh")));
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        throw std::runtime_error(QStringLiteral("making test certificates failed: %1 %2")
                                     .arg(process.errorString(), QString::fromLocal8Bit(process.readAllStandardError()))
                                     .toStdString());
    }

    TestCertificates certificates;
    certificates.caFile_ = absolute + QStringLiteral("/ca.pem");
    certificates.certificateFile_ = absolute + QStringLiteral("/server.pem");
    certificates.keyFile_ = absolute + QStringLiteral("/server.key");
    return certificates;
}

QSslConfiguration TestCertificates::serverConfiguration() const
{
    const QSslCertificate certificate(readAll(certificateFile_), QSsl::Pem);
    const QSslKey key(readAll(keyFile_), QSsl::Ec, QSsl::Pem);
    if (certificate.isNull() || key.isNull())
        throw std::runtime_error("unreadable test certificate or key");
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(certificate);
    tls.setPrivateKey(key);
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    return tls;
}

} // namespace quokka::testnet
