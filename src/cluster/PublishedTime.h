// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quokka {

// The spot window's "Published" text: a feed's `created_at` (UTC, "2024-05-01T18:30:00.123Z",
// fraction of one to six digits or none, letters Z ignored) as "01/05/2024 18:30", the UTC time as sent.
// Anything else is shown as it came, so an odd value is still readable.
QString publishedText(const QString& createdAt);

} // namespace quokka
