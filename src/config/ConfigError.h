// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <stdexcept>

namespace quokka {

// A configuration file that cannot be read, parsed, interpreted or written. what() is the
// failure's own description (UTF-8), ready to follow the start-up message.
class ConfigError : public std::runtime_error {
public:
    explicit ConfigError(const QString& description);

    QString description() const;
};

} // namespace quokka
