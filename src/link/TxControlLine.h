// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/SerialLine.h"

#include <QString>
#include <memory>

namespace quokka {

// The serial line that keys a local radio while the network is heard (the `txCtrl` setting):
// "Serial RTS" drives RTS, "Serial DTR" drives DTR, anything else ("Manual") drives nothing.
class TxControlLine {
public:
    TxControlLine() = default;
    TxControlLine(std::shared_ptr<SerialLine> port, QString txCtrl);

    // The line steps apply only to a serial mode on a port that is open.
    bool usable() const;
    void set(bool high) const;

private:
    std::shared_ptr<SerialLine> port_;
    QString txCtrl_;
};

} // namespace quokka
