// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

namespace quokka {

class ConfigFile;
class IniDocument;
class SecretStore;
struct DeviceLists;
struct Settings;

// readSettings: the key table with its defaults, applied to the settings in force.
class SettingsReader {
public:
    struct ReadResult {
        // Set when the credential store could not be asked; the secrets then come from the file
        // where it still holds them, else they keep the values `inOut` held.
        std::optional<QString> secretStoreError;
    };

    // Reads config.ini into the settings document and sets every value and the derived values.
    // Updates `inOut` in place: an empty `message`, `rooms` or `alarms` keeps what it held.
    // Throws ConfigError (file, syntax, duplicates, a `dmrID` that is not a whole number);
    // `inOut` is then left as it was.
    static ReadResult readSettings(ConfigFile& file, Settings& inOut, const DeviceLists& devices,
                                 SecretStore& secrets);

    // The same from a document already in memory.
    static ReadResult apply(const IniDocument& document, Settings& inOut, const DeviceLists& devices,
                            SecretStore& secrets);

    // `apply` in its two steps: every value but the credentials (throws ConfigError, `inOut` then
    // left as it was), and the credentials, which wait on the store.
    static void applyValues(const IniDocument& document, Settings& inOut, const DeviceLists& devices);
    static ReadResult applySecrets(const IniDocument& document, Settings& inOut, SecretStore& secrets);
};

} // namespace quokka
