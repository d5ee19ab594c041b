// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QStringList>

namespace quokka {

// The RadioID answer to "/api/dmr/user/?callsign=…".
class DmrIdReply {
public:
    // The `id` of every element of `results`, as text, in reply order, when `count` is above 0;
    // otherwise (or for a body that is not such an object) none.
    static QStringList ids(const QByteArray& json);
};

} // namespace quokka
