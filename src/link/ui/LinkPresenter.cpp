// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/ui/LinkPresenter.h"

#include "shell/Dialogs.h"
#include "shell/MainPage.h"
#include "shell/MainWindow.h"
#include "shell/Toast.h"
#include "shell/TransmitBar.h"
#include "audio/LevelMeter.h"
#include "config/lang/Texts.h"
#include "link/ActivityTimer.h"
#include "link/LinkController.h"
#include "link/RefusalReason.h"

#include <QTabWidget>

namespace quokka {
namespace {

// Turns the signals of the link controller and the activity timer into button looks, error boxes
// and notices. The constructor does all the wiring, and the handlers then repaint the Connect
// button, the Settings tab and the transmit button, sharing showIdle for the resting look. The
// transmit button is enabled at rest only once a session exists. A repeating timer feeds the level
// bar independently of those signals. Two failures, a refused login and a sound output that cannot
// be opened, end by calling closeProgram.
const QString kArrow = QStringLiteral(" \u2192 ");

} // namespace

// The link, the activity timer and the meter are kept as references, so they must outlive the
// presenter: the timer started here reads the meter until the presenter is destroyed.
LinkPresenter::LinkPresenter(Needs needs, QObject* parent) : QObject(parent), n_(std::move(needs))
{
    LinkController& link = n_.link;
    connect(&n_.shell.mainPage, &MainPage::connectClicked, &link, &LinkController::toggleConnection);
    connect(&link, &LinkController::connected, this, &LinkPresenter::showConnected);
    connect(&link, &LinkController::disconnected, this, [this] { showDisconnected(n_.shell.texts("BTN_CONNECT")); });
    // Waiting for a reconnection looks like being disconnected apart from the caption, so the
    // Settings tab is open then too.
    connect(&link, &LinkController::reconnecting, this, [this] { showDisconnected(n_.shell.texts("BTN_RECONNECTING")); });
    connect(&link, &LinkController::noRoomSelected, this,
            [this] { n_.shell.dialogs.showError(&n_.shell.window, n_.shell.texts("TITULO_APP"), n_.shell.texts("ROOM_SELE")); });
    connect(&link, &LinkController::refused, this, &LinkPresenter::onRefused);
    connect(&link, &LinkController::audioOutputFailed, this, [this](const QString& error) {
        n_.shell.dialogs.showError(&n_.shell.window, n_.shell.texts("BOX_AUDIO_ERROR"), error);
        // Called after the box so that the operator gets the reason first; status 1 here, while a
        // refused login closes with 0.
        n_.closeProgram(1);
    });
    // A sound output lost in the middle of a session, as the sound input's loss is shown: the box
    // stays until the operator has seen it (one at a time however often the device comes and
    // goes), the return is a notice.
    connect(&link, &LinkController::audioOutputLost, this, [this] {
        if (outputLostShown_)
            return;
        // Raised just for the duration of showError: a loss reported during that call stops at the
        // check above, and one reported after it gets a box of its own.
        outputLostShown_ = true;
        n_.shell.dialogs.showError(&n_.shell.window, n_.shell.texts("BOX_ERROR"), n_.shell.texts("AUDIO_OUTPUT_LOST"));
        outputLostShown_ = false;
    });
    connect(&link, &LinkController::audioOutputBack, this,
            [this] { n_.shell.toast.showToast(n_.shell.texts("AUDIO_OUTPUT_BACK"), Qt::blue, 150); });
    connect(&link, &LinkController::masterNotFound, this, [this](const QString& host) {
        n_.shell.dialogs.showError(&n_.shell.window, n_.shell.texts("BOX_ERROR"), n_.shell.texts.format("MASTER_NOT_FOUND", host));
    });
    // Presses before the session exists would go nowhere: the button waits for it.
    connect(&link, &LinkController::sessionStarted, this, [this] { showIdle(true); });
    connect(&n_.activity, &ActivityTimer::statusApplied, this, &LinkPresenter::applyStatus);

    // The meter follows the audio threads' level; reading an atomic 20 times a second is all it costs.
    meterTimer_.setInterval(50);
    connect(&meterTimer_, &QTimer::timeout, this, [this] { n_.shell.transmitBar.setLevel(n_.meter.value()); });
    meterTimer_.start();
}

void LinkPresenter::showConnected()
{
    n_.shell.window.tabs()->setTabEnabled(MainWindow::TabSettings, false);
    n_.shell.mainPage.showConnectButton(n_.shell.texts("BTN_DISCONNECT"), QStringLiteral("blue"), QStringLiteral("white"));
    // Works for either order of signals: a session that already exists enables the button here,
    // otherwise sessionStarted does it later.
    showIdle(n_.link.session() != nullptr);
}

void LinkPresenter::showIdle(bool transmitEnabled)
{
    n_.shell.transmitBar.setTransmitLook({n_.ownCallsign(), QStringLiteral("white"), QStringLiteral("black"),
                                          QStringLiteral("black"), transmitEnabled});
}

void LinkPresenter::showDisconnected(const QString& caption)
{
    n_.shell.window.tabs()->setTabEnabled(MainWindow::TabSettings, true);
    n_.shell.mainPage.showConnectButton(caption, QStringLiteral("white"), QStringLiteral("black"));
    showIdle(false);
}

void LinkPresenter::applyStatus(const ActivityChange& change)
{
    // Callsign and room are read afresh at each change, so nothing here goes stale when either of
    // them changes.
    const QString own = n_.ownCallsign();
    const QString room = n_.link.currentRoom();
    switch (change.status) {
    case ActivityStatus::Receiving:
        n_.shell.transmitBar.setTransmitLook(
            {change.hisCall + kArrow + room, QStringLiteral("blue"), QStringLiteral("black"), QStringLiteral("white"), false});
        break;
    case ActivityStatus::Transmitting:
        n_.shell.transmitBar.setTransmitLook(
            {own + kArrow + room, QStringLiteral("red"), QStringLiteral("white"), QStringLiteral("white"), true});
        break;
    // Every status other than receiving and transmitting returns to the resting look. The level
    // drops to zero at once, and the next timer tick shows the meter's own value again.
    default:
        showIdle(change.connected && n_.link.session() != nullptr);
        n_.shell.transmitBar.setLevel(0);
        break;
    }
}

void LinkPresenter::onRefused(int reason)
{
    n_.shell.dialogs.showError(&n_.shell.window, n_.shell.texts("BOX_ERROR"), RefusalReason::message(n_.shell.texts, reason));
    n_.closeProgram(0);
}

} // namespace quokka
