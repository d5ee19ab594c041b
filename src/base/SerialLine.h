// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <memory>

namespace quokka {

// The modem lines of one serial port: RTS/DTR out (keying a radio), CD/CTS/DSR in (push-to-talk).
// An interface so that tests can script line edges: pseudo-terminals have no modem lines.
class SerialLine {
public:
    struct Inputs {
        bool cd = false;
        bool cts = false;
        bool dsr = false;
    };

    virtual ~SerialLine() = default;

    virtual QString name() const = 0;
    virtual bool isOpen() const = 0;
    virtual void setRts(bool high) = 0;
    virtual void setDtr(bool high) = 0;
    virtual Inputs inputs() const = 0;
};


// Opens `name` as a real port through QSerialPort, without hardware flow control (the lines are
// ours to drive). On failure returns nullptr and puts the system's error text in `error`.
std::unique_ptr<SerialLine> openSerialLine(const QString& name, QString* error);

} // namespace quokka
