// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TempHome.h"

#include <QFile>
#include <stdexcept>

namespace quokka::test {

// Gives a test a temporary directory as the client's home and reads and writes the config.ini in
// it; a failure to create the directory or write the file throws.
TempHome::TempHome()
{
    if (!dir_.isValid())
        throw std::runtime_error("cannot create a temporary home");
}

void TempHome::writeConfig(const QByteArray& text) const
{
    QFile file(configPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        throw std::runtime_error("cannot write config.ini");
}

QByteArray TempHome::readConfig() const
{
    QFile file(configPath());
    // A config.ini that cannot be opened reads as empty, without an exception.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace quokka::test
