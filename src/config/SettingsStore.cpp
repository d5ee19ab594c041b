// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/SettingsStore.h"

#include "config/ConfigError.h"
#include "config/SecretsInMemory.h"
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
    loadValues(devices);
    return loadSecrets();
}

void SettingsStore::loadValues(const DeviceLists& devices)
{
    SettingsReader::applyValues(file_.document(), settings_, devices);
    devices_ = devices;
}

std::optional<QString> SettingsStore::loadSecrets()
{
    // Waits on the store: only at start-up, before the window shows (the login needs the code).
    return SettingsReader::applySecrets(file_.document(), settings_, secrets_).secretStoreError;
}

SettingsStore::SaveOutcome SettingsStore::save(const Settings& draft)
{
    SettingsWriter::write(file_, draft);
    SaveOutcome outcome;
    outcome.restartNeeded = SettingsWriter::restartNeeded(settings_, draft);
    // Read back with the credentials just entered: they are in force whatever the store says later.
    SecretsInMemory entered;
    entered.entries = {{ini::kCode, draft.accessCode},
                       {ini::kPasseQSL, draft.eqslPassword},
                       {ini::kPassQRZ, draft.qrzPassword},
                       {ini::kApikeyQRZ, draft.qrzApiKey}};
    Settings reread = draft;
    try {
        SettingsReader::readSettings(file_, reread, devices_, entered);
    } catch (const ConfigError& error) {
        outcome.rereadError = error.description();
        return outcome;
    }
    settings_ = std::move(reread);
    storeCredentials(draft);
    return outcome;
}

void SettingsStore::storeCredentials(const Settings& draft)
{
    // A save while the last one's are still on their way waits for them, then stores its own.
    queuedCredentials_ = Credentials{{ini::kCode, draft.accessCode},
                                     {ini::kPasseQSL, draft.eqslPassword},
                                     {ini::kPassQRZ, draft.qrzPassword},
                                     {ini::kApikeyQRZ, draft.qrzApiKey}};
    if (!storingCredentials_)
        storeQueuedCredentials();
}

void SettingsStore::storeQueuedCredentials()
{
    if (!queuedCredentials_)
        return;
    storingCredentials_ = true;
    auto remaining = std::make_shared<Credentials>(std::move(*queuedCredentials_));
    queuedCredentials_.reset();
    storeNextCredential(std::move(remaining), {});
}

void SettingsStore::storeNextCredential(std::shared_ptr<Credentials> remaining, QStringList stored)
{
    if (remaining->empty()) {
        credentialsDone(stored, std::nullopt);
        return;
    }
    // Named copies, not a structured binding: clang before 16 cannot capture one in a lambda.
    const QString key = remaining->front().first;
    const QString value = remaining->front().second;
    remaining->erase(remaining->begin());
    secrets_.writeLater(key, value, this, [this, remaining, stored, key](const std::optional<QString>& error) mutable {
        // Once the store has failed it is not asked again: an absent store costs one wait, not four.
        if (error) {
            credentialsDone(stored, error);
            return;
        }
        stored << key;
        storeNextCredential(std::move(remaining), std::move(stored));
    });
}

void SettingsStore::credentialsDone(const QStringList& stored, const std::optional<QString>& error)
{
    try {
        SettingsWriter::forgetStoredCredentials(file_, stored);
    } catch (const ConfigError& failure) {
        // Stored all the same; the next save drops them from the file.
        qWarning("%s", qPrintable(failure.description()));
    }
    storingCredentials_ = false;
    if (error)
        emit credentialsNotStored(*error);
    else
        emit credentialsStored();
    storeQueuedCredentials();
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
