// SPDX-License-Identifier: GPL-3.0-or-later
#include "testnet/RecordedRequest.h"

#include <QUrl>

namespace quokka::testnet {

// Splits URL-encoded form text into decoded name and value pairs and looks them up by name. The
// list keeps repeated names in the order sent, so a lookup gives the first match and names may
// list one twice.
RecordedRequest::Fields RecordedRequest::formFields(const QByteArray& encoded)
{
    Fields fields;
    if (encoded.isEmpty())
        return fields;
    for (const QByteArray& pair : encoded.split('&')) {
        // Only the first '=' separates: a=b=c gives name a and value b=c.
        const qsizetype equals = pair.indexOf('=');
        QByteArray name = equals < 0 ? pair : pair.left(equals);
        QByteArray value = equals < 0 ? QByteArray() : pair.mid(equals + 1);
        // Done before percent-decoding, so that %2B still yields a literal plus.
        name.replace('+', ' ');
        value.replace('+', ' ');
        fields.append({QUrl::fromPercentEncoding(name), QUrl::fromPercentEncoding(value)});
    }
    return fields;
}

QString RecordedRequest::field(const Fields& fields, const QString& name)
{
    for (const auto& [key, value] : fields) {
        if (key == name)
            return value;
    }
    return {};
}

QList<QString> RecordedRequest::names(const Fields& fields)
{
    QList<QString> result;
    for (const auto& field : fields)
        result << field.first;
    return result;
}

} // namespace quokka::testnet
