// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/AppPaths.h"

#include "base/BuildInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace quokka {
namespace {

bool isWritableDir(const QString& dir)
{
    const QFileInfo info(dir);
    return info.isDir() && info.isWritable();
}

QString chooseResourceDir(const QString& programDir)
{
    // Beside the program (a build or a copied folder), then share/quokka of the prefix the program
    // was installed to (wherever that prefix was moved), then the configured install location.
    const QString relocated = QDir(programDir).filePath(QStringLiteral("../share/quokka"));
    for (const QString& candidate : {programDir, QDir::cleanPath(relocated), installedDataDirectory()}) {
        if (QFileInfo(QDir(candidate).filePath(QStringLiteral("DATA"))).isDir())
            return candidate;
    }
    return programDir;
}

} // namespace

AppPaths::AppPaths(const QString& programDir, const QString& homeOverride)
    : resourceDir_(chooseResourceDir(programDir))
{
    if (!homeOverride.isEmpty())
        home_ = QDir(homeOverride).absolutePath();
    else if (isWritableDir(programDir))
        home_ = QDir(programDir).absolutePath();
    else
        home_ = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString AppPaths::configFile() const
{
    return QDir(home_).filePath(QStringLiteral("config.ini"));
}

QString AppPaths::databaseDir() const
{
    return QDir(home_).filePath(QStringLiteral("DATABASE"));
}

QString AppPaths::imagesDir() const
{
    return QDir(home_).filePath(QStringLiteral("IMAGES"));
}

QString AppPaths::resourcePath(const QString& relative) const
{
    return QDir(resourceDir_).filePath(relative);
}

bool AppPaths::ensureHome() const
{
    return QDir().mkpath(home_);
}

} // namespace quokka
