// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/Services.h"

#include <QSslConfiguration>
#include <QString>

namespace quokka {

// Where the uploads go and which certificates they trust.
struct UploadEndpoints {
    QString eqsl;        // eQSL upload host, no trailing '/'
    QString qrzLogbook;  // QRZ logbook API host, no trailing '/'
    QSslConfiguration ssl;

    static UploadEndpoints fromServices(const Services& services)
    {
        return {services.eqsl(), services.qrzLogbook(), services.sslConfiguration()};
    }
};

} // namespace quokka
