// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QIODevice>

namespace quokka {

// A request body that can be read once and never rewound. The network manager silently sends a
// request again when the connection closes before any answer; for a form that the service may
// already have taken, that would publish it twice. With this body (and upload buffering off) the
// manager cannot, and the request fails instead.
class OneShotUpload : public QIODevice {
    Q_OBJECT
public:
    explicit OneShotUpload(QByteArray body, QObject* parent = nullptr);

    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override;
    qint64 size() const override { return body_.size(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray body_;
    qint64 offset_ = 0;
};

} // namespace quokka
