// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cluster/PublishAnswer.h"
#include "cluster/SpotForm.h"

#include <QObject>
#include <QPointer>
#include <chrono>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;

namespace quokka {

class Services;

// Posts spot forms to the Corvane service (postSpot) on the GUI thread through the
// shared network manager, so the publishing window closes at once. Several publications may be
// on their way; each reports its own answer. The manager and the services must outlive this object.
class SpotPublisher : public QObject {
    Q_OBJECT
public:
    SpotPublisher(QNetworkAccessManager& network, const Services& services, QObject* parent = nullptr,
                  std::chrono::milliseconds timeout = std::chrono::seconds(60));
    ~SpotPublisher() override;

    void postSpot(const SpotForm& form);
    // The client is closing: publications still on their way are dropped without an answer.
    void dropAll();

signals:
    void answered(quokka::PublishAnswer answer);

private:
    void finish(QNetworkReply* reply);

    QNetworkAccessManager& network_;
    const Services& services_;
    std::chrono::milliseconds timeout_;
    std::vector<QPointer<QNetworkReply>> inFlight_;
};

} // namespace quokka
