// SPDX-License-Identifier: GPL-3.0-or-later
#include "aprs/AprsLines.h"

#include "aprs/AprsPasscode.h"

#include <QList>

namespace quokka::AprsLines {
namespace {

// Checks the values that go into APRS-IS lines and builds those lines, keeping no state between
// calls. The login, filter and message builders insert their arguments unchecked, so
// isUsableCallsign and messageFault have to pass first. ackLine instead takes its sender and
// number from a received line, so it checks both itself and returns nothing when either is unfit.
bool isAsciiAlnum(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

// The two separators are named because Unicode gives them categories of their own, outside
// Other_Control.
bool isControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control
        || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

} // namespace

bool isUsableCallsign(const QString& callsign)
{
    if (callsign.isEmpty())
        return false;
    for (const QChar c : callsign)
        if (!isAsciiAlnum(c) && c != QLatin1Char('-'))
            return false;
    return true;
}

bool isUsableDestination(const QString& destination)
{
    // messageLine trims in the same way, so the width measured here is the width sent.
    const QString trimmed = destination.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > kAprsAddresseeWidth)
        return false;
    for (const QChar c : trimmed)
        if (isControl(c) || c == QLatin1Char(':'))
            return false;
    return true;
}

bool isUsableMessageText(const QString& text)
{
    for (const QChar c : text)
        if (isControl(c))
            return false;
    return true;
}

// The first fault found wins: 68 characters with a '{' among them give TooLong, not BadCharacter.
MessageFault messageFault(const QString& destination, const QString& text)
{
    if (!isUsableDestination(destination))
        return MessageFault::Destination;
    // Counts code points: an emoji stored as a surrogate pair is one character here, though size()
    // on the QString gives two.
    if (text.toUcs4().size() > kAprsMessageTextMax)
        return MessageFault::TooLong;
    if (!isUsableMessageText(text) || text.contains(QLatin1Char('|')) || text.contains(QLatin1Char('~'))
        || text.contains(QLatin1Char('{')))
        return MessageFault::BadCharacter;
    return MessageFault::None;
}

QByteArray loginLine(const QString& callsign)
{
    return QStringLiteral("user %1 pass %2 vers Cliente Quokka 0.12\r\n").arg(callsign).arg(aprsPasscode(callsign)).toUtf8();
}

QByteArray filterLine(const QString& callsign)
{
    return QStringLiteral("#filter b/%1-*\r\n").arg(callsign).toUtf8();
}

QString messageHeader(const QString& callsign)
{
    return callsign + QLatin1Char('>') + QLatin1String(kAprsSoftwareId) + QLatin1String(",TCPIP*,qAC,")
        + QLatin1String(APRS_QAC_CALL) + QLatin1String("::");
}

QByteArray messageLine(const QString& callsign, const QString& destination, const QString& text,
                       std::optional<int> number)
{
    QString line = messageHeader(callsign) + destination.trimmed().leftJustified(kAprsAddresseeWidth) + QLatin1Char(':') + text;
    // Zero-filled to five digits: 7 goes out as {00007.
    if (number)
        line += QLatin1Char('{') + QStringLiteral("%1").arg(*number, 5, 10, QLatin1Char('0'));
    line += QLatin1String("\r\n");
    return line.toUtf8();
}

std::optional<QByteArray> ackLine(const QString& callsign, const QString& raw)
{
    const qsizetype sourceEnd = raw.indexOf(QLatin1Char('>'));
    if (sourceEnd < 1 || sourceEnd > kAprsAddresseeWidth)
        return std::nullopt;
    const QString sender = raw.left(sourceEnd);
    // Plain ASCII takes one byte per character in UTF-8, so the padded sender fills exactly nine
    // bytes.
    for (const QChar c : sender)
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7f || c == QLatin1Char(':'))
            return std::nullopt;

    const qsizetype open = raw.indexOf(QLatin1Char('{'));
    if (open < 0)
        return std::nullopt;
    const qsizetype next = raw.indexOf(QLatin1Char('{'), open + 1);
    // A length of -1 takes the rest of the line: {12}34 gives 1234, while {12}{34 gives 12.
    QString number = raw.mid(open + 1, next < 0 ? -1 : next - open - 1);
    number.remove(QLatin1Char('}'));
    if (number.isEmpty())
        return std::nullopt;
    // A CR left after the number fails here, so the caller has to trim the line first.
    for (const QChar c : number)
        if (!isAsciiAlnum(c))
            return std::nullopt;

    return (messageHeader(callsign) + sender.leftJustified(kAprsAddresseeWidth) + QLatin1String(":ack") + number
            + QLatin1Char('\n'))
        .toUtf8();
}

} // namespace quokka::AprsLines
