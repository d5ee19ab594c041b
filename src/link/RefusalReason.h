// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quokka {

class Texts;

// The texts of a refused login. Reason 1 is an incorrect code, 2 a user code, 3 a
// version too old; any other value, or none (-1), an unknown reject.
class RefusalReason {
public:
    RefusalReason() = delete;

    static const char* textKey(int reason);
    // `BANEADO_TXT`, a line break, `REFU_TEXT` and the reason's text, for the "Error" box.
    static QString message(const Texts& texts, int reason);
};

} // namespace quokka
