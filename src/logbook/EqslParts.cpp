// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/EqslParts.h"

#include "logbook/Adif.h"
#include "logbook/AdifWriter.h"

#include <QUrl>

namespace quokka {

// Splits a log into eQSL requests in one pass, opening a new part whenever the next record would
// break a limit. Joined in order, the parts give the same text as adif::eqslUploadText.
QList<EqslPart> eqslUploadParts(const QString& ownCallsign, const std::vector<LogRecord>& contacts,
                                const QString& qthNickname, EqslPartLimits limits)
{
    const AdifWriter writer(ownCallsign, adif::Kind::Eqsl,
                            adif::field("APP_EQSL_QTH_NICKNAME", qthNickname) + QLatin1Char(' '));
    QList<EqslPart> parts;
    qsizetype encoded = 0;
    for (const LogRecord& contact : contacts) {
        const QString record = writer.recordText(contact) + QLatin1Char('\n');
        const qsizetype size = QUrl::toPercentEncoding(record).size();
        // With 5800 bytes used and a limit of 6000, a record of 300 starts a new part. Sizes are
        // measured percent-encoded, line feed included.
        if (parts.isEmpty() || parts.last().records >= limits.records || encoded + size > limits.encodedBytes) {
            parts.append(EqslPart{});
            encoded = 0;
        }
        parts.last().adifText += record;
        ++parts.last().records;
        encoded += size;
    }
    return parts;
}

} // namespace quokka
