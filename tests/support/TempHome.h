// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace quokka::test {

// A fresh home directory for one client (config.ini, DATABASE/, IMAGES/), removed afterwards.
class TempHome {
public:
    TempHome();

    QString path() const { return dir_.path(); }
    QString file(const QString& relative) const { return dir_.filePath(relative); }
    QString configPath() const { return file(QStringLiteral("config.ini")); }

    void writeConfig(const QByteArray& text) const;
    QByteArray readConfig() const;

private:
    QTemporaryDir dir_;
};

} // namespace quokka::test
