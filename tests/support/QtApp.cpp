// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/QtApp.h"

#include <QApplication>

namespace quokka::test {

// Gives a test program its single offscreen application object and a way to run the event loop for
// a fixed time.
void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps using argc and argv after its constructor returns, so they are static to
    // live as long as it does.
    static int argc = 1;
    static char name[] = "quokka-test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv); // lives until the test program ends
}

void processEventsFor(int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
}

} // namespace quokka::test
