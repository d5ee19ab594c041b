// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

namespace quokka::testnet {

// Logins, room changes and transmissions; shown by quokka-testnet, quiet in tests.
Q_DECLARE_LOGGING_CATEGORY(lcTestnet)

} // namespace quokka::testnet
