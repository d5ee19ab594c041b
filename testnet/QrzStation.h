// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace quokka::testnet {

// A station page of the local QRZ site, /lookup/<call>. With picture bytes the page holds
// <img id="mypic" src="https://…/pics/<call>"> and /pics/<call> serves the bytes as they are
// (any bytes: a test may serve something that is no picture); without, the page has no picture.
struct QrzStation {
    QString call;
    QByteArray picture;
    QByteArray contentType = "image/png";
};

} // namespace quokka::testnet
