// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <functional>

namespace quokka {

// Serial ports that can be opened now, in the order the candidates were found. Every candidate is
// opened and closed at once, so a busy or missing port is left out.
QStringList availableSerialPorts();

// The start-up list `serialPortNames`: availableSerialPorts() sorted as text, or nothing when discovery is
// turned off by the `wine` setting ("1"). `discover` stands in for availableSerialPorts() in tests.
QStringList startupSerialPorts(bool noSerialDiscovery, const std::function<QStringList()>& discover = availableSerialPorts);

} // namespace quokka
