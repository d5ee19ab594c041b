// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/SerialPortThread.h"

#include <QObject>
#include <QThread>

namespace quokka {

// Confines a serial line to one thread by posting each request to receiver_, whose event loop runs
// there. open() creates the port through run(), the accessors use it the same way, and the
// destructor releases it there before the thread ends.
SerialPortThread::SerialPortThread(QString name)
    : name_(std::move(name)), thread_(std::make_unique<QThread>()), receiver_(std::make_unique<QObject>())
{
    thread_->setObjectName(QStringLiteral("serial ") + name_);
    receiver_->moveToThread(thread_.get());
    thread_->start();
}

std::unique_ptr<SerialLine> SerialPortThread::open(const QString& name, const Opener& opener, QString* error)
{
    std::unique_ptr<SerialPortThread> line(new SerialPortThread(name));
    QString failure;
    // Capturing locals by reference works because run() returns only after the request has
    // finished.
    line->run([&] { line->port_ = opener(name, &failure); });
    if (!line->port_) {
        if (error)
            *error = failure;
        return nullptr;
    }
    return line;
}

SerialPortThread::~SerialPortThread()
{
    // The port goes first, while the event loop can still carry out the request; after quit() a
    // blocking call would wait for ever.
    run([this] { port_.reset(); });
    thread_->quit();
    thread_->wait();
    receiver_.reset(); // its thread has ended: nothing can be delivered to it any more
}

void SerialPortThread::run(const std::function<void()>& request) const
{
    // A blocking queued call from the port's own thread would deadlock, so the request runs
    // directly there.
    if (QThread::currentThread() == thread_.get())
        request();
    else
        QMetaObject::invokeMethod(receiver_.get(), request, Qt::BlockingQueuedConnection);
}

bool SerialPortThread::isOpen() const
{
    bool open = false;
    run([&] { open = port_ && port_->isOpen(); });
    return open;
}

void SerialPortThread::setRts(bool high)
{
    run([&] { port_->setRts(high); });
}

void SerialPortThread::setDtr(bool high)
{
    run([&] { port_->setDtr(high); });
}

SerialLine::Inputs SerialPortThread::inputs() const
{
    Inputs lines;
    run([&] { lines = port_->inputs(); });
    return lines;
}

} // namespace quokka
