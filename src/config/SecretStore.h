// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

namespace quokka {

// Where the credentials (access code, service passwords, API key) live instead of config.ini.
// Synchronous: each call returns when the store has answered or has been given up on.
class SecretStore {
public:
    struct Lookup {
        std::optional<QString> value; // the stored text; none when the store has no entry
        std::optional<QString> error; // the store could not be asked (its own error text)
    };

    virtual ~SecretStore() = default;

    // A missing entry is no error: value and error are both empty then.
    virtual Lookup read(const QString& key) = 0;
    // Each returns the store's error text, or nothing when it worked.
    virtual std::optional<QString> write(const QString& key, const QString& value) = 0;
    // Removing an entry that does not exist works.
    virtual std::optional<QString> remove(const QString& key) = 0;
};

} // namespace quokka
