// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

namespace quokka {

// A member of a feed record read as text, as the feeds' readers take every member: a number gives
// its decimal text. Nothing when the member is missing, null, an array or an object.
std::optional<QString> jsonTextMember(const QJsonObject& record, const char* name);

} // namespace quokka
