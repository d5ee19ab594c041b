// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/TxControlLine.h"

namespace quokka {

// Sets RTS or DTR high or low by the mode text; a default-constructed line has neither port nor
// mode, so usable is false and set does nothing.
TxControlLine::TxControlLine(std::shared_ptr<SerialLine> port, QString txCtrl)
    : port_(std::move(port)), txCtrl_(std::move(txCtrl))
{
}

bool TxControlLine::usable() const
{
    return txCtrl_.startsWith(QLatin1String("Serial")) && port_ && port_->isOpen();
}

void TxControlLine::set(bool high) const
{
    if (!usable())
        return;
    if (txCtrl_ == QLatin1String("Serial RTS"))
        port_->setRts(high);
    else if (txCtrl_ == QLatin1String("Serial DTR"))
        port_->setDtr(high);
}

} // namespace quokka
