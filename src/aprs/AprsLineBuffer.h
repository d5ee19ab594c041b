// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quokka {

// The received text not yet ended by a line feed. Reads are decoded as ISO-8859-1 (one character per
// byte, so a read may end anywhere) and cut at every LF; a line is given out once, when its LF
// arrives.
class AprsLineBuffer {
public:
    // The lines completed by `bytes`, without their LF (a CR stays for the reader to trim).
    QStringList append(const QByteArray& bytes);

    const QString& pending() const { return pending_; }

private:
    QString pending_;
};

} // namespace quokka
