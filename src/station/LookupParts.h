// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/Services.h"
#include "station/GuardedMap.h"
#include "station/QrzCacheEntry.h"
#include "station/StationDirectory.h"
#include "station/StationFlags.h"
#include "station/StationPictures.h"

#include <QImage>
#include <QSslConfiguration>

class QNetworkAccessManager;

namespace quokka {

class UiQueue;

// What every lookup pass works with. Lives on the lookup thread; the two caches and the UI queue
// are also reached from the GUI thread and guard themselves.
struct LookupParts {
    QNetworkAccessManager& network;
    const Services& services;
    QSslConfiguration tls; // services.sslConfiguration(), built once on the lookup thread
    StationPictures pictures;
    StationFlags flags;
    QImage placeholder; // FLAG/00.png
    GuardedMap<QrzCacheEntry>& qrzCache;
    StationDirectory& directory;
    UiQueue& ui;
};

} // namespace quokka
