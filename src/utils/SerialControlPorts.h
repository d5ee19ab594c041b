// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "utils/SerialLine.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace quokka {

class Texts;
struct Settings;

// The RX-control port (push-to-talk lines in) and the TX-control port (radio keying line out),
// opened once at start-up. When both settings name the same port, one open port serves both.
class SerialControlPorts {
public:
    using Opener = std::function<std::unique_ptr<SerialLine>(const QString& name, QString* error)>;

    explicit SerialControlPorts(Opener opener = &openSerialLine);

    // Opens the configured ports that discovery found. Returns the error texts to show, in order
    // (a missing port names itself; a port that fails to open gives the system's text).
    QStringList open(const Settings& settings, const QStringList& puertos_com, const Texts& texts);

    std::shared_ptr<SerialLine> rx() const { return rx_; }
    std::shared_ptr<SerialLine> tx() const { return tx_; }

private:
    std::shared_ptr<SerialLine> openOne(const QString& name, const QStringList& puertos_com,
                                        const Texts& texts, QStringList& errors);

    Opener opener_;
    std::shared_ptr<SerialLine> rx_;
    std::shared_ptr<SerialLine> tx_;
};

} // namespace quokka
