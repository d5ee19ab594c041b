// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/KeychainSecretStore.h"

#include "config/SecretServiceLocks.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <memory>
#include <qt6keychain/keychain.h>

namespace quokka {

struct KeychainSecretStore::Outcome {
    bool answered = false;
    QKeychain::Error error = QKeychain::NoError;
    QString errorText;
    QString text;

    QString describe(std::chrono::milliseconds timeout) const
    {
        if (!answered)
            return QStringLiteral("The credential store did not answer within %1 s")
                .arg(std::chrono::duration_cast<std::chrono::seconds>(timeout).count());
        if (!errorText.isEmpty())
            return errorText;
        return QStringLiteral("Credential store error %1").arg(int(error));
    }
};

namespace {

const QString& noApplicationError()
{
    static const QString text = QStringLiteral("The credential store needs a running application");
    return text;
}

// Jobs belong to the application object and delete themselves once finished. A job that does not
// answer in time is left to finish on its own: deleting a job with a request in flight would let
// the store's late callback reach a deleted object.
template<typename JobType>
JobType* makeJob(const QString& service, const QString& key)
{
    auto* job = new JobType(service, QCoreApplication::instance());
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

} // namespace

KeychainSecretStore::KeychainSecretStore(QString service, std::chrono::milliseconds timeout)
    : service_(std::move(service))
    , timeout_(timeout)
{
}

KeychainSecretStore::Outcome KeychainSecretStore::run(QKeychain::Job& job) const
{
    Outcome outcome;
    QEventLoop loop;
    // The connection dies with `loop`, so a late answer after a time-out touches nothing here.
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&outcome, &loop](QKeychain::Job* done) {
        outcome.answered = true;
        outcome.error = done->error();
        outcome.errorText = done->errorString();
        if (auto* reader = qobject_cast<QKeychain::ReadPasswordJob*>(done))
            outcome.text = reader->textData();
        loop.quit();
    });
    QTimer::singleShot(timeout_, &loop, &QEventLoop::quit);
    job.start();
    if (!outcome.answered)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return outcome;
}

SecretStore::Lookup KeychainSecretStore::read(const QString& key)
{
    if (!QCoreApplication::instance())
        return {std::nullopt, noApplicationError()};
    const Outcome outcome = run(*makeJob<QKeychain::ReadPasswordJob>(service_, key));
    if (outcome.answered && outcome.error == QKeychain::NoError)
        return {outcome.text, std::nullopt};
    if (outcome.answered && outcome.error == QKeychain::EntryNotFound) {
        // A locked store whose unlock prompt was dismissed (or could not be shown) answers the
        // same; the login must not go on with another code as if the store had none.
        if (SecretServiceLocks::entryLocked(service_, key, timeout_))
            return {std::nullopt, QStringLiteral("The credential store is locked")};
        return {};
    }
    return {std::nullopt, outcome.describe(timeout_)};
}

std::optional<QString> KeychainSecretStore::write(const QString& key, const QString& value)
{
    if (!QCoreApplication::instance())
        return noApplicationError();
    auto* job = makeJob<QKeychain::WritePasswordJob>(service_, key);
    job->setTextData(value);
    const Outcome outcome = run(*job);
    if (outcome.answered && outcome.error == QKeychain::NoError)
        return std::nullopt;
    return outcome.describe(timeout_);
}

void KeychainSecretStore::writeLater(const QString& key, const QString& value, QObject* context, WriteDone done)
{
    if (!QCoreApplication::instance()) {
        done(noApplicationError());
        return;
    }
    auto* job = makeJob<QKeychain::WritePasswordJob>(service_, key);
    job->setTextData(value);
    // Whichever comes first answers: the job or the time-out. The time-out's timer and the
    // connection both belong to `context`, so nothing runs once it is gone.
    auto answered = std::make_shared<bool>(false);
    auto answer = [answered, done = std::move(done)](const std::optional<QString>& error) {
        if (*answered)
            return;
        *answered = true;
        done(error);
    };
    const std::chrono::milliseconds timeout = timeout_;
    QObject::connect(job, &QKeychain::Job::finished, context, [answer, timeout](QKeychain::Job* finished) {
        Outcome outcome;
        outcome.answered = true;
        outcome.error = finished->error();
        outcome.errorText = finished->errorString();
        answer(outcome.error == QKeychain::NoError ? std::nullopt : std::optional<QString>(outcome.describe(timeout)));
    });
    QTimer::singleShot(timeout_, context, [answer, timeout] { answer(Outcome{}.describe(timeout)); });
    job->start();
}

std::optional<QString> KeychainSecretStore::remove(const QString& key)
{
    if (!QCoreApplication::instance())
        return noApplicationError();
    const Outcome outcome = run(*makeJob<QKeychain::DeletePasswordJob>(service_, key));
    if (outcome.answered && (outcome.error == QKeychain::NoError || outcome.error == QKeychain::EntryNotFound))
        return std::nullopt;
    return outcome.describe(timeout_);
}

} // namespace quokka
