// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/JsonText.h"

#include <QJsonValue>
#include <QVariant>

namespace quokka {

// Turns scalars into text through QVariant, so true gives "true"; a string, even an empty one,
// comes back as it stands.
std::optional<QString> jsonTextMember(const QJsonObject& record, const char* name)
{
    const QJsonValue value = record.value(QLatin1String(name));
    if (value.isUndefined() || value.isNull() || value.isArray() || value.isObject())
        return std::nullopt;
    return value.isString() ? value.toString() : value.toVariant().toString();
}

} // namespace quokka
