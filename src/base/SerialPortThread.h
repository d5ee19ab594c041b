// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/SerialLine.h"

#include <QString>
#include <functional>
#include <memory>

class QObject;
class QThread;

namespace quokka {

// A serial line whose port is opened, used and closed on one thread of its own. A QSerialPort
// belongs to the thread that made it and is not to be used from any other; yet the RX-control
// line is read by the capture thread while the keying line is set on the GUI thread, and when
// both settings name one port, both reach the same QSerialPort. Here every call is a request to
// the port's thread, carried out in the order made and answered before it returns.
class SerialPortThread final : public SerialLine {
public:
    using Opener = std::function<std::unique_ptr<SerialLine>(const QString& name, QString* error)>;

    // Starts the thread and opens `name` on it through `opener`. On failure returns null with the
    // opener's text in `error`, and the thread is gone again.
    static std::unique_ptr<SerialLine> open(const QString& name, const Opener& opener, QString* error);

    ~SerialPortThread() override; // closes the port on its thread, then ends the thread
    SerialPortThread(const SerialPortThread&) = delete;
    SerialPortThread& operator=(const SerialPortThread&) = delete;

    QString name() const override { return name_; }
    bool isOpen() const override;
    void setRts(bool high) override;
    void setDtr(bool high) override;
    Inputs inputs() const override;

private:
    explicit SerialPortThread(QString name);
    // Runs `request` on the port's thread and waits for it.
    void run(const std::function<void()>& request) const;

    QString name_;
    std::unique_ptr<QThread> thread_;
    std::unique_ptr<QObject> receiver_; // lives on thread_: where the requests are delivered
    std::unique_ptr<SerialLine> port_;  // made, used and destroyed on thread_ only
};

} // namespace quokka
