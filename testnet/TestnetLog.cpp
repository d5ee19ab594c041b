// SPDX-License-Identifier: GPL-3.0-or-later
#include "testnet/TestnetLog.h"

namespace quokka::testnet {

Q_LOGGING_CATEGORY(lcTestnet, "quokka.testnet", QtWarningMsg)

} // namespace quokka::testnet
