// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quokka {

// The received text not yet ended by a line feed. Reads are decoded as ISO-8859-1 (one character per
// byte, so a read may end anywhere) and cut at every LF; a line is given out once, when its LF
// arrives. A line that grows past kMaxLineLength is dropped whole, up to its LF: an APRS-IS line
// holds at most 512 bytes, and a server that never ends one must not make the client keep it all.
class AprsLineBuffer {
public:
    static constexpr qsizetype kMaxLineLength = 8192;

    // The lines completed by `bytes`, without their LF (a CR stays for the reader to trim).
    QStringList append(const QByteArray& bytes);

    const QString& pending() const { return pending_; }

private:
    QString pending_;
    bool droppingLine_ = false; // the line under way grew too long; skip to its LF
};

} // namespace quokka
