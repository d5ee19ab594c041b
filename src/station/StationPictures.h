// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace quokka {

// The picture cache IMAGES/<CALLSIGN>.png. The operator may put pictures there (shown at their
// own size); pictures taken from QRZ are written there at 100 x 100.
//
// A callsign comes from the network, so it never decides a path on its own: only a plain
// callsign (ASCII letters, digits, '/' and '-') has a file here, and its '/' (portable stations,
// "EA8/G4ABC") becomes '_' in the file name, a character no plain callsign has. Anything else
// ("../X", "A.B", an empty text) is neither read from nor written to disk.
class StationPictures {
public:
    static constexpr int kSide = 100;

    explicit StationPictures(QString imagesDir);

    static bool isPlainCallsign(const QString& callsign);
    // "EA8/G4ABC" -> "EA8_G4ABC.png" (upper case); empty when the callsign has no file here.
    static QString fileNameFor(const QString& callsign);

    // getCallsignImages: the picture in IMAGES/, or a null image.
    QImage getCallsignImages(const QString& callsign) const;

    // Writes the picture as PNG in one step (a reader never sees half a file). False when the
    // callsign has no file here or the write failed.
    bool store(const QString& callsign, const QImage& picture) const;

    // A downloaded picture decoded and scaled to 100 x 100 with smooth (bicubic-like) resampling;
    // a null image when the bytes are not a picture.
    static QImage scaledForPanel(const QByteArray& bytes);

    const QString& dir() const { return dir_; }

private:
    QString dir_;
};

} // namespace quokka
