// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace quokka {

// Where the credentials (access code, service passwords, API key) live instead of config.ini.
// `read`, `write` and `remove` return when the store has answered or has been given up on;
// `writeLater` never waits.
class SecretStore {
public:
    struct Lookup {
        std::optional<QString> value; // the stored text; none when the store has no entry
        std::optional<QString> error; // the store could not be asked (its own error text)
    };
    // The store's error text, or nothing when it worked.
    using WriteDone = std::function<void(const std::optional<QString>& error)>;

    virtual ~SecretStore() = default;

    // A missing entry is no error: value and error are both empty then.
    virtual Lookup read(const QString& key) = 0;
    // Each returns the store's error text, or nothing when it worked.
    virtual std::optional<QString> write(const QString& key, const QString& value) = 0;
    // Removing an entry that does not exist works.
    virtual std::optional<QString> remove(const QString& key) = 0;

    // Stores without holding the caller: `done` runs later on `context`'s thread, never inside
    // this call, and not at all once `context` is gone. A store that answers at once may keep
    // this default, which writes now and reports later.
    virtual void writeLater(const QString& key, const QString& value, QObject* context, WriteDone done)
    {
        const std::optional<QString> error = write(key, value);
        QMetaObject::invokeMethod(context, [done = std::move(done), error] { done(error); }, Qt::QueuedConnection);
    }
};

} // namespace quokka
