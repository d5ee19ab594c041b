// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/Settings.h"
#include "config/lang/Texts.h"
#include "support/ScriptedSerialLine.h"
#include "link/SerialControlPorts.h"
#include "link/SerialRadioKey.h"
#include "support/QtApp.h"

#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <thread>

using namespace quokka;

namespace {

struct Case {
    const char* what;
    QString rxPort;
    QString txPort;
    QString txCtrl;
    QStringList found;    // what discovery listed
    QStringList failing;  // listed, but opening fails
    QStringList expectedErrors;
    QStringList expectedOpens;
    bool shared;
};

// The threads a port was made, used and destroyed on.
struct PortThreads {
    std::mutex mutex;
    std::set<std::thread::id> seen;
    void note()
    {
        std::lock_guard lock(mutex);
        seen.insert(std::this_thread::get_id());
    }
};

// A scripted port that notes every thread that touches it, as a QSerialPort would need to.
class ThreadNotingLine final : public SerialLine {
public:
    ThreadNotingLine(QString name, PortThreads& threads) : line_(std::move(name)), threads_(threads) { threads_.note(); }
    ~ThreadNotingLine() override { threads_.note(); }

    QString name() const override { return line_.name(); }
    bool isOpen() const override { return threads_.note(), line_.isOpen(); }
    void setRts(bool high) override { threads_.note(), line_.setRts(high); }
    void setDtr(bool high) override { threads_.note(), line_.setDtr(high); }
    Inputs inputs() const override { return threads_.note(), line_.inputs(); }

    test::ScriptedSerialLine line_;

private:
    PortThreads& threads_;
};

} // namespace

// RX and TX control on one port: the capture thread polls its input lines while the GUI thread
// keys the radio on it. The port is only ever touched by one thread, neither of theirs, and both
// still get through to it.
TEST(SerialControlPorts, APortSharedByRxAndTxIsTouchedByOneThreadOnly)
{
    test::ensureApplication();
    const Texts english(Texts::Language::English);
    PortThreads threads;
    ThreadNotingLine* port = nullptr;
    {
        SerialControlPorts ports([&](const QString& name, QString*) -> std::unique_ptr<SerialLine> {
            auto made = std::make_unique<ThreadNotingLine>(name, threads);
            port = made.get();
            return made;
        });
        Settings settings;
        settings.rxPort = settings.txPort = QStringLiteral("/dev/ttyS0");
        settings.txControl = QStringLiteral("Serial RTS");
        ASSERT_TRUE(ports.open(settings, {settings.rxPort}, english).isEmpty());
        ASSERT_NE(port, nullptr);
        ASSERT_EQ(ports.rx(), ports.tx());
        port->line_.cd = true;

        std::atomic<int> carrierSeen{0};
        std::thread capture([&, rx = ports.rx()] {
            for (int i = 0; i < 200; ++i) {
                if (rx->isOpen() && rx->inputs().cd)
                    ++carrierSeen;
            }
        });
        SerialRadioKey keying(ports.tx(), settings.txControl);
        for (int i = 0; i < 200; ++i)
            keying.key(i % 2 == 0);
        capture.join();
        EXPECT_EQ(carrierSeen.load(), 200);
        EXPECT_FALSE(port->line_.rts.load()) << "the last step lowered the line";
    }
    std::lock_guard lock(threads.mutex);
    EXPECT_EQ(threads.seen.size(), 1u) << "made, used and closed on one thread";
    EXPECT_FALSE(threads.seen.contains(std::this_thread::get_id())) << "not the GUI thread";
}

