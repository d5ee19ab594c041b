// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace quokka {

// The client's software identifier in the destination field.
inline constexpr char kAprsSoftwareId[] = "APZQKA";
// APRS_QAC_CALL: the fixed q-construct element of the client's message and acknowledgement path.
inline constexpr char APRS_QAC_CALL[] = "QUOKKA-10";
inline constexpr qsizetype kAprsAddresseeWidth = 9;

// Every line the client writes to APRS-IS, as bytes ready for the socket (UTF-8). Lines are only
// built from values that cannot break them: callers check with the predicates below first.
namespace AprsLines {

// Letters, digits and '-' only: anything else (blanks, line breaks, '>', ':') would end up inside
// the login or the packet header.
bool isUsableCallsign(const QString& callsign);

// A message destination: 1 to 9 characters after trimming, none of them a control character or ':'
// (a longer one would push the text out of the fixed addressee field).
bool isUsableDestination(const QString& destination);

// Message text without control characters: a CR or LF inside would start a second line.
bool isUsableMessageText(const QString& text);

// Why a message the operator typed cannot go out as it stands, by the rules of APRS messages.
enum class MessageFault {
    None,
    Destination,   // not isUsableDestination
    TooLong,       // more than kAprsMessageTextMax characters
    BadCharacter,  // '|', '~' or '{' (they mark fields of the message line), or a control character
};
inline constexpr qsizetype kAprsMessageTextMax = 67;
MessageFault messageFault(const QString& destination, const QString& text);

// "user CALL pass 12345 vers Cliente Quokka 0.12" CR LF.
QByteArray loginLine(const QString& callsign);

// "#filter b/CALL-*" CR LF: the buddy filter on the callsign with any SSID.
QByteArray filterLine(const QString& callsign);

// CALL>APZQKA,TCPIP*,qAC,<APRS_QAC_CALL>:: (the header of messages and acknowledgements).
QString messageHeader(const QString& callsign);

// A message to `destination` (trimmed, filled to 9), numbered when `number` is given (five digits
// at least), CR LF.
QByteArray messageLine(const QString& callsign, const QString& destination, const QString& text,
                       std::optional<int> number);

// The acknowledgement of the received line `raw`, from `callsign` (the addressee it named): its sender filled to 9 and the text between its
// first '{' and the next one (or the end) with every '}' removed, LF. Nothing when that would not
// make a well-formed acknowledgement (no number, a number of other than letters and digits, a
// sender that does not fit the addressee field).
std::optional<QByteArray> ackLine(const QString& callsign, const QString& raw);

} // namespace AprsLines
} // namespace quokka
