// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/SerialControlPorts.h"

#include "config/Settings.h"
#include "config/lang/Texts.h"
#include "base/SerialPortThread.h"

namespace quokka {

SerialControlPorts::SerialControlPorts(Opener opener) : opener_(std::move(opener)) {}

std::shared_ptr<SerialLine> SerialControlPorts::openOne(const QString& name, const QStringList& serialPortNames,
                                                        const Texts& texts, QStringList& errors)
{
    if (name.isEmpty())
        return nullptr;
    if (!serialPortNames.contains(name)) {
        errors << texts.format("ERROR_SETEO_PORT", name);
        return nullptr;
    }
    QString error;
    // The RX line is read on the capture thread, the keying line set on the GUI thread, and one
    // port may be both: each port gets a thread of its own that alone touches it.
    std::shared_ptr<SerialLine> line = SerialPortThread::open(name, opener_, &error);
    if (!line)
        errors << error;
    return line;
}

QStringList SerialControlPorts::open(const Settings& settings, const QStringList& serialPortNames, const Texts& texts)
{
    QStringList errors;
    rx_.reset();
    tx_.reset();
    rxName_ = settings.rxPort;
    txName_ = settings.txPort;
    rx_ = openOne(settings.rxPort, serialPortNames, texts, errors);

    const QString& txName = settings.txPort;
    // One port serves both; a port that failed for RX is not tried (nor reported) twice.
    if (!txName.isEmpty() && txName == settings.rxPort)
        tx_ = rx_;
    else
        tx_ = openOne(txName, serialPortNames, texts, errors);

    // The keying line starts released, whatever state the port was left in.
    if (tx_)
        releaseKeyingLine(*tx_, settings.txControl);
    return errors;
}

QStringList SerialControlPorts::apply(const Settings& settings, const QStringList& serialPortNames, const Texts& texts)
{
    if (settings.rxPort != rxName_ || settings.txPort != txName_)
        return open(settings, serialPortNames, texts);
    if (tx_)
        releaseKeyingLine(*tx_, settings.txControl);
    return {};
}

void SerialControlPorts::releaseKeyingLine(SerialLine& line, const QString& txCtrl)
{
    if (txCtrl == QLatin1String("Serial RTS"))
        line.setRts(false);
    else if (txCtrl == QLatin1String("Serial DTR"))
        line.setDtr(false);
}

} // namespace quokka
