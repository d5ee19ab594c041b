// SPDX-License-Identifier: GPL-3.0-or-later
#include "aprs/AprsPacket.h"

#include <QRegularExpression>

namespace quokka {
namespace {

// Splits a line at the first '>' and at the first ':' after it, then looks at the information
// field behind that. A field that does not start with ':' ends the work at once, with the kind
// left at Other. For the rest, parse() checks the fixed-width addressee and hands the body to
// readMessageBody(), which tells answers from texts and separates the number. Each refusal puts
// its reason in `error` through fail().
constexpr qsizetype kAddresseeWidth = 9;

bool fail(QString* error, const QString& why)
{
    // The caller may pass null when it does not want the reason.
    if (error)
        *error = why;
    return false;
}

bool isPlainText(const QString& text)
{
    // Blanks, control characters and DEL are refused; characters beyond ASCII pass, and so does an
    // empty text.
    for (const QChar c : text)
        if (c.unicode() <= 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

// The message body after ":ADDRESSEE:", into the packet.
void readMessageBody(const QString& body, AprsPacket& packet)
{
    // An answer may carry the reply-ack tail ("}AA") after the number it answers.
    static const QRegularExpression response(QStringLiteral("^(ack|rej)([A-Za-z0-9]{1,5})(\\}[A-Za-z0-9]{0,5})?\\s*$"));
    // Anchored at the end only, so a '{' earlier in the text stays part of it. "Hello{12}AA" gives
    // the text "Hello" and the number "12", while six characters after the '{' are too many and
    // leave the whole body as text.
    static const QRegularExpression number(QStringLiteral("\\{([A-Za-z0-9]{1,5})(\\}[A-Za-z0-9]{0,5})?\\s*$"));

    // Answers are tried first and must fill the whole body: "ack12}AA" answers number 12, but
    // "ack12 please" goes on as an ordinary message. The match is case-sensitive.
    if (const QRegularExpressionMatch m = response.match(body); m.hasMatch()) {
        packet.response = m.captured(1);
        packet.kind = packet.response == QLatin1String("ack") ? AprsPacket::Kind::Ack : AprsPacket::Kind::Rej;
        packet.msgNo = m.captured(2);
        return;
    }
    packet.kind = AprsPacket::Kind::Message;
    if (const QRegularExpressionMatch m = number.match(body); m.hasMatch()) {
        packet.msgNo = m.captured(1);
        packet.messageText = body.left(m.capturedStart(0));
    } else {
        packet.messageText = body;
    }
}

} // namespace

std::optional<AprsPacket> AprsPacket::parse(const QString& line, QString* error)
{
    const qsizetype sourceEnd = line.indexOf(QLatin1Char('>'));
    // Covers both a missing '>' (-1) and one at the very start (0), which would leave an empty
    // source.
    if (sourceEnd <= 0) {
        fail(error, QStringLiteral("no source callsign before '>'"));
        return std::nullopt;
    }
    // The search starts at the '>' and stops at the first ':', so later colons stay in the
    // information field.
    const qsizetype headerEnd = line.indexOf(QLatin1Char(':'), sourceEnd);
    if (headerEnd < 0) {
        fail(error, QStringLiteral("no ':' after the path"));
        return std::nullopt;
    }
    if (headerEnd == sourceEnd + 1) {
        fail(error, QStringLiteral("no destination"));
        return std::nullopt;
    }
    AprsPacket packet;
    packet.raw = line;
    packet.from = line.left(sourceEnd);
    if (!isPlainText(packet.from)) {
        fail(error, QStringLiteral("invalid source callsign"));
        return std::nullopt;
    }
    const QString info = line.mid(headerEnd + 1);
    if (info.isEmpty()) {
        fail(error, QStringLiteral("packet has no information field"));
        return std::nullopt;
    }
    if (info.front() != QLatin1Char(':'))
        return packet; // a position, status, object, … : not for this client

    // ":ADDRESSEE:body", the addressee always filled to nine characters.
    if (info.size() < kAddresseeWidth + 2 || info.at(kAddresseeWidth + 1) != QLatin1Char(':')) {
        fail(error, QStringLiteral("message addressee is not 9 characters followed by ':'"));
        return std::nullopt;
    }
    // The size check came first, so index 10 could be read. The shortest field let through has 11
    // characters, two colons around nine, and leaves an empty body.
    packet.addressee = info.mid(1, kAddresseeWidth).trimmed();
    if (packet.addressee.isEmpty()) {
        fail(error, QStringLiteral("message has an empty addressee"));
        return std::nullopt;
    }
    readMessageBody(info.mid(kAddresseeWidth + 2), packet);
    return packet;
}

} // namespace quokka
