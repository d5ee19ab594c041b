// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "aprs/AprsClient.h"
#include "aprs/ui/AprsPage.h"
#include "config/lang/Texts.h"
#include "shell/Toast.h"
#include "support/LocalNetwork.h"
#include "support/QtApp.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QWidget>
#include <memory>

namespace quokka::test {

// Pumps this thread's events meanwhile: the client's signals come through them.
inline bool waitForLines(const testnet::AprsIsControl& server, std::size_t count, int timeoutMs = 5000)
{
    // At least, not exactly: several lines can arrive between two looks at the count.
    return waitFor([&] { return server.received().size() >= count; }, timeoutMs);
}

// The APRS tab of N0CALL against the local network's APRS-IS server, in a window of its own.
struct ChatTab {
    explicit ChatTab(const char* testName, AprsTimings timings = {}) : net(testName), server(net.aprsIs())
    {
        fields.on = true;
        fields.host = server.host();
        fields.port = QString::number(server.port());
        fields.ssid = QStringLiteral("11");
        // The client asks for the fields through this function, so a test can change them after
        // construction.
        client = std::make_unique<AprsClient>(QStringLiteral("N0CALL"), QStringLiteral("https://www.qrz.com"),
                                              [this] { return fields; }, timings);
        toast = new Toast(&window);
        page = new AprsPage(texts, *client, toast, &window);
        page->setTabIsCurrent([this] { return aprsTabCurrent; });
    }

    bool logIn()
    {
        // The spy must exist before start(), or it could miss the signal. The two lines awaited
        // are the login and the filter.
        QSignalSpy spy(client.get(), &AprsClient::loggedIn);
        return client->start() && waitForLines(server, 2) && waitFor([&] { return spy.count() == 1; });
    }

    QStringList chat() const
    {
        // Splitting an empty text would give one empty line, so an empty chat is returned as no
        // lines at all.
        const QString text = page->textCons()->toPlainText();
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }

    // With an empty chat the index is -1, for which value() gives an empty string instead of
    // failing.
    QString lastLine() const { return chat().value(chat().size() - 1); }

    // The operator types a message and presses Send.
    void send(const QString& to, const QString& text, bool numbered)
    {
        page->destination()->setText(to);
        page->message()->setText(text);
        (numbered ? page->confirmed() : page->unconfirmed())->click();
        page->sendButton();
    }

    QString toastText() const
    {
        // Empty when no toast is up or it holds no label.
        QWidget* shown = toast->current();
        const QLabel* label = shown ? shown->findChild<QLabel*>() : nullptr;
        return label ? label->text() : QString();
    }

    QString connectionText() const { return page->connectionState()->text(); }

    // Order matters: server refers into net, so net comes first. Members are destroyed in reverse,
    // so the window goes before the client and texts that the page was built with.
    LocalNetwork net;
    testnet::AprsIsControl& server;
    AprsFields fields;
    Texts texts{Texts::Language::English};
    std::unique_ptr<AprsClient> client;
    QWidget window;
    Toast* toast;
    AprsPage* page;
    // Read by the page through the function set in the constructor; a test sets it to true to act
    // as if the tab were in front.
    bool aprsTabCurrent = false;
};

} // namespace quokka::test
