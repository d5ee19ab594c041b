// SPDX-License-Identifier: GPL-3.0-or-later
#include "testnet/TestCertificates.h"

#include <QDir>
#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <vector>

// Makes a CA and a server certificate with a shell script and loads them into a TLS configuration.
// create prepares the directory, has runRecipe run the built-in script there with the addresses as
// arguments, and then records the paths of the results. serverConfiguration reads the files again
// at each call, so they must still exist by then. Failures are thrown as std::runtime_error.
// environ is declared by hand because POSIX leaves that to the program.
extern char** environ;

namespace quokka::testnet {

namespace {
QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()).toStdString());
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()).toStdString());
}

// Runs the built-in recipe with sh. posix_spawn rather than QProcess: its child only execs, so
// a ThreadSanitizer run of a test program is not thrown off by a fork in a threaded process.
void runRecipe(const QString& dir, const QList<QHostAddress>& addresses)
{
    const QString script = dir + QStringLiteral("/mkcerts.sh");
    const QString log = dir + QStringLiteral("/mkcerts.log");
    // Copied out of the Qt resources, since sh cannot open a path that begins with ":/".
    writeFile(script, readAll(QStringLiteral(":/testnet/mkcerts.sh")));

    std::vector<QByteArray> arguments{"sh", QFile::encodeName(script), QFile::encodeName(dir)};
    for (const auto& address : addresses)
        arguments.push_back(address.toString().toLatin1());
    // argv only points into the byte arrays, so arguments must stay alive and unchanged until the
    // spawn.
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    // The null pointer marks the end of the argument list.
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With /dev/null as input, a read gets end of file instead of waiting for a terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const QByteArray logName = QFile::encodeName(log);
    posix_spawn_file_actions_addopen(&actions, 1, logName.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // File actions run in the order added: stderr can join the log only after stdout has been
    // opened on it.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "sh", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number rather than setting errno.
    if (spawned != 0)
        throw std::runtime_error(std::string("cannot run sh: ") + std::strerror(spawned));
    int status = 0;
    // A signal may interrupt the wait, which is then taken up again; otherwise status would be
    // read before the child had ended.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // The script is removed whether or not it worked; the log is needed for the message below and
    // is removed only after success.
    QFile::remove(script);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        const QString output = QString::fromLocal8Bit(readAll(log));
        throw std::runtime_error(QStringLiteral("making test certificates failed: %1").arg(output).toStdString());
    }
    QFile::remove(log);
}
} // namespace

TestCertificates TestCertificates::create(const QString& dir, const QList<QHostAddress>& addresses)
{
    if (!QDir().mkpath(dir))
        throw std::runtime_error(QStringLiteral("cannot create %1").arg(dir).toStdString());
    // Absolute, so that the recorded paths still hold if the working directory changes later.
    const QString absolute = QDir(dir).absolutePath();

    runRecipe(absolute, addresses);

    TestCertificates certificates;
    certificates.caFile_ = absolute + QStringLiteral("/ca.pem");
    certificates.certificateFile_ = absolute + QStringLiteral("/server.pem");
    certificates.keyFile_ = absolute + QStringLiteral("/server.key");
    return certificates;
}

QSslConfiguration TestCertificates::serverConfiguration() const
{
    const QSslCertificate certificate(readAll(certificateFile_), QSsl::Pem);
    // The algorithm has to match the file: a key of another kind comes out null and is reported
    // below.
    const QSslKey key(readAll(keyFile_), QSsl::Ec, QSsl::Pem);
    if (certificate.isNull() || key.isNull())
        throw std::runtime_error("unreadable test certificate or key");
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(certificate);
    tls.setPrivateKey(key);
    // Clients are not asked for a certificate of their own.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    return tls;
}

} // namespace quokka::testnet
