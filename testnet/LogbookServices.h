// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "testnet/RecordedRequest.h"
#include "testnet/ServiceAnswer.h"

#include <QString>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace quokka::testnet {

// The eQSL upload endpoint and the QRZ logbook API as the network serves them: what each answers
// next and every request they were sent. Safe from any thread; the logbook server on the network
// thread takes its answers from here.
//
// Unscripted, eQSL answers a result page for one record and QRZ "RESULT=OK&LOGID=n&COUNT=1" with
// a fresh n. Like the web servers in front of the real service, eQSL refuses a request whose
// address is longer than eqslTargetLimit() bytes with 414, before any scripted answer. A request with the wrong method gets 405; any other path 404. A request whose
// connection was dropped is dropped again when it comes straight back unchanged: Qt re-sends a
// request on a fresh connection when the first closes before any answer, and the client should see
// the failure, not the retry.
class LogbookServices {
public:
    static constexpr const char* kEqslPath = "/qslcard/importADIF.cfm";
    static constexpr const char* kQrzPath = "/api";

    // Base addresses for the client's [SERVICES] keys `eqsl` and `qrz_logbook`.
    QString eqslUrl() const;
    QString qrzLogbookUrl() const;

    static constexpr qsizetype kDefaultEqslTargetLimit = 8192;
    qsizetype eqslTargetLimit() const;
    void setEqslTargetLimit(qsizetype bytes);

    // Answers used in turn, one per request, before falling back to the unscripted one.
    void queueEqsl(const ServiceAnswer& answer);
    void queueQrz(const ServiceAnswer& answer);

    // The shapes the real services answer with.
    static ServiceAnswer eqslPage(const QString& resultText);
    static ServiceAnswer qrzOk(const QString& logId);
    static ServiceAnswer qrzFail(const QString& reason); // the reason percent-encoded, as the API sends it
    static ServiceAnswer qrzInvalidKey();

    std::vector<RecordedRequest> requests() const;
    std::size_t requestCount() const;
    bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;
    void clearRequests();

    // For the server on the network thread.
    void setBaseUrl(const QString& url);
    ServiceAnswer answer(const RecordedRequest& request);

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    QString baseUrl_;
    std::deque<ServiceAnswer> eqsl_;
    std::deque<ServiceAnswer> qrz_;
    std::vector<RecordedRequest> requests_;
    std::optional<RecordedRequest> lastDropped_;
    int nextLogId_ = 1001;
    qsizetype eqslTargetLimit_ = kDefaultEqslTargetLimit;
};

} // namespace quokka::testnet
