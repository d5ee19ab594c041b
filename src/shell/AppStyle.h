// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QApplication;

namespace quokka {

inline constexpr const char* kBackgroundColor = "#17202A";
inline constexpr const char* kTextColor = "white";

// setStyles: the look of the whole window, applied once at start-up.
void setStyles(QApplication& app);

} // namespace quokka
