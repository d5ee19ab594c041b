// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace quokka {

struct Settings;

// What a few developer callsigns see beyond everybody else. All empty by default: then nobody
// is privileged and no master is hidden.
struct DirectoryPrivileges {
    QStringList developerCallsigns; // see every master, the hidden one included
    QString hiddenMaster;     // display name of a master the other callsigns do not see
    QString devtestCallsign;  // always offered the extra room "DEVTEST"

    // The [DEVELOPER] values of the settings.
    static DirectoryPrivileges of(const Settings& settings);

    // Callsigns compare without case and surrounding blanks; an empty callsign is never privileged.
    bool seesEveryMaster(const QString& callsign) const;
    bool seesDevtestRoom(const QString& callsign) const;
};

} // namespace quokka
