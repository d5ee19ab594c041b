// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/lang/Texts.h"
#include "link/ReceiveEvents.h"

namespace quokka {

// Fills jitter, loss and delay into the LINK_QUALITY text in that order: 12.4, 0.53 and 80 become
// 12, 0.5 and 80.
QString linkQualityText(const Texts& texts, const LinkQuality& q)
{
    return texts("LINK_QUALITY")
        .arg(q.jitterMs, 0, 'f', 0)
        .arg(q.lossPercent, 0, 'f', 1)
        .arg(q.delayMs, 0, 'f', 0);
}

} // namespace quokka
