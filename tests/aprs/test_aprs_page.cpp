// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Toast.h"
#include "aprs/AprsClient.h"
#include "support/LocalNetwork.h"
#include "support/QtApp.h"
#include "aprs/ui/AprsPage.h"
#include "config/lang/Texts.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace quokka;

namespace {

// Pumps this thread's events meanwhile: the client's signals come through them.
bool waitForLines(const testnet::AprsIsControl& server, std::size_t count)
{
    return test::waitFor([&] { return server.received().size() >= count; });
}

// The APRS tab of N0CALL against the local network's APRS-IS server, in a window of its own.
struct ChatTab {
    explicit ChatTab(const char* testName) : net(testName), server(net.aprsIs())
    {
        fields.on = true;
        fields.host = server.host();
        fields.port = QString::number(server.port());
        fields.ssid = QStringLiteral("11");
        client = std::make_unique<AprsClient>(QStringLiteral("N0CALL"), QStringLiteral("https://www.qrz.com"),
                                              [this] { return fields; });
        toast = new Toast(&window);
        page = new AprsPage(texts, *client, toast, &window);
        page->setTabIsCurrent([this] { return aprsTabCurrent; });
    }

    bool logIn()
    {
        QSignalSpy spy(client.get(), &AprsClient::loggedIn);
        return client->start() && waitForLines(server, 2)
            && test::waitFor([&] { return spy.count() == 1; });
    }

    QStringList chat() const
    {
        const QString text = page->textCons()->toPlainText();
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }

    QString toastText() const
    {
        QWidget* shown = toast->current();
        const QLabel* label = shown ? shown->findChild<QLabel*>() : nullptr;
        return label ? label->text() : QString();
    }

    test::LocalNetwork net;
    testnet::AprsIsControl& server;
    AprsFields fields;
    Texts texts{Texts::Language::English};
    std::unique_ptr<AprsClient> client;
    QWidget window;
    Toast* toast;
    AprsPage* page;
    bool aprsTabCurrent = false;
};

const QString kTime = QStringLiteral("[0-2][0-9]:[0-5][0-9]");

} // namespace

TEST(AprsPage, ShowsWhatArrivesWithAToastOnlyFromOtherTabs)
{
    ChatTab tab("AprsPage.ShowsWhatArrives");
    ASSERT_TRUE(tab.logIn());

    tab.server.send("W1AW-7>APRS::N0CALL   :hello{12\r\n");
    ASSERT_TRUE(test::waitFor([&] { return tab.chat().size() == 1; }));
    EXPECT_EQ(tab.toastText(), QStringLiteral("Got APRS message from W1AW-7\t: hello"));

    tab.toast->showToast(QStringLiteral("other"), Qt::red, 0);
    tab.aprsTabCurrent = true;
    tab.server.send("W1AW>APRS::N0CALL   :rej00001\r\n"
                     "K1ABC>APRS::N0CALL   :while looking\r\n"
                     "W1AW>APRS::N0CALL   :ack00001\r\n");
    ASSERT_TRUE(test::waitFor([&] { return tab.chat().size() == 3; }));
    test::processEventsFor(50);
    EXPECT_EQ(tab.toastText(), QStringLiteral("other"));

    const QStringList chat = tab.chat();
    ASSERT_EQ(chat.size(), 3);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^De\t W1AW-7\t HORA\t %1> hello$").arg(kTime)).match(chat[0]).hasMatch())
        << qPrintable(chat[0]);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^De\t K1ABC\t HORA\t %1> while looking$").arg(kTime)).match(chat[1]).hasMatch())
        << qPrintable(chat[1]);
    EXPECT_EQ(chat[2], QStringLiteral("De\t W1AW\t ===> Recibido!"));
}

