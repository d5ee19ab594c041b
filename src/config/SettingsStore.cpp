// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/SettingsStore.h"

#include "config/ConfigError.h"
#include "config/SettingsKeys.h"
#include "config/SettingsReader.h"
#include "config/SettingsWriter.h"

namespace quokka {

SettingsStore::SettingsStore(const QString& configPath, SecretStore& secrets, QObject* parent)
    : QObject(parent), file_(configPath), secrets_(secrets)
{
}

void SettingsStore::createFileIfMissing()
{
    file_.ensureExists();
}

void SettingsStore::readFile()
{
    file_.read();
}

std::optional<QString> SettingsStore::load(const DeviceLists& devices)
{
    devices_ = devices;
    return SettingsReader::apply(file_.document(), settings_, devices_, secrets_).secretStoreError;
}

SettingsStore::SaveOutcome SettingsStore::save(const Settings& draft)
{
    SaveOutcome outcome;
    outcome.secretStoreError = SettingsWriter::save(file_, draft, secrets_).secretStoreError;
    outcome.restartNeeded = SettingsWriter::restartNeeded(settings_, draft);
    // Read back into the saved values: when the credential store could not take the credentials,
    // that keeps the ones just entered for the rest of the run.
    Settings reread = draft;
    try {
        SettingsReader::readSettings(file_, reread, devices_, secrets_);
    } catch (const ConfigError& error) {
        outcome.rereadError = error.description();
        return outcome;
    }
    settings_ = std::move(reread);
    return outcome;
}

void SettingsStore::storeScanList(const QStringList& rooms)
{
    file_.addSection(ini::kScan);
    file_.setValue(ini::kScan, ini::kRooms, rooms.join(QLatin1Char(',')));
    settings_.scanRooms = rooms;
    file_.write();
}

void SettingsStore::storeWatchedCallsigns(const QStringList& callsigns)
{
    file_.addSection(ini::kAuto);
    file_.setValue(ini::kAuto, ini::kAlarms, callsigns.join(QLatin1Char(',')));
    settings_.alarms = callsigns.join(QLatin1Char(','));
    settings_.watchedCallsigns = callsigns;
    file_.write();
}

void SettingsStore::storeMonitorCountries(const QStringList& countries)
{
    file_.addSection(ini::kMonitor);
    file_.setValue(ini::kMonitor, ini::kCountries, countries.join(QLatin1Char(',')));
    settings_.monitorCountries = countries;
    file_.write();
}

} // namespace quokka