TEST(SerialControlPorts, OpensWhatIsConfiguredAndFound)
{
    test::ensureApplication(); // each port has a thread with an event loop
    const Texts english(Texts::Language::English);
    const QString busy = QStringLiteral("Permission denied");
    const QList<Case> cases = {
        {"nothing configured", "", "", "Manual", {"/dev/ttyS0"}, {}, {}, {}, false},
        {"rx missing", "/dev/ttyUSB9", "", "Manual", {"/dev/ttyS0"}, {},
         {"Port /dev/ttyUSB9 does not exist or is being used by another program."}, {}, false},
        {"rx and tx on one port", "/dev/ttyS0", "/dev/ttyS0", "Serial RTS", {"/dev/ttyS0"}, {}, {}, {"/dev/ttyS0"}, true},
        {"two ports", "/dev/ttyS0", "/dev/ttyS1", "Serial DTR", {"/dev/ttyS0", "/dev/ttyS1"}, {}, {},
         {"/dev/ttyS0", "/dev/ttyS1"}, false},
        {"open fails with the system's text", "/dev/ttyS0", "", "Manual", {"/dev/ttyS0"}, {"/dev/ttyS0"}, {busy},
         {"/dev/ttyS0"}, false},
        {"same failing port reported once", "/dev/ttyS0", "/dev/ttyS0", "Serial RTS", {"/dev/ttyS0"}, {"/dev/ttyS0"},
         {busy}, {"/dev/ttyS0"}, false},
        {"tx missing", "", "COM7", "Serial RTS", {}, {},
         {"Port COM7 does not exist or is being used by another program."}, {}, false},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList opened;
        std::vector<test::ScriptedSerialLine*> lines;
        SerialControlPorts ports([&](const QString& name, QString* error) -> std::unique_ptr<SerialLine> {
            opened << name;
            if (c.failing.contains(name)) {
                *error = busy;
                return nullptr;
            }
            auto line = std::make_unique<test::ScriptedSerialLine>(name);
            lines.push_back(line.get());
            return line;
        });
        Settings settings;
        settings.rxPort = c.rxPort;
        settings.txPort = c.txPort;
        settings.txControl = c.txCtrl;

        EXPECT_EQ(ports.open(settings, c.found, english), c.expectedErrors);
        EXPECT_EQ(opened, c.expectedOpens);
        if (c.shared) {
            ASSERT_NE(ports.rx(), nullptr);
            EXPECT_EQ(ports.rx(), ports.tx());
        }
    }
}

TEST(SerialControlPorts, KeyingLineStartsReleased)
{
    test::ensureApplication(); // each port has a thread with an event loop
    const Texts english(Texts::Language::English);
    for (const QString& txCtrl : {QStringLiteral("Serial RTS"), QStringLiteral("Serial DTR")}) {
        test::ScriptedSerialLine* line = nullptr;
        SerialControlPorts ports([&](const QString& name, QString*) -> std::unique_ptr<SerialLine> {
            auto made = std::make_unique<test::ScriptedSerialLine>(name);
            line = made.get();
            return made;
        });
        Settings settings;
        settings.txPort = QStringLiteral("/dev/ttyS0");
        settings.txControl = txCtrl;
        ports.open(settings, {QStringLiteral("/dev/ttyS0")}, english);
        ASSERT_NE(line, nullptr);
        // Only the line that keys the radio is dropped; the other stays as the port had it.
        EXPECT_EQ(line->rts.load(), txCtrl != QLatin1String("Serial RTS")) << txCtrl.toStdString();
        EXPECT_EQ(line->dtr.load(), txCtrl != QLatin1String("Serial DTR")) << txCtrl.toStdString();
    }
}

TEST(SerialControlPorts, ASaveReopensOnlyWhenAPortNameChanged)
{
    test::ensureApplication(); // each port has a thread with an event loop
    const Texts english(Texts::Language::English);
    const QStringList found = {QStringLiteral("/dev/ttyS0"), QStringLiteral("/dev/ttyS1")};
    QStringList opened;
    std::vector<test::ScriptedSerialLine*> lines;
    SerialControlPorts ports([&](const QString& name, QString*) -> std::unique_ptr<SerialLine> {
        opened << name;
        auto line = std::make_unique<test::ScriptedSerialLine>(name);
        lines.push_back(line.get());
        return line;
    });
    Settings settings;
    settings.rxPort = QStringLiteral("/dev/ttyUSB9"); // missing: reported once
    settings.txPort = QStringLiteral("/dev/ttyS0");
    settings.txControl = QStringLiteral("Serial RTS");
    EXPECT_EQ(ports.open(settings, found, english).size(), 1);

    // The mode changes, the ports do not: nothing reopened, nothing reported again, and the line
    // of the new mode is released.
    settings.txControl = QStringLiteral("Serial DTR");
    EXPECT_TRUE(ports.apply(settings, found, english).isEmpty());
    EXPECT_EQ(opened, QStringList{QStringLiteral("/dev/ttyS0")});
    EXPECT_FALSE(lines.back()->dtr.load());

    // Another port: both opened anew.
    settings.rxPort.clear();
    settings.txPort = QStringLiteral("/dev/ttyS1");
    EXPECT_TRUE(ports.apply(settings, found, english).isEmpty());
    EXPECT_EQ(opened, (QStringList{QStringLiteral("/dev/ttyS0"), QStringLiteral("/dev/ttyS1")}));
    ASSERT_NE(ports.tx(), nullptr);
    EXPECT_EQ(ports.tx()->name(), QStringLiteral("/dev/ttyS1"));
    EXPECT_EQ(ports.rx(), nullptr);
}
