// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace quokka {

class ConfigFile;
class SecretStore;
struct Settings;

// saveSettings's writing part: the values of the settings pages into the settings document, the
// credentials into the credential store, and config.ini rewritten.
class SettingsWriter {
public:
    struct SaveResult {
        // The store's error text when the credentials could not be stored. The other settings
        // are saved all the same, and the credentials never go to config.ini.
        std::optional<QString> secretStoreError;
        bool secretsStored() const { return !secretStoreError.has_value(); }
    };

    // Adds the missing sections (DEFAULTS, RXCTRL, TXCTRL, AUTO, IDENTIF, SCAN, APRS), sets every
    // key from `values` in the file's key order and rewrites the file. The credentials are not
    // written; those a file from before the store still holds stay until the store has them
    // (`forgetStoredCredentials`). `wine`, `alarms` and `rooms` are left alone. Throws ConfigError
    // when the file cannot be written; the file and the document are then unchanged.
    static void write(ConfigFile& file, const Settings& values);

    struct StoredCredentials {
        QStringList keys;                       // the ones the store took
        std::optional<QString> secretStoreError; // why the rest were not stored
    };
    // `code`, `passeQSL`, `passQRZ` and `apikey_QRZ` into the store. Once the store has failed it is
    // not asked again, so an absent store costs one wait, not four. Touches nothing but the store:
    // runs on the store's thread.
    static StoredCredentials storeCredentials(const Settings& values, SecretStore& secrets);
    // The credentials the store now has, out of the file (clear text must not stay there). Throws
    // ConfigError when the file cannot be written.
    static void forgetStoredCredentials(ConfigFile& file, const QStringList& keys);

    // All three in a row, waiting on the store.
    //
    // Re-read into the saved values afterwards (`inForce = values;` then
    // SettingsReader::readSettings on `inForce`): when the store could not be reached, that keeps
    // the credentials just entered for the rest of the run.
    static SaveResult save(ConfigFile& file, const Settings& values, SecretStore& secrets);

    // Whether the save changes something that only takes effect at the next start: the
    // location, the language or APRS on/off.
    static bool restartNeeded(const Settings& before, const Settings& after);
};

} // namespace quokka
