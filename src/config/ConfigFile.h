// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/IniDocument.h"

#include <QString>

namespace quokka {

// config.ini and the one settings document that lives for the whole run. Every writer (Save,
// the scan list, the alarm list) sets its keys here and then rewrites the whole file, so that
// none of them loses the keys of another. GUI thread only.
class ConfigFile {
public:
    explicit ConfigFile(QString path);
    ConfigFile(const ConfigFile&) = delete;
    ConfigFile& operator=(const ConfigFile&) = delete;

    const QString& path() const { return path_; }
    const IniDocument& document() const { return document_; }

    // Creates an empty file (and its directory) when there is none. Throws ConfigError.
    void ensureExists() const;

    // Parses the file (UTF-8) and merges it into the document. A missing file reads as empty.
    // Throws ConfigError describing the failure; the document is then left as it was.
    void read();

    void addSection(const QString& section) { document_.addSection(section); }
    void setValue(const QString& section, const QString& key, const QString& value);
    bool removeKey(const QString& section, const QString& key);

    // Rewrites the file from the document through a temporary file in the same directory that
    // replaces it in one step, so a crash never leaves a half-written file. Throws ConfigError.
    void write() const;

    // Rewrites the file from `document` and, once it is on disk, makes it the settings document.
    // Throws ConfigError when writing fails; the file and the document are then unchanged.
    void writeDocument(IniDocument document);

    // The message printed before exiting on a file that cannot be read.
    static QString invalidFileMessage(const QString& path, const QString& description);
    QString invalidFileMessage(const QString& description) const { return invalidFileMessage(path_, description); }

private:
    static void writeFile(const QString& path, const IniDocument& document);

    QString path_;
    IniDocument document_;
};

} // namespace quokka
