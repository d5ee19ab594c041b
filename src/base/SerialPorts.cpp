// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/SerialPorts.h"

#include <QDir>
#include <QSerialPort>

namespace quokka {
namespace {

// Lists the names a serial port may have on this platform; availableSerialPorts() then keeps those
// that open, and startupSerialPorts() sorts the result.
QStringList candidates()
{
    QStringList names;
#if defined(Q_OS_WIN)
    for (int i = 1; i <= 256; ++i)
        names << QStringLiteral("COM%1").arg(i);
#elif defined(Q_OS_MACOS)
    for (const QString& entry : QDir(QStringLiteral("/dev")).entryList({QStringLiteral("tty.*")}, QDir::System))
        names << QStringLiteral("/dev/") + entry;
#else
    // A letter right after "tty": ttyS0, ttyUSB0, ttyACM0 ... but not the numbered consoles tty0..tty63.
    const QStringList entries = QDir(QStringLiteral("/dev")).entryList(
        {QStringLiteral("tty*")}, QDir::System, QDir::Name);
    for (const QString& entry : entries) {
        // The size test guards at(3), since plain "tty" matches the filter too. "ttyS0" passes
        // with 'S', and the code limit admits ASCII letters only.
        if (entry.size() > 3 && entry.at(3).isLetter() && entry.at(3).unicode() < 128)
            names << QStringLiteral("/dev/") + entry;
    }
#endif
    return names;
}

} // namespace

QStringList availableSerialPorts()
{
    QStringList found;
    for (const QString& name : candidates()) {
        QSerialPort port(name);
        if (port.open(QIODevice::ReadWrite)) {
            port.close();
            found << name;
        }
    }
    return found;
}

QStringList startupSerialPorts(bool noSerialDiscovery, const std::function<QStringList()>& discover)
{
    // Returns before discover() is called, so no port is opened when discovery is off.
    if (noSerialDiscovery)
        return {};
    QStringList ports = discover();
    // Text order, not numeric: COM10 comes before COM2.
    ports.sort();
    return ports;
}

} // namespace quokka
