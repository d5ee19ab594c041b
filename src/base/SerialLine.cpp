// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/SerialLine.h"

#include <QSerialPort>

namespace quokka {

// Drives the modem lines of a real port through QSerialPort. openSerialLine() builds the object,
// opens it and hands it out only when that worked, so callers receive a line that has been opened.
class QSerialPortLine final : public SerialLine {
public:
    explicit QSerialPortLine(const QString& name) : port_(name) {}

    bool open(QString* error)
    {
        // With hardware flow control the driver would own RTS, and setRts() could not set it.
        port_.setFlowControl(QSerialPort::NoFlowControl);
        if (!port_.open(QIODevice::ReadWrite)) {
            if (error)
                *error = port_.errorString();
            return false;
        }
        return true;
    }

    QString name() const override { return port_.portName(); }
    bool isOpen() const override { return port_.isOpen(); }
    void setRts(bool high) override { port_.setRequestToSend(high); }
    void setDtr(bool high) override { port_.setDataTerminalReady(high); }

    Inputs inputs() const override
    {
        const QSerialPort::PinoutSignals pins = port_.pinoutSignals();
        // The order follows the fields of Inputs: cd, cts, dsr.
        return {pins.testFlag(QSerialPort::DataCarrierDetectSignal),
                pins.testFlag(QSerialPort::ClearToSendSignal),
                pins.testFlag(QSerialPort::DataSetReadySignal)};
    }

private:
    // Mutable because inputs() is const while QSerialPort::pinoutSignals() is not.
    mutable QSerialPort port_;
};

std::unique_ptr<SerialLine> openSerialLine(const QString& name, QString* error)
{
    auto line = std::make_unique<QSerialPortLine>(name);
    if (!line->open(error))
        return nullptr;
    return line;
}

} // namespace quokka
