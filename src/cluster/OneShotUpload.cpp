// SPDX-License-Identifier: GPL-3.0-or-later
#include "cluster/OneShotUpload.h"

#include <algorithm>
#include <cstring>

namespace quokka {

// Serves a byte array as a forward-only stream, open from construction, whose offset_ only ever
// grows.
OneShotUpload::OneShotUpload(QByteArray body, QObject* parent) : QIODevice(parent), body_(std::move(body))
{
    open(QIODevice::ReadOnly);
}

qint64 OneShotUpload::bytesAvailable() const
{
    // The base class adds the bytes it has already pulled into its own buffer but not yet handed
    // to the reader.
    return body_.size() - offset_ + QIODevice::bytesAvailable();
}

qint64 OneShotUpload::readData(char* data, qint64 maxSize)
{
    const qint64 count = std::min(maxSize, qint64(body_.size()) - offset_);
    if (count <= 0)
        return -1; // the end: nothing more will come
    std::memcpy(data, body_.constData() + offset_, std::size_t(count));
    offset_ += count;
    return count;
}

} // namespace quokka
