// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/SerialLine.h"
#include "base/SerialPorts.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace quokka {

class Texts;
struct Settings;

// How the client finds and opens serial ports; tests put scripted lines in their place.
struct SerialAccess {
    std::function<QStringList()> discover = &availableSerialPorts;
    std::function<std::unique_ptr<SerialLine>(const QString& name, QString* error)> open = &openSerialLine;
};

// The RX-control port (push-to-talk lines in) and the TX-control port (radio keying line out),
// opened at start-up and again when a Save names other ports. When both settings name the same
// port, one open port serves both. Each open port lives on a thread of its own (SerialPortThread),
// so the lines may be used from any thread.
class SerialControlPorts {
public:
    using Opener = std::function<std::unique_ptr<SerialLine>(const QString& name, QString* error)>;

    explicit SerialControlPorts(Opener opener = &openSerialLine);

    // Opens the configured ports that discovery found. Returns the error texts to show, in order
    // (a missing port names itself; a port that fails to open gives the system's text).
    QStringList open(const Settings& settings, const QStringList& serialPortNames, const Texts& texts);

    // The same after a Save: ports named as before stay open as they are (no second error box for
    // a port that is still missing); when a name changed, both are closed and opened anew. Whoever
    // else holds a line (the keying line's user) must have let go of it first, or the port would
    // still be busy. The keying line is released in the mode now set either way.
    QStringList apply(const Settings& settings, const QStringList& serialPortNames, const Texts& texts);

    std::shared_ptr<SerialLine> rx() const { return rx_; }
    std::shared_ptr<SerialLine> tx() const { return tx_; }

private:
    std::shared_ptr<SerialLine> openOne(const QString& name, const QStringList& serialPortNames,
                                        const Texts& texts, QStringList& errors);

    static void releaseKeyingLine(SerialLine& line, const QString& txCtrl);

    Opener opener_;
    QString rxName_;
    QString txName_;
    std::shared_ptr<SerialLine> rx_;
    std::shared_ptr<SerialLine> tx_;
};

} // namespace quokka
