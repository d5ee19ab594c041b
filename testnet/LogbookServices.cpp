// SPDX-License-Identifier: GPL-3.0-or-later
#include "testnet/LogbookServices.h"

#include <QUrl>

namespace quokka::testnet {

namespace {
// Plays two logbook services from scripts, telling them apart by path. Tests queue answers for
// each; answer() records a request, takes the next queued answer or makes up a success, and wakes
// whoever waits in waitForRequests(). One mutex guards the queues, the record and the settings,
// since tests and the server may use them from different threads.
bool sameRequest(const RecordedRequest& a, const RecordedRequest& b)
{
    return a.method == b.method && a.path == b.path && a.query == b.query && a.body == b.body;
}
} // namespace

QString LogbookServices::eqslUrl() const
{
    std::lock_guard lock(mutex_);
    return baseUrl_;
}

QString LogbookServices::qrzLogbookUrl() const
{
    std::lock_guard lock(mutex_);
    return baseUrl_;
}

void LogbookServices::setBaseUrl(const QString& url)
{
    std::lock_guard lock(mutex_);
    baseUrl_ = url;
}

qsizetype LogbookServices::eqslTargetLimit() const
{
    std::lock_guard lock(mutex_);
    return eqslTargetLimit_;
}

void LogbookServices::setEqslTargetLimit(qsizetype bytes)
{
    std::lock_guard lock(mutex_);
    eqslTargetLimit_ = bytes;
}

void LogbookServices::queueEqsl(const ServiceAnswer& answer)
{
    std::lock_guard lock(mutex_);
    // Answers are used up in the order they were queued, one for each request that passes the
    // checks in answer().
    eqsl_.push_back(answer);
}

void LogbookServices::queueQrz(const ServiceAnswer& answer)
{
    std::lock_guard lock(mutex_);
    qrz_.push_back(answer);
}

ServiceAnswer LogbookServices::eqslPage(const QString& resultText)
{
    // Escaped so that a result text containing "<" or "&" shows up as text and does not alter the
    // page.
    return ServiceAnswer::reply(200, "<html><head><title>eQSL upload</title></head><body>\n<h1>Result:</h1>\n<p>"
                                         + resultText.toHtmlEscaped().toUtf8() + "</p>\n</body></html>\n");
}

ServiceAnswer LogbookServices::qrzOk(const QString& logId)
{
    // Percent-encoding keeps an id such as "a&b" in one field, as "a%26b".
    return ServiceAnswer::reply(200, "RESULT=OK&LOGID=" + QUrl::toPercentEncoding(logId) + "&COUNT=1", "text/plain");
}

ServiceAnswer LogbookServices::qrzFail(const QString& reason)
{
    return ServiceAnswer::reply(200, "RESULT=FAIL&REASON=" + QUrl::toPercentEncoding(reason) + "&EXTENDED=",
                                "text/plain");
}

ServiceAnswer LogbookServices::qrzInvalidKey()
{
    return ServiceAnswer::reply(200, "RESULT=AUTH&REASON=invalid%20api%20key&EXTENDED=", "text/plain");
}

ServiceAnswer LogbookServices::answer(const RecordedRequest& request)
{
    std::unique_lock lock(mutex_);
    // Recorded before anything is decided, so refused and dropped requests count as well.
    requests_.push_back(request);
    ServiceAnswer result;
    // A client that resends the same request after a drop is dropped again, without using up the
    // answer queued for its next request. This goes on until a different request arrives.
    if (lastDropped_ && sameRequest(*lastDropped_, request)) {
        result = ServiceAnswer::dropped();
    } else if (request.path == kEqslPath) {
        if (request.method != "GET") {
            result = ServiceAnswer::reply(405, "", "text/plain");
        } else if (request.target.size() > eqslTargetLimit_) {
            // Measured on the target as sent, query included; a refusal leaves the queue
            // untouched.
            result = ServiceAnswer::reply(414, "<html><body>Request-URI Too Long</body></html>");
        } else if (!eqsl_.empty()) {
            result = eqsl_.front();
            eqsl_.pop_front();
        } else {
            // With nothing scripted the upload succeeds. eqslPage() and qrzOk() take no lock, so
            // they can be called while the mutex is held.
            result = eqslPage(QStringLiteral("1 out of 1 records added"));
        }
    } else if (request.path == kQrzPath) {
        if (request.method != "POST") {
            result = ServiceAnswer::reply(405, "", "text/plain");
        } else if (!qrz_.empty()) {
            result = qrz_.front();
            qrz_.pop_front();
        } else {
            // Each unscripted success gets a new id, so a test can tell the uploads apart.
            result = qrzOk(QString::number(nextLogId_++));
        }
    } else {
        result = ServiceAnswer::reply(404, "", "text/plain");
    }
    // Any answer that is not a drop ends the repetition, so the same request sent later is handled
    // normally.
    if (result.dropConnection)
        lastDropped_ = request;
    else
        lastDropped_.reset();
    // Released first, so that a woken waiter does not run straight into a held mutex.
    lock.unlock();
    arrived_.notify_all();
    return result;
}

std::vector<RecordedRequest> LogbookServices::requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t LogbookServices::requestCount() const
{
    std::lock_guard lock(mutex_);
    return requests_.size();
}

bool LogbookServices::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    // The count covers everything since the last clearRequests(), including requests that came
    // before the wait began; the result is false if the time runs out first.
    return arrived_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

void LogbookServices::clearRequests()
{
    std::lock_guard lock(mutex_);
    // Clears only the record: queued answers, the next id and the memory of a dropped request
    // stay.
    requests_.clear();
}

} // namespace quokka::testnet
