// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <utility>

namespace quokka::testnet {

// One HTTP request as a server of the network read it.
struct RecordedRequest {
    QByteArray method;
    QByteArray target;                    // the request target exactly as sent
    QByteArray path;                      // as sent, still percent-encoded
    QByteArray query;                     // after '?', as sent; empty when none
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;

    using Fields = QList<std::pair<QString, QString>>;

    // "a=1&b=2" read as a web form is: '+' is a blank, then percent-decoding; in the order sent.
    static Fields formFields(const QByteArray& encoded);
    Fields queryFields() const { return formFields(query); }
    Fields bodyFields() const { return formFields(body); }
    // The first field of that name, or a null string.
    static QString field(const Fields& fields, const QString& name);
    static QList<QString> names(const Fields& fields);
};

} // namespace quokka::testnet
