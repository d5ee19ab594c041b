// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>
#include <memory>
#include <optional>

class QTcpSocket;

namespace quokka::test {

// Hamlib's rig daemon with its dummy rig, on a loopback port of its own: the radio a test keys
// through Hamlib's network rig (model 2), and asks about as any rigctld client does.
class Rigctld {
public:
    // Whether rigctld is installed (the tests that need it skip, saying so, when it is not).
    static bool installed();
    // A loopback port nothing listens on now.
    static quint16 freePort();

    // Starts rigctld on `port` (a free one when 0) and waits until it answers.
    explicit Rigctld(quint16 port = 0);
    ~Rigctld();
    Rigctld(const Rigctld&) = delete;
    Rigctld& operator=(const Rigctld&) = delete;

    bool answering() const { return answering_; }
    quint16 port() const { return port_; }
    QString address() const; // host:port, as `rig_port` holds it
    void stop();

    // The rig's PTT as rigctld reports it (`t`); none when it does not answer.
    std::optional<bool> ptt() const;
    // Keys or releases the rig behind the client's back (`T 1`, `T 0`).
    bool setPtt(bool on) const;

private:
    std::optional<QByteArray> ask(const QByteArray& command) const;

    quint16 port_ = 0;
    QProcess process_;
    // One connection for all the test's questions: rigctld 4.5 at times resets a client that
    // connects as another one leaves.
    std::unique_ptr<QTcpSocket> socket_;
    bool answering_ = false;
};

} // namespace quokka::test
