// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/RefusalReason.h"

#include "config/lang/Texts.h"

namespace quokka {

// Maps a refusal reason to a text key and builds the operator's message around it.
const char* RefusalReason::textKey(int reason)
{
    switch (reason) {
    case 1:
        return "REFU_STR_INCORRECT";
    case 2:
        return "REFU_STR_USERCODE";
    case 3:
        return "REFU_STR_UPGRADE";
    default:
        return "REFU_STR_UNKNOW";
    }
}

QString RefusalReason::message(const Texts& texts, int reason)
{
    // REFU_TEXT and the reason's text are joined directly, so any space between them comes from
    // the texts.
    return texts.get("BANEADO_TXT") + QLatin1Char('\n') + texts.get("REFU_TEXT") + texts.get(textKey(reason));
}

} // namespace quokka
