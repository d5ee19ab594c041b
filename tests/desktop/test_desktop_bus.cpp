// SPDX-License-Identifier: GPL-3.0-or-later
// Test environment: no-keyring
// The desktop's notification service and its global-shortcuts portal, played by the test on a
// private session bus: notices and their clicks, a desktop without either, and the portal's
// session, binding and key presses with its Request/Response answers.
#include "desktop/DesktopNotifications.h"
#include "desktop/GlobalShortcutsPortal.h"
#include "support/DesktopBusServices.h"
#include "support/QtApp.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <optional>

using namespace quokka;
using Portal = test::ShortcutsPortal;
using State = GlobalShortcutsPortal::State;

namespace {

// Tests that need a fake service build it before the client object, send a request, then run the
// event loop until the asynchronous answer has changed the client's state. What the fake recorded
// shows what went out over D-Bus; signal spies, openCount() and state() show what came back. An
// expectation that nothing happens has no signal to wait for, so it follows a short fixed spell of
// event processing. Fakes and clients are locals, so no test inherits another's notices or
// session.
class DesktopBus : public ::testing::Test {
protected:
    // Signals and replies from D-Bus arrive through Qt's event loop, which needs an application
    // object before a test body runs.
    void SetUp() override { test::ensureApplication(); }
};

} // namespace

TEST_F(DesktopBus, ANoticeCarriesItsTextsAndItsClickGivesBackItsTagOnce)
{
    test::NotificationService service;
    ASSERT_TRUE(service.registered());
    DesktopNotifications notifications;
    QSignalSpy clicked(&notifications, &DesktopNotifications::clicked);

    notifications.show(QStringLiteral("Alarms"), QStringLiteral("EA1BOT on TEST"), QStringLiteral("Open"), 4);
    notifications.show(QStringLiteral("APRS message from W1AW"), QStringLiteral("hello"), QStringLiteral("Open"), 5);
    // The service hands out each id in its reply, and a click names only that id, so both replies
    // must be in before a click can be matched to its tag.
    ASSERT_TRUE(test::waitFor([&] { return notifications.openCount() == 2; }));
    ASSERT_EQ(service.notices.size(), 2);
    EXPECT_EQ(service.notices[0].appName, QStringLiteral("Quokka"));
    EXPECT_EQ(service.notices[0].title, QStringLiteral("Alarms"));
    EXPECT_EQ(service.notices[0].body, QStringLiteral("EA1BOT on TEST"));
    // Actions travel as a flat list of key and label pairs: these two strings are one action, key
    // "default" with label "Open".
    EXPECT_EQ(service.notices[0].actions, (QStringList{"default", "Open"})) << "the click is the default action";

    // The second notice is clicked, so the expected 5 cannot come from simply reporting the first
    // tag, 4.
    service.click(service.notices[1].id);
    ASSERT_TRUE(clicked.wait());
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked[0][0].toInt(), 5);

    // A second click on the same notice, a notice closed by the desktop, one never shown: nothing.
    service.click(service.notices[1].id);
    service.close(service.notices[0].id);
    // The count falls from 2 to 0 because the click forgets one notice and the close the other;
    // only then do the late clicks below test forgotten ids.
    ASSERT_TRUE(test::waitFor([&] { return notifications.openCount() == 0; }));
    service.click(service.notices[0].id);
    service.click(99);
    test::processEventsFor(100);
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(DesktopBus, WithoutANotificationServiceTheNoticeIsDroppedWithoutWaiting)
{
    DesktopNotifications notifications;
    QSignalSpy notShown(&notifications, &DesktopNotifications::notShown);
    notifications.show(QStringLiteral("Alarms"), QStringLiteral("EA1BOT on TEST"), QStringLiteral("Open"), 4);
    // No events have been processed since show(), so the failure can only be reported in the wait
    // below.
    EXPECT_EQ(notShown.count(), 0) << "the call went out and show() returned";
    ASSERT_TRUE(notShown.wait());
    EXPECT_EQ(notifications.openCount(), 0);
}

TEST_F(DesktopBus, ThePortalsAnswerDecidesWhetherTheShortcutIsBound)
{
    struct Case {
        const char* what;
        std::optional<Portal::Answer> portal; // none: no portal on the bus
        bool withInterface;
        State expected;
    };
    const Case cases[] = {
        {"a portal that grants it", Portal::Answer::Grant, true, State::Bound},
        {"the operator cancels the portal's question", Portal::Answer::OperatorCancels, true, State::Refused},
        {"no portal at all", std::nullopt, true, State::Absent},
        {"a portal without global shortcuts", Portal::Answer::Grant, false, State::Absent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the client so that it outlives it, and destroyed with each pass so that
        // the next case starts without this portal.
        std::optional<Portal> portal;
        if (c.portal) {
            portal.emplace(*c.portal, c.withInterface);
            ASSERT_TRUE(portal->registered());
        }
        GlobalShortcutsPortal shortcuts(QStringLiteral("ptt"), QStringLiteral("PTT key"));
        QSignalSpy pressed(&shortcuts, &GlobalShortcutsPortal::pressed);
        shortcuts.start();
        EXPECT_EQ(shortcuts.state(), State::Asking) << "nothing is waited for";
        ASSERT_TRUE(test::waitFor([&] { return shortcuts.state() != State::Asking; }));
        EXPECT_EQ(shortcuts.state(), c.expected);
        if (c.expected != State::Bound) {
            EXPECT_FALSE(shortcuts.reason().isEmpty());
        }
        // The refused case is pressed too and must count 0; without the interface there is nothing
        // to press through.
        if (portal && c.withInterface) {
            portal->press(QStringLiteral("ptt"));
            test::processEventsFor(100);
            EXPECT_EQ(pressed.count(), c.expected == State::Bound ? 1 : 0);
        }
    }
}

TEST_F(DesktopBus, TheBoundKeyPressesAndReleasesUntilTheSessionIsClosed)
{
    Portal portal;
    ASSERT_TRUE(portal.registered());
    GlobalShortcutsPortal shortcuts(QStringLiteral("ptt"), QStringLiteral("PTT key"));
    QSignalSpy pressed(&shortcuts, &GlobalShortcutsPortal::pressed);
    QSignalSpy released(&shortcuts, &GlobalShortcutsPortal::released);
    shortcuts.start();
    ASSERT_TRUE(test::waitFor([&] { return shortcuts.state() == State::Bound; }));
    // The order matters: shortcuts are bound to a session, so it has to exist first.
    EXPECT_EQ(portal.requests, (QStringList{"CreateSession", "BindShortcuts"}));
    EXPECT_EQ(portal.boundShortcuts, QStringList{"ptt"});
    shortcuts.start();
    test::processEventsFor(50);
    EXPECT_EQ(portal.requests.size(), 2) << "a bound shortcut is not asked for again";

    portal.press(QStringLiteral("ptt"));
    ASSERT_TRUE(pressed.wait());
    portal.release(QStringLiteral("ptt"));
    ASSERT_TRUE(released.wait());

    // Another shortcut of this session and this shortcut of another session are not ours.
    portal.press(QStringLiteral("other"));
    // The id matches here and only the session path differs, so the client has to compare both.
    portal.press(QStringLiteral("ptt"), QStringLiteral("/org/freedesktop/portal/desktop/session/x/other"));
    test::processEventsFor(100);
    EXPECT_EQ(pressed.count(), 1);

    shortcuts.stop();
    EXPECT_EQ(shortcuts.state(), State::Off);
    portal.press(QStringLiteral("ptt"));
    test::processEventsFor(100);
    EXPECT_EQ(pressed.count(), 1) << "no presses after the session is closed";
}
