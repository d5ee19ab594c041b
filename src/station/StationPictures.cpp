// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/StationPictures.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace quokka {

// Keeps station pictures as PNG files in one folder, named after the callsign. Reading and writing
// both get the name from fileNameFor(), which gives an empty name for a callsign that is not
// plain, and both stop there before touching the disk. scaledForPanel() stands apart: it turns
// downloaded bytes into a picture of the panel's size, and store() writes whatever size it is
// given.
StationPictures::StationPictures(QString imagesDir) : dir_(std::move(imagesDir))
{
}

bool StationPictures::isPlainCallsign(const QString& callsign)
{
    if (callsign.isEmpty())
        return false;
    for (const QChar c : callsign) {
        const char16_t u = c.unicode();
        // Spelled out as ASCII ranges because QChar's own letter and digit tests also accept
        // characters such as 'É' or Arabic digits.
        const bool plain = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') ||
                           u == u'/' || u == u'-';
        if (!plain)
            return false;
    }
    return true;
}

QString StationPictures::fileNameFor(const QString& callsign)
{
    if (!isPlainCallsign(callsign))
        return {};
    // Upper case makes "g4abc" and "G4ABC" share one file, also where file names are
    // case-sensitive.
    QString name = callsign.toUpper();
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return name + QStringLiteral(".png");
}

QImage StationPictures::getCallsignImages(const QString& callsign) const
{
    const QString name = fileNameFor(callsign);
    if (name.isEmpty())
        return {};
    const QString path = QDir(dir_).filePath(name);
    if (!QFileInfo(path).isFile())
        return {};
    return QImage(path);
}

bool StationPictures::store(const QString& callsign, const QImage& picture) const
{
    const QString name = fileNameFor(callsign);
    if (name.isEmpty() || picture.isNull())
        return false;
    // mkpath() also succeeds when the folder already exists, so this fails only if it cannot be
    // made.
    if (!QDir().mkpath(dir_))
        return false;
    QSaveFile file(QDir(dir_).filePath(name));
    // Unbuffered: a buffered file is written out only inside commit(), which does not notice that
    // writing failed (a full disk) and would leave a cut-off picture in the cache.
    const bool stored = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && picture.save(&file, "PNG") && file.commit();
    if (!stored)
        qWarning("Cannot keep the picture in %s: %s", qPrintable(file.fileName()), qPrintable(file.errorString()));
    return stored;
}

QImage StationPictures::scaledForPanel(const QByteArray& bytes)
{
    QImage decoded;
    if (!decoded.loadFromData(bytes) || decoded.isNull())
        return {};
    // The proportions are not kept: a 400 x 200 picture is squeezed to a quarter of its width and
    // half its height.
    return decoded.scaled(kSide, kSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace quokka
