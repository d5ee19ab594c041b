// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <optional>

namespace quokka {

// The device number of an "N:name" entry (how config.ini and the choosers name a sound device):
// the whole number before the first ':'; none when the entry is empty or does not start with a
// number (the system's default device is used then).
std::optional<int> deviceNumber(const QString& entry);

// The sound devices offered, as "N:name" entries: taken once at start-up for the settings'
// defaults (the first entry of each) and the device choosers.
struct DeviceLists {
    QStringList inputs;
    QStringList outputs;
};

} // namespace quokka
