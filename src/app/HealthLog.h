// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/EventLoopProbe.h"

#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QTimer>
#include <chrono>

namespace quokka {

// A line per interval about the running process, for long unattended runs: seconds since start,
// resident memory (kB), open descriptors, threads, and the longest and 99.9th-percentile lateness
// of the window's event loop over that interval (ms). Columns are separated by spaces, after a
// header line, so a script can plot or compare them.
class HealthLog : public QObject {
    Q_OBJECT
public:
    // Starts at once; `path` is opened for appending. `opened()` says whether it could be.
    HealthLog(const QString& path, std::chrono::milliseconds interval, QObject* parent = nullptr);

    bool opened() const { return file_.isOpen(); }
    QString errorString() const { return file_.errorString(); }

    struct Sample {
        qint64 residentKb = 0;
        int descriptors = 0;
        int threads = 0;
    };
    // What /proc says about this process now.
    static Sample sampleProcess();

private:
    void writeLine();

    QFile file_;
    QTimer timer_;
    QElapsedTimer sinceStart_;
    EventLoopProbe probe_;
};

} // namespace quokka
