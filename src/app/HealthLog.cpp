// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HealthLog.h"

#include <QDir>

namespace quokka {

namespace {

// The value of one "Name:   value kB" line of /proc/self/status.
qint64 statusField(const QByteArray& status, const QByteArray& name)
{
    for (const QByteArray& line : status.split('\n')) {
        // The colon belongs to the match, so a longer name with the same beginning is not taken.
        // From "VmRSS:   1234 kB" the rest trims to "1234 kB", and the piece before the first
        // space gives 1234.
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    // -1 marks a field that was not found, as distinct from a real 0.
    return -1;
}

} // namespace

HealthLog::HealthLog(const QString& path, std::chrono::milliseconds interval, QObject* parent)
    : QObject(parent), file_(path)
{
    sinceStart_.start();
    // After a failed open neither the timer nor the probe starts, so the object stays idle.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    // Written at every start, so a file appended to by several runs has one header per run.
    file_.write("seconds rss_kb descriptors threads longest_stall_ms p999_stall_ms\n");
    file_.flush();
    timer_.setInterval(interval);
    connect(&timer_, &QTimer::timeout, this, &HealthLog::writeLine);
    timer_.start();
    probe_.start();
}

HealthLog::Sample HealthLog::sampleProcess()
{
    Sample sample;
    QFile status(QStringLiteral("/proc/self/status"));
    // If the file cannot be opened, memory and threads stay 0.
    if (status.open(QIODevice::ReadOnly)) {
        const QByteArray text = status.readAll();
        sample.residentKb = statusField(text, "VmRSS");
        sample.threads = int(statusField(text, "Threads"));
    }
    // QDir::System is needed for descriptors such as sockets and pipes, whose links point to no
    // existing path. The status file is still open here and is counted too.
    sample.descriptors = int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size());
    return sample;
}

void HealthLog::writeLine()
{
    const Sample sample = sampleProcess();
    file_.write(QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                    .arg(sinceStart_.elapsed() / 1000)
                    .arg(sample.residentKb)
                    .arg(sample.descriptors)
                    .arg(sample.threads)
                    .arg(probe_.longestStallMs(), 0, 'f', 1)
                    .arg(probe_.latenessPercentileMs(0.999), 0, 'f', 1)
                    .toLatin1());
    // Hands the line to the system now, so it is not lost if the process ends abruptly.
    file_.flush();
    // Comes after both stall figures are read, so the next line covers its own interval only.
    probe_.reset();
}

} // namespace quokka
