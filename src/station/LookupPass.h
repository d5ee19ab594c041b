// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/UiQueue.h"
#include "station/LookupQueue.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkReply;

namespace quokka {

struct LookupParts;

// One lookup pass for one callsign, on the lookup thread. Everything local (name, place and DMR
// ID from the indexed user file, the flag, a picture in IMAGES/ or in qrzCache) is known at once
// and posted as one "photo" message, so the panel never waits on the network. Only a station whose
// picture is still to be fetched from QRZ is shown with the placeholder first; when the picture
// arrives it follows as a picture-only message.
class LookupPass : public QObject {
    Q_OBJECT
public:
    static constexpr int kPageTimeoutMs = 20000;
    static constexpr int kPictureTimeoutMs = 30000;

    LookupPass(LookupParts& parts, LookupRequest request, QObject* parent = nullptr);
    ~LookupPass() override;

    void run();
    const QString& callsign() const { return request_.callsign; }

signals:
    void finished();

private:
    void post(const QImage& picture, bool pictureOnly);
    void fetchPage();
    void onPage();
    void fetchPicture(const QUrl& address);
    void onPicture();
    void finish();
    void dropReply();

    LookupParts& parts_;
    LookupRequest request_;
    PhotoMessage message_;
    QUrl page_;
    QPointer<QNetworkReply> reply_;
};

} // namespace quokka
