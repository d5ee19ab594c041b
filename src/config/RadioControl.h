// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLatin1String>
#include <QString>

namespace quokka {

// The `txCtrl` modes that key the local radio through Hamlib, as config.ini holds them: CAT (the
// rig's own PTT command, or a running rigctld as model 2) and a CM108 sound interface's GPIO.
inline constexpr QLatin1String kHamlibCat{"Hamlib CAT"};
inline constexpr QLatin1String kHamlibCm108{"Hamlib CM108"};

inline bool isHamlibControl(const QString& txCtrl)
{
    return txCtrl == kHamlibCat || txCtrl == kHamlibCm108;
}

} // namespace quokka
