// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

namespace quokka::test {

// Reads ADIF the way logging programs and the services do: a field's length is a count of bytes,
// and exactly that many bytes after the tag are its value, whatever they are. Values are then
// taken as UTF-8. Field names in lower case; one map per record ended by <eor>.
struct AdifByteReader {
    using Record = QMap<QByteArray, QString>;

    // Nothing when a tag is malformed or a value runs past the end of the text.
    static std::optional<QList<Record>> read(const QByteArray& bytes)
    {
        QList<Record> records;
        Record record;
        qsizetype at = 0;
        while (true) {
            const qsizetype open = bytes.indexOf('<', at);
            if (open < 0)
                break;
            const qsizetype close = bytes.indexOf('>', open);
            if (close < 0)
                return std::nullopt;
            const QList<QByteArray> parts = bytes.mid(open + 1, close - open - 1).split(':');
            const QByteArray name = parts[0].toLower();
            if (name == "eor" || name == "eoh") {
                if (name == "eor")
                    records.append(record);
                record.clear();
                at = close + 1;
                continue;
            }
            bool ok = false;
            const qsizetype length = parts.size() >= 2 ? parts[1].toLongLong(&ok) : -1;
            if (!ok || length < 0 || close + 1 + length > bytes.size())
                return std::nullopt;
            record.insert(name, QString::fromUtf8(bytes.mid(close + 1, length)));
            at = close + 1 + length;
        }
        return records;
    }
};

} // namespace quokka::test