TEST(AprsPage, SendsWhatTheOperatorTypes)
{
    ChatTab tab("AprsPage.SendsWhatTheOperatorTypes");
    ASSERT_TRUE(tab.logIn());

    QTest::keyClicks(tab.page->destination(), QStringLiteral("lu1abc"));
    EXPECT_EQ(tab.page->destination()->text(), QStringLiteral("LU1ABC"));
    EXPECT_TRUE(tab.page->unconfirmed()->isChecked());

    // Nothing to send: nothing happens, both entries kept.
    QTest::mouseClick(tab.page->send(), Qt::LeftButton);
    EXPECT_TRUE(tab.chat().isEmpty());
    EXPECT_EQ(tab.page->destination()->text(), QStringLiteral("LU1ABC"));

    tab.page->message()->setText(QStringLiteral("hola 50%1"));
    tab.page->confirmed()->click();
    QTest::mouseClick(tab.page->send(), Qt::LeftButton);
    ASSERT_TRUE(waitForLines(tab.server, 3));
    EXPECT_EQ(tab.server.lines().at(2), QByteArray("N0CALL>APZQKA,TCPIP*,qAC,QUOKKA-10::LU1ABC   :hola 50%1{00001\r\n"));
    ASSERT_EQ(tab.chat().size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Para\t LU1ABC\t HORA\t ") + kTime + QStringLiteral("> hola 50%1$")).match(tab.chat()[0]).hasMatch())
        << qPrintable(tab.chat()[0]);
    EXPECT_TRUE(tab.page->message()->text().isEmpty());
    EXPECT_EQ(tab.page->destination()->text(), QStringLiteral("LU1ABC"));

    // The server goes away: the next message stays in its entry and the chat gets no line.
    QSignalSpy ended(tab.client.get(), &AprsClient::connectionEnded);
    tab.server.closeClient();
    ASSERT_TRUE(test::waitFor([&] { return ended.count() == 1; }));
    tab.page->message()->setText(QStringLiteral("anyone there?"));
    tab.page->sendButton();
    EXPECT_EQ(tab.page->message()->text(), QStringLiteral("anyone there?"));
    EXPECT_EQ(tab.chat().size(), 1);
}

TEST(AprsPage, SaysWhyAMessageBreakingTheAprsRulesIsNotSent)
{
    ChatTab tab("AprsPage.MessageRules");
    ASSERT_TRUE(tab.logIn());

    const QString longest = QString(66, QLatin1Char('a')) + QStringLiteral("ñ");
    struct Case {
        QString destination;
        QString text;
        const char* said;
    };
    const Case cases[] = {
        {QStringLiteral("LU1ABC"), longest + QLatin1Char('b'), "Not sent: an APRS message holds at most 67 characters."},
        {QStringLiteral("LU1ABC"), QStringLiteral("a|b"), "Not sent: an APRS message cannot hold the characters | ~ {"},
        {QStringLiteral("LU1ABC"), QStringLiteral("a~b"), "Not sent: an APRS message cannot hold the characters | ~ {"},
        {QStringLiteral("LU1ABC"), QStringLiteral("a{b"), "Not sent: an APRS message cannot hold the characters | ~ {"},
        {QStringLiteral("LU1ABCD-15"), QStringLiteral("hi"),
         "Not sent: the destination callsign must have 1 to 9 characters, without ':'."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        tab.page->destination()->setText(c.destination);
        tab.page->message()->setText(c.text);
        tab.page->confirmed()->click();
        tab.page->sendButton();
        EXPECT_EQ(tab.chat().value(tab.chat().size() - 1), QString::fromUtf8(c.said));
        EXPECT_EQ(tab.page->message()->text(), c.text); // kept, to be mended
    }
    EXPECT_EQ(tab.client->nextMessageNumber(), 1);

    // Sixty-seven characters go out; nothing refused went before them.
    tab.page->destination()->setText(QStringLiteral("LU1ABC"));
    tab.page->message()->setText(longest);
    tab.page->sendButton();
    ASSERT_TRUE(waitForLines(tab.server, 3));
    test::processEventsFor(50);
    const std::vector<QByteArray> lines = tab.server.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines.at(2), QStringLiteral("N0CALL>APZQKA,TCPIP*,qAC,QUOKKA-10::LU1ABC   :%1{00001\r\n").arg(longest).toUtf8());
}
