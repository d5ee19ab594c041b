// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace quokka {

// What one QRZ logbook request came to, before any box is shown.
struct QrzReply {
    enum class Transport {
        Answered,     // an HTTP status came back
        Unreachable,  // the host could not be reached
        OtherFailure, // anything else went wrong
    };

    std::optional<QString> replyText; // the decoded reply, when there is one to report
    QString errorBox;                  // the "Error QRZ" box's text, empty for none

    // One request's decision from the transport outcome, the HTTP status and the body.
    static QrzReply interpret(Transport transport, int httpStatus, const QByteArray& body);

    // The upload's result lines for one reply text: a rejection shows every KEY=value of the
    // answer (the REASON among them), a success its LOGID.
    static QString resultLines(const QString& replyText);
    // A reply whose RESULT (or STATUS) is FAIL or AUTH: the service refused the record.
    static bool isRejection(const QString& replyText);

    static QString errorTitle() { return QStringLiteral("Error QRZ"); }
};

} // namespace quokka
