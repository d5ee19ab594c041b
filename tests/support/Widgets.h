// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <stdexcept>

namespace quokka::test {

// A widget inside `parent` found by its object name, as an operator finds it by sight; a missing
// one fails the test (GoogleTest reports the exception).
template <class W>
W* named(const QObject& parent, const char* objectName)
{
    W* found = parent.findChild<W*>(QString::fromLatin1(objectName));
    if (!found)
        throw std::logic_error(std::string("no widget named ") + objectName);
    return found;
}

} // namespace quokka::test
