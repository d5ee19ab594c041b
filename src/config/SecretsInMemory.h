// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/SecretStore.h"

#include <QMap>

namespace quokka {

// Credentials already known in this run, answered without asking the desktop's store: reading a
// saved file back must not wait on the store for what was just entered.
class SecretsInMemory : public SecretStore {
public:
    QMap<QString, QString> entries;

    Lookup read(const QString& key) override
    {
        if (!entries.contains(key))
            return {};
        return {entries.value(key), std::nullopt};
    }
    std::optional<QString> write(const QString& key, const QString& value) override
    {
        entries.insert(key, value);
        return std::nullopt;
    }
    std::optional<QString> remove(const QString& key) override
    {
        entries.remove(key);
        return std::nullopt;
    }
};

} // namespace quokka
