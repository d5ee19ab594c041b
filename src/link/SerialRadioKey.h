// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/SerialLine.h"
#include "link/RadioKey.h"

#include <QString>
#include <memory>

namespace quokka {

// The radio keyed through a serial modem line (the `txCtrl` setting): "Serial RTS" drives RTS,
// "Serial DTR" drives DTR, anything else drives nothing. The port has a thread of its own
// (SerialPortThread); setting a line is a short request to it.
class SerialRadioKey final : public RadioKey {
public:
    SerialRadioKey(std::shared_ptr<SerialLine> port, QString txCtrl);

    // Only a serial mode on a port that is open.
    bool usable() const override;
    void key(bool on) override;

private:
    std::shared_ptr<SerialLine> port_;
    QString txCtrl_;
};

} // namespace quokka
