// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QNetworkReply;

namespace quokka {

// A transfer time-out only notices a connection that goes quiet; a server that trickles a byte now
// and then keeps a request alive for ever. This gives the whole answer the request's transfer
// time-out as its limit (none when the request has none): past it the reply is aborted and ends
// like any failed transfer, with OperationCanceledError.
void limitAnswerToTransferTimeout(QNetworkReply* reply);

} // namespace quokka
