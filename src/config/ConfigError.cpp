// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/ConfigError.h"

namespace quokka {

// Carries a failure's text as UTF-8 inside std::runtime_error and turns it back into a QString.
ConfigError::ConfigError(const QString& description)
    : std::runtime_error(description.toStdString())
{
}

QString ConfigError::description() const
{
    return QString::fromUtf8(what());
}

} // namespace quokka
