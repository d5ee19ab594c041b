// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/NetworkFailure.h"

namespace quokka {

// Sorts Qt's network errors by an explicit list; whatever is not on it, TimeoutError and
// OperationCanceledError included, yields false, which EqslUpload reports as NoAnswer, so a
// further error counts as unreachable only once added here.
bool isUnreachable(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return true;
    default:
        return false;
    }
}

} // namespace quokka
