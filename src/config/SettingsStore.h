// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/ConfigFile.h"
#include "config/DeviceEntries.h"
#include "config/Settings.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quokka {

class SecretStore;

// The one owner of the settings in force and of config.ini: reads them at start-up, saves the
// settings pages' draft, re-reads after every Save and announces the result, so that every part
// applies what it reads. The scan list and the watched callsigns are written through it too, so
// that no writer loses the keys of another. GUI thread only.
class SettingsStore : public QObject {
    Q_OBJECT
public:
    SettingsStore(const QString& configPath, SecretStore& secrets, QObject* parent = nullptr);

    // config.ini (and its directory) created when missing. Throws ConfigError.
    void createFileIfMissing();
    // config.ini parsed (a missing file reads as empty); its sections (e.g. [SERVICES]) can be read
    // from `document()` before the settings are taken. Throws ConfigError.
    void readFile();
    const IniDocument& document() const { return file_.document(); }

    // The settings taken from the document read: `devices` give the defaults of the sound
    // devices. Throws ConfigError. Returns the credential store's error, when it could not be asked.
    std::optional<QString> load(const DeviceLists& devices);
    // `load` in its two steps, so that a value that cannot be read ends start-up before anything
    // else begins, while the store's answer, which can take long, overlaps other work.
    void loadValues(const DeviceLists& devices); // throws ConfigError
    std::optional<QString> loadSecrets();

    const Settings& current() const { return settings_; }
    const DeviceLists& devices() const { return devices_; }

    struct SaveOutcome {
        // The language, the location or APRS on/off changed: they take effect at the next start.
        bool restartNeeded = false;
        // config.ini could be written but not read back: the client cannot go on.
        std::optional<QString> rereadError;
    };
    // Writes `draft` (every key) and reads the file back into the settings in force, the
    // credentials just entered among them. Throws ConfigError when the file cannot be written;
    // nothing has changed then. The saver tells the operator what the outcome says, then calls
    // `announce`. The credentials go to the store afterwards, without waiting on it:
    // `credentialsStored` or `credentialsNotStored` tells how that went.
    SaveOutcome save(const Settings& draft);
    // Hands the settings in force to every listener of `changed`.
    void announce() { emit changed(settings_); }

    // The scan-list editor's and the alarm editor's keys ([SCAN] rooms, [AUTO] alarms): set in the
    // document and in the settings in force (announced to nobody: the editors apply them), the
    // whole file rewritten. Throw ConfigError when the file cannot be written; the document keeps
    // the value, so the next successful write stores it.
    void storeScanList(const QStringList& rooms);
    void storeWatchedCallsigns(const QStringList& callsigns);
    // The Monitor's country filter ([MONITOR] countries), written the same way at every choice.
    void storeMonitorCountries(const QStringList& countries);

    // The message printed before exiting on a file that cannot be read.
    QString invalidFileMessage(const QString& description) const { return file_.invalidFileMessage(description); }
    const QString& path() const { return file_.path(); }

signals:
    void changed(const quokka::Settings& settings);
    // After a save: the store has the credentials, and config.ini no longer holds them.
    void credentialsStored();
    // After a save: the store could not take them (its error). They stay in force for this run;
    // what config.ini held of them from before the store stays there, nothing new is written.
    void credentialsNotStored(const QString& error);

private:
    using Credentials = std::vector<std::pair<QString, QString>>; // key, value
    void storeCredentials(const Settings& draft);
    void storeQueuedCredentials();
    void storeNextCredential(std::shared_ptr<Credentials> remaining, QStringList stored);
    void credentialsDone(const QStringList& stored, const std::optional<QString>& error);

    ConfigFile file_;
    SecretStore& secrets_;
    bool storingCredentials_ = false;
    std::optional<Credentials> queuedCredentials_; // a later save's, waiting for the one being stored
    DeviceLists devices_;
    Settings settings_;
};

} // namespace quokka
