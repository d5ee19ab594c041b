// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/SerialRadioKey.h"

namespace quokka {

// Puts the keyed state on RTS or DTR as the mode text says, and does nothing while the port is
// missing or closed.
SerialRadioKey::SerialRadioKey(std::shared_ptr<SerialLine> port, QString txCtrl)
    : port_(std::move(port)), txCtrl_(std::move(txCtrl))
{
}

bool SerialRadioKey::usable() const
{
    // A port that failed to open arrives as null.
    return txCtrl_.startsWith(QLatin1String("Serial")) && port_ && port_->isOpen();
}

void SerialRadioKey::key(bool on)
{
    if (!usable())
        return;
    if (txCtrl_ == QLatin1String("Serial RTS"))
        port_->setRts(on);
    else if (txCtrl_ == QLatin1String("Serial DTR"))
        port_->setDtr(on);
}

} // namespace quokka
