// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quokka {

// Where the client keeps its files. The home (config.ini, DATABASE/, IMAGES/) is the program's own
// directory, so that a copied folder is a portable install; `--home DIR` overrides it, and an
// unwritable program directory (an install under /usr) falls back to the per-user data directory.
// Read-only resources (DATA/, FLAG/) are found beside the program or in the installed share directory.
class AppPaths {
public:
    // `homeOverride` is the --home option (empty when not given).
    AppPaths(const QString& programDir, const QString& homeOverride);

    const QString& home() const { return home_; }
    QString configFile() const;
    QString databaseDir() const;
    QString imagesDir() const;

    const QString& resourceDir() const { return resourceDir_; }
    // resourcePath: "DATA/icon.ico" -> the file in the resource directory.
    QString resourcePath(const QString& relative) const;

    // Creates the home directory when it is missing; false when it cannot be created.
    bool ensureHome() const;

private:
    QString home_;
    QString resourceDir_;
};

} // namespace quokka
