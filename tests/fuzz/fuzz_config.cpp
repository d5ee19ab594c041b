// SPDX-License-Identifier: GPL-3.0-or-later
// config.ini as the client reads it at start and after every Save: the document, every settings
// value with its defaults, the [SERVICES] addresses, and the readers of those values that take
// them apart (the APRS beacon, the developer privileges, the station page address).
// Fuzz max_len: 1048576
#include "aprs/AprsFields.h"
#include "aprs/Beacon.h"
#include "config/ConfigError.h"
#include "config/DeviceEntries.h"
#include "config/IniDocument.h"
#include "config/SecretsInMemory.h"
#include "config/Services.h"
#include "config/Settings.h"
#include "config/SettingsKeys.h"
#include "config/SettingsReader.h"
#include "rooms/DirectoryPrivileges.h"
#include "station/StationUrls.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

std::unique_ptr<QTemporaryDir> home;

void checkAddress(const QString& address)
{
    if (address.endsWith(QLatin1Char('/')))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    home = std::make_unique<QTemporaryDir>();
    QFile ca(home->filePath(QStringLiteral("ca.pem")));
    ca.open(QIODevice::WriteOnly);
    // The first Services loads Qt's TLS back end (seconds on a busy machine): not the input's time.
    (void)quokka::Services();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    quokka::IniDocument document;
    try {
        document = quokka::IniDocument::parse(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const quokka::ConfigError&) {
        return 0;
    }
    // The CA file's own bytes are fuzz_ca_file's input; here it is one file of the home, so that a
    // path in the input never makes the target read whatever the machine holds.
    if (document.hasKey(quokka::ini::kServices, QStringLiteral("ca_file")))
        document.setValue(quokka::ini::kServices, QStringLiteral("ca_file"), QStringLiteral("ca.pem"));

    quokka::Settings settings;
    quokka::SecretsInMemory secrets;
    secrets.entries.insert(QStringLiteral("code"), QStringLiteral("1234"));
    const quokka::DeviceLists devices{{QStringLiteral("default"), QStringLiteral("pulse")}, {QStringLiteral("default")}};
    try {
        (void)quokka::SettingsReader::apply(document, settings, devices, secrets);
    } catch (const quokka::ConfigError&) {
        return 0;
    }

    const quokka::Services services = quokka::Services::fromDocument(document, home->path());
    for (const QString* address : {&services.directory(), &services.qrz(), &services.qrzLogbook(), &services.radioid(),
                                   &services.radioidFiles(), &services.eqsl(), &services.corvane(),
                                   &services.updateSite(), &services.aprsMap(), &services.brandmeister()})
        checkAddress(*address);
    if (services.masterHttpsPort() < 1 || services.masterHttpsPort() > 65535)
        __builtin_trap();

    quokka::Beacon beacon(settings.callsign, services.qrz());
    (void)beacon.due(1'700'000'000, settings.aprsInterval);
    (void)beacon.attempt(1'700'000'000, quokka::aprsFieldsOf(settings));
    const quokka::DirectoryPrivileges privileges = quokka::DirectoryPrivileges::of(settings);
    (void)privileges.seesEveryMaster(settings.callsign);
    (void)privileges.seesDevtestRoom(settings.callsign);
    (void)quokka::StationUrls::qrzLookupPage(services.qrz(), settings.callsign);
    (void)quokka::StationUrls::userFile(services.radioidFiles());
    return 0;
}
