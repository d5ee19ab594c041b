// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/SecretStore.h"

#include <chrono>

namespace QKeychain {
class Job;
}

namespace quokka {

// The desktop's credential store through QtKeychain (Secret Service on Linux, Credential Manager
// on Windows), one entry per key under one service name. Never falls back to a plain-text file.
// `read`, `write` and `remove` wait for their job in a local event loop (user input excluded): only
// where nothing else may happen meanwhile (the start-up read, before the window shows). It needs a
// QCoreApplication and must be used on its thread.
class KeychainSecretStore : public SecretStore {
public:
    static constexpr char kServiceName[] = "Quokka client";

    explicit KeychainSecretStore(QString service = QString::fromLatin1(kServiceName),
                                 std::chrono::milliseconds timeout = std::chrono::seconds(10));

    Lookup read(const QString& key) override;
    std::optional<QString> write(const QString& key, const QString& value) override;
    std::optional<QString> remove(const QString& key) override;
    // The job's answer, or the time-out, without a local event loop: the window goes on meanwhile.
    void writeLater(const QString& key, const QString& value, QObject* context, WriteDone done) override;

private:
    struct Outcome;
    Outcome run(QKeychain::Job& job) const;

    QString service_;
    std::chrono::milliseconds timeout_;
};

} // namespace quokka
