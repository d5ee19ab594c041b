// SPDX-License-Identifier: GPL-3.0-or-later
// The ca_file of [SERVICES]: certificates the operator (or a test network) adds to the trusted
// ones, read as PEM when the client starts.
// Fuzz max_len: 1048576
#include "config/IniDocument.h"
#include "config/Services.h"
#include "config/SettingsKeys.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

std::unique_ptr<QTemporaryDir> home;
quokka::IniDocument document;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    home = std::make_unique<QTemporaryDir>();
    document.setValue(quokka::ini::kServices, QStringLiteral("ca_file"), QStringLiteral("ca.pem"));
    // The first certificate loads Qt's TLS back end (seconds on a busy machine): not the input's time.
    (void)quokka::Services();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QFile file(home->filePath(QStringLiteral("ca.pem")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    const quokka::Services services = quokka::Services::fromDocument(document, home->path());
    // Either certificates to trust or a reason why there are none, never both or neither.
    if (services.caFileError().has_value() == !services.extraCaCertificates().isEmpty())
        __builtin_trap();
    for (const QSslCertificate& certificate : services.extraCaCertificates())
        (void)certificate.digest();
    return 0;
}
