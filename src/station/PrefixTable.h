// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>

namespace quokka {

// DATA/prefix.json: callsign prefixes (two to four characters, upper case) to records holding
// `flag_no`, the name of the flag picture. Read once: the file ships with the client and does not
// change while it runs.
class PrefixTable {
public:
    PrefixTable() = default;
    // An unreadable or malformed file gives an empty table: no flags.
    static PrefixTable load(const QString& path);
    static PrefixTable fromJson(const QByteArray& json);

    // getFlagCode: the record of the first prefix present with a non-empty record among the
    // callsign's first four, three and two characters (upper case; a shorter callsign gives
    // shorter keys, so a one-character callsign is looked up under itself). Empty when none.
    QJsonObject getFlagCode(const QString& callsign) const;

    // The text of `flag_no` of that record, or empty.
    QString flagNo(const QString& callsign) const;

    qsizetype size() const { return records_.size(); }

private:
    QHash<QString, QJsonObject> records_;
};

} // namespace quokka
