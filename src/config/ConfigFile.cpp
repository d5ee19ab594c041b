// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/ConfigFile.h"

#include "config/ConfigError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace quokka {
namespace {

// Moves the settings between the file on disk and the document in memory. read() passes the bytes
// through decodeUtf8() and the parser before it merges them, while setValue() and removeKey()
// change the document alone until write() is called. write() and writeDocument() share
// writeFile(), and failures on the way are thrown as ConfigError.
QString decodeUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (!decoder.hasError())
        return text;
    // Name the first line that does not decode, so the operator can find it.
    const QList<QByteArray> lines = bytes.split('\n');
    // A '\n' byte never occurs inside a multi-byte UTF-8 character, so the split cuts none in two.
    // A fresh decoder per line keeps an earlier error from being counted again.
    for (int i = 0; i < lines.size(); ++i) {
        QStringDecoder lineDecoder(QStringDecoder::Utf8);
        const QString decoded = lineDecoder.decode(lines.at(i)); // decoding happens on conversion
        Q_UNUSED(decoded);
        if (lineDecoder.hasError())
            throw ConfigError(QStringLiteral("Line %1: the text is not valid UTF-8").arg(i + 1));
    }
    throw ConfigError(QStringLiteral("The text is not valid UTF-8"));
}

} // namespace

ConfigFile::ConfigFile(QString path)
    : path_(std::move(path))
{
}

void ConfigFile::ensureExists() const
{
    const QFileInfo info(path_);
    if (info.exists())
        return;
    if (!QDir().mkpath(info.absolutePath()))
        throw ConfigError(QStringLiteral("Cannot create the directory '%1'").arg(info.absolutePath()));
    QFile file(path_);
    // NewOnly makes the open fail if the file has appeared since the test above, so its contents
    // cannot be truncated.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw ConfigError(QStringLiteral("Cannot create '%1': %2").arg(path_, file.errorString()));
}

void ConfigFile::read()
{
    QFile file(path_);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw ConfigError(QStringLiteral("Cannot open '%1': %2").arg(path_, file.errorString()));
    const QByteArray bytes = file.readAll();
    // readAll() returns whatever it got before a failure, so without this test a partial file
    // would be parsed as a whole one.
    if (file.error() != QFileDevice::NoError)
        throw ConfigError(QStringLiteral("Cannot read '%1': %2").arg(path_, file.errorString()));
    // Decoding and parsing finish before merge() starts, so a throw leaves document_ untouched.
    // Keys the file lacks keep their present values.
    document_.merge(IniDocument::parse(decodeUtf8(bytes)));
}

void ConfigFile::setValue(const QString& section, const QString& key, const QString& value)
{
    document_.setValue(section, key, value);
}

bool ConfigFile::removeKey(const QString& section, const QString& key)
{
    return document_.removeKey(section, key);
}

void ConfigFile::write() const
{
    writeFile(path_, document_);
}

void ConfigFile::writeDocument(IniDocument document)
{
    // Written first: if this throws, document_ still holds the old settings.
    writeFile(path_, document);
    document_ = std::move(document);
}

void ConfigFile::writeFile(const QString& path, const IniDocument& document)
{
    QSaveFile file(path);
    // Unbuffered: a buffered file is written out only inside commit(), which does not notice that
    // writing failed (a full disk) and would put an empty file in the old one's place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw ConfigError(QStringLiteral("Cannot write '%1': %2").arg(path, file.errorString()));
    const QByteArray bytes = document.toText().toUtf8();
    // A short write skips commit(), and QSaveFile then discards the temporary file and leaves the
    // old one in place.
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw ConfigError(QStringLiteral("Cannot write '%1': %2").arg(path, file.errorString()));
}

QString ConfigFile::invalidFileMessage(const QString& path, const QString& description)
{
    return QStringLiteral("Configuration file '%1' is not a valid configuration file! Exiting...").arg(path)
        + description;
}

} // namespace quokka
