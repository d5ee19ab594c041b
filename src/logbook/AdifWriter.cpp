// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/AdifWriter.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace quokka {
namespace {

constexpr qsizetype kRecordSizeGuess = 260;
constexpr QLatin1StringView kEor("<eor>");

// The bytes `value` takes in UTF-8, as the text is written (file, eQSL and QRZ requests alike):
// readers take the declared number of bytes, not characters. A pair of surrogates is one
// four-byte character; Qt's encoder writes a lone surrogate as '?'.
qsizetype utf8Length(QStringView value)
{
    qsizetype bytes = 0;
    const qsizetype size = value.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = value[i].unicode();
        if (unit < 0x80) {
            bytes += 1;
        } else if (unit < 0x800) {
            bytes += 2;
        } else if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(value[i + 1].unicode())) {
            bytes += 4;
            ++i;
        } else if (QChar::isSurrogate(unit)) {
            bytes += 1;
        } else {
            bytes += 3;
        }
    }
    return bytes;
}

void appendNumber(QString& out, qsizetype number)
{
    char16_t digits[24];
    qsizetype at = std::size(digits);
    do {
        digits[--at] = char16_t(u'0' + number % 10);
        number /= 10;
    } while (number > 0);
    out.append(QStringView(digits + at, qsizetype(std::size(digits)) - at));
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool allDigits(QStringView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isDigit);
}

// The two-digit forms the dialog stores, rearranged without allocating; other forms take the
// general path of qsoDate() / timeOn().
void appendQsoDate(QString& out, QStringView date)
{
    date = date.trimmed();
    if (date.size() == 10 && date[2] == QLatin1Char('/') && date[5] == QLatin1Char('/') && isDigit(date[0])
        && isDigit(date[1]) && isDigit(date[3]) && isDigit(date[4]) && allDigits(date.mid(6))) {
        const char16_t value[8] = {date[6].unicode(), date[7].unicode(), date[8].unicode(), date[9].unicode(),
                                   date[3].unicode(), date[4].unicode(), date[0].unicode(), date[1].unicode()};
        AdifWriter::appendField(out, QLatin1StringView("qso_date"), QStringView(value, 8));
        return;
    }
    AdifWriter::appendField(out, QLatin1StringView("qso_date"), adif::qsoDate(date.toString()));
}

void appendTimeOn(QString& out, QStringView time)
{
    time = time.trimmed();
    if (time.size() == 5 && time[2] == QLatin1Char(':') && isDigit(time[0]) && isDigit(time[1]) && isDigit(time[3])
        && isDigit(time[4])) {
        const char16_t value[4] = {time[0].unicode(), time[1].unicode(), time[3].unicode(), time[4].unicode()};
        AdifWriter::appendField(out, QLatin1StringView("time_on"), QStringView(value, 4));
        return;
    }
    AdifWriter::appendField(out, QLatin1StringView("time_on"), adif::timeOn(time.toString()));
}

// The row's text for the record field of the same name.
QByteArrayView utf8Of(const LogRowView& row, QString LogRecord::*field)
{
    if (field == &LogRecord::callsign)
        return row.callsign;
    if (field == &LogRecord::date)
        return row.date;
    if (field == &LogRecord::time)
        return row.time;
    if (field == &LogRecord::band)
        return row.band;
    if (field == &LogRecord::frequencyMhz)
        return row.frequencyMhz;
    if (field == &LogRecord::comment)
        return row.comment;
    return row.name;
}

} // namespace

// A whole export runs through here once per field: it writes straight into `out`, with no
// temporary strings, so that 100 000 records stay quick.
void AdifWriter::appendField(QString& out, QLatin1StringView name, QStringView value)
{
    out += QLatin1Char('<');
    out += name;
    out += QLatin1Char(':');
    appendNumber(out, utf8Length(value));
    out += QLatin1Char('>');
    out.append(value);
}

AdifWriter::AdifWriter(const QString& ownCallsign, adif::Kind kind, QString beforeEnd)
    : commentName_(kind == adif::Kind::Eqsl ? QLatin1StringView("qslmsg") : QLatin1StringView("comment"))
    , beforeEnd_(std::move(beforeEnd))
{
    appendField(station_, QLatin1StringView("station_callsign"), ownCallsign);
    appendField(constants_, QLatin1StringView("mode"), u"DIGITALVOICE");
    appendField(constants_, QLatin1StringView("rst_rcvd"), u"59");
    appendField(constants_, QLatin1StringView("rst_sent"), u"59");
    appendField(constants_, QLatin1StringView("tx_pwr"), u"5");
}

void AdifWriter::reserve(qsizetype records)
{
    text_.reserve(records * (kRecordSizeGuess + beforeEnd_.size()));
}

template <typename Text>
void AdifWriter::appendRecord(QString& out, Text text) const
{
    // `text(field)` may hand out a view of a scratch buffer: each value is used up before the next.
    out += station_;
    appendField(out, QLatin1StringView("call"), text(&LogRecord::callsign).trimmed());
    appendQsoDate(out, text(&LogRecord::date));
    appendTimeOn(out, text(&LogRecord::time));
    appendField(out, QLatin1StringView("band"), text(&LogRecord::band).trimmed());
    appendField(out, QLatin1StringView("freq"), text(&LogRecord::frequencyMhz).trimmed());
    out += constants_;
    appendField(out, commentName_, text(&LogRecord::comment).trimmed());
    out += beforeEnd_;
    out += kEor;
}

void AdifWriter::appendRecord(QString& out, const LogRecord& contact) const
{
    appendRecord(out, [&contact](QString LogRecord::*field) { return QStringView(contact.*field); });
}

void AdifWriter::append(const LogRecord& contact)
{
    appendRecord(text_, contact);
    text_ += QLatin1Char('\n');
}

void AdifWriter::append(const LogRowView& row)
{
    appendRecord(text_, [this, &row](QString LogRecord::*field) {
        const QByteArrayView utf8 = utf8Of(row, field);
        scratch_.resize(decoder_.requiredSpace(utf8.size()));
        QChar* const begin = scratch_.data();
        return QStringView(begin, decoder_.appendToBuffer(begin, utf8) - begin);
    });
    text_ += QLatin1Char('\n');
}

QString AdifWriter::recordText(const LogRecord& contact) const
{
    QString out;
    out.reserve(kRecordSizeGuess + beforeEnd_.size());
    appendRecord(out, contact);
    return out;
}

QString AdifWriter::take()
{
    return std::exchange(text_, QString());
}

} // namespace quokka
