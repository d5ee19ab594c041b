// SPDX-License-Identifier: GPL-3.0-or-later
#include "aprs/ChatTab.h"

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

using test::ChatTab;
using test::waitForLines;

// Drives the APRS chat page from both ends: the tests type into its entries and press its buttons,
// while a server run by the test sends raw APRS-IS lines and records what reaches it. Each test
// builds its own ChatTab and logs in before anything else, which puts two lines on the server, so
// the first message is line index 2. What the page made of it is then read back as tab-separated
// chat lines, toast text and entry contents. Traffic is asynchronous, so checks wait for a count
// first, and a short spell of event processing follows where something extra must not turn up.
const QString kTime = QStringLiteral("[0-2][0-9]:[0-5][0-9]");

} // namespace

TEST(AprsPage, ShowsWhatArrivesWithAToastOnlyFromOtherTabs)
{
    ChatTab tab("AprsPage.ShowsWhatArrives");
    ASSERT_TRUE(tab.logIn());

    // The addressee is padded with spaces to nine characters before the colon. The sender's
    // message number, {12, must show in neither the toast nor the chat.
    tab.server.send("W1AW-7>APRS::N0CALL   :hello{12\r\n");
    ASSERT_TRUE(test::waitFor([&] { return tab.chat().size() == 1; }));
    EXPECT_EQ(tab.toastText(), QStringLiteral("Got APRS message from W1AW-7\t: hello"));

    // A toast with a text of its own serves as a marker: if one of the next three lines raised a
    // toast, this text would be replaced.
    tab.toast->showToast(QStringLiteral("other"), Qt::red, 0);
    tab.aprsTabCurrent = true;
    // Nothing has been sent, so rej00001 matches no message and leaves no chat line, while
    // ack00001 still gets one. That makes three lines with the first hello, not four.
    tab.server.send("W1AW>APRS::N0CALL   :rej00001\r\n"
                     "K1ABC>APRS::N0CALL   :while looking\r\n"
                     "W1AW>APRS::N0CALL   :ack00001\r\n");
    ASSERT_TRUE(test::waitFor([&] { return tab.chat().size() == 3; }));
    // The chat lines may be there before a toast would be, so give a wrong one time to appear.
    test::processEventsFor(50);
    EXPECT_EQ(tab.toastText(), QStringLiteral("other"));

    const QStringList chat = tab.chat();
    ASSERT_EQ(chat.size(), 3);
    // The time is matched by pattern because the clock runs on; the anchors hold the rest of the
    // line to the exact text.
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

    // Typed key by key, not set, so that the entry's own handling of input turns lower case into
    // capitals.
    QTest::keyClicks(tab.page->destination(), QStringLiteral("lu1abc"));
    EXPECT_EQ(tab.page->destination()->text(), QStringLiteral("LU1ABC"));
    EXPECT_TRUE(tab.page->unconfirmed()->isChecked());

    // Nothing to send: nothing happens, both entries kept.
    QTest::mouseClick(tab.page->send(), Qt::LeftButton);
    EXPECT_TRUE(tab.chat().isEmpty());
    EXPECT_EQ(tab.page->destination()->text(), QStringLiteral("LU1ABC"));

    // The %1 in the text is deliberate: it must come through as typed, both on the wire and in the
    // chat, and not be taken for a placeholder when the line is put together.
    tab.page->message()->setText(QStringLiteral("hola 50%1"));
    tab.page->confirmed()->click();
    QTest::mouseClick(tab.page->send(), Qt::LeftButton);
    // Two login lines and the message. The refused click above sent nothing, or index 2 would hold
    // something else.
    ASSERT_TRUE(waitForLines(tab.server, 3));
    EXPECT_EQ(tab.server.lines().at(2), QByteArray("N0CALL>APZQKA,TCPIP*,qAC,QUOKKA-10::LU1ABC   :hola 50%1{00001\r\n"));
    ASSERT_EQ(tab.chat().size(), 1);
    // The pattern is joined with + because the expected text itself contains %1, which arg() would
    // replace along with the time.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Para\t LU1ABC\t HORA\t ") + kTime
                                   + QStringLiteral("> hola 50%1\t \\[waiting for acknowledgement\\]$"))
                    .match(tab.chat()[0])
                    .hasMatch())
        << qPrintable(tab.chat()[0]);
    // A message that went out clears its entry, but the destination stays for the next one to the
    // same station.
    EXPECT_TRUE(tab.page->message()->text().isEmpty());
    EXPECT_EQ(tab.page->destination()->text(), QStringLiteral("LU1ABC"));

    // The server goes away: the next message stays in its entry and the chat says it was not sent.
    QSignalSpy ended(tab.client.get(), &AprsClient::connectionEnded);
    // The spy is already listening, so the end of the connection cannot slip by between closing
    // and waiting.
    tab.server.closeClient();
    ASSERT_TRUE(test::waitFor([&] { return ended.count() == 1; }));
    tab.page->message()->setText(QStringLiteral("anyone there?"));
    tab.page->sendButton();
    EXPECT_EQ(tab.page->message()->text(), QStringLiteral("anyone there?"));
    ASSERT_EQ(tab.chat().size(), 2);
    EXPECT_EQ(tab.chat()[1], QStringLiteral("Not sent: there is no connection to the APRS-IS server."));
}

TEST(AprsPage, SaysWhyAMessageBreakingTheAprsRulesIsNotSent)
{
    ChatTab tab("AprsPage.MessageRules");
    ASSERT_TRUE(tab.logIn());

    // 67 characters but 68 bytes in UTF-8, as ñ takes two: the limit counts characters, and a
    // count of bytes would refuse this text.
    const QString longest = QString(66, QLatin1Char('a')) + QStringLiteral("ñ");
    struct Case {
        QString destination;
        QString text;
        const char* said;
    };
    // Each row breaks one rule by the least possible: 68 characters, a single forbidden character,
    // or a callsign of 10 characters (LU1ABCD-15) where 9 fit.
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
        // Confirmed messages take a number, so a refused one that used a number up would show in
        // nextMessageNumber() below.
        tab.page->confirmed()->click();
        tab.page->sendButton();
        // value() gives an empty string for index -1, so an empty chat fails the comparison
        // instead of breaking the program.
        EXPECT_EQ(tab.chat().value(tab.chat().size() - 1), QString::fromUtf8(c.said));
        EXPECT_EQ(tab.page->message()->text(), c.text); // kept, to be mended
    }
    EXPECT_EQ(tab.client->nextMessageNumber(), 1);

    // Sixty-seven characters go out; nothing refused went before them.
    tab.page->destination()->setText(QStringLiteral("LU1ABC"));
    tab.page->message()->setText(longest);
    tab.page->sendButton();
    ASSERT_TRUE(waitForLines(tab.server, 3));
    // waitForLines is content once three lines are there; the pause lets a surplus one arrive
    // before the exact count.
    test::processEventsFor(50);
    const std::vector<QByteArray> lines = tab.server.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines.at(2), QStringLiteral("N0CALL>APZQKA,TCPIP*,qAC,QUOKKA-10::LU1ABC   :%1{00001\r\n").arg(longest).toUtf8());
}

namespace {

// Shortens the first pause to 150 ms so that a whole run of retries fits in a test, and limits a
// message to four copies, the number the "never answered" case expects.
AprsTimings quickRetries()
{
    AprsTimings timings;
    timings.retryFirst = std::chrono::milliseconds(150);
    timings.messageCopies = 4;
    return timings;
}

// Swaps the state at the end of a chat line: "... [waiting for acknowledgement]" becomes "...
// [rejected]". The cut is at the last '[', so a bracket earlier in the line is left alone.
QString withState(const QString& line, const char* state)
{
    return line.left(line.lastIndexOf(QLatin1Char('['))) + QStringLiteral("[%1]").arg(QLatin1String(state));
}

// How many copies of the line with this text reached the server.
std::size_t copiesOf(const testnet::AprsIsControl& server, const QByteArray& text)
{
    std::size_t copies = 0;
    for (const QByteArray& line : server.lines())
        copies += line.contains(text) ? 1 : 0;
    return copies;
}

} // namespace

TEST(AprsPage, ANumberedMessageIsSentAgainUntilAnsweredAndShowsWhatBecameOfIt)
{
    struct Case {
        const char* name;
        int lostCopies; // -1: nobody answers
        bool reject;
        const char* state;
        std::size_t copies; // that reached the server
    };
    // The copies expected are the lost ones plus the one that is answered, so 2 lost gives 3. With
    // no answer it is the full messageCopies, 4.
    const Case cases[] = {
        {"answered at once", 0, false, "acknowledged", 1},
        {"first copies lost", 2, false, "acknowledged", 3},
        {"rejected", 1, true, "rejected", 2},
        {"never answered", -1, false, "not acknowledged", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new tab for each case starts with an empty chat and numbers its messages from 00001
        // again, which the checks below rely on.
        ChatTab tab("AprsPage.Retries", quickRetries());
        if (c.lostCopies >= 0)
            tab.server.answerMessagesAs(QStringLiteral("W1AW"), c.lostCopies, c.reject);
        ASSERT_TRUE(tab.logIn());

        tab.send(QStringLiteral("W1AW"), QStringLiteral("are you there"), true);
        const QString sent = tab.chat().value(0);
        ASSERT_TRUE(sent.endsWith(QStringLiteral("> are you there\t [waiting for acknowledgement]"))) << qPrintable(sent);
        // Built from the line as first shown, time included: the state must change in place,
        // without a new line or a new time.
        const QString done = withState(sent, c.state);
        ASSERT_TRUE(test::waitFor([&] { return tab.chat().value(0) == done; }, 20000)) << qPrintable(tab.chat().join('\n'));
        // No copy follows an answer, nor the end of the last pause; had the copies gone on, at least
        // two more would have come meanwhile. One copy may have crossed the answer on its way.
        test::processEventsFor(600);
        const std::size_t copies = copiesOf(tab.server, "W1AW     :are you there{00001");
        EXPECT_GE(copies, c.copies);
        // One copy more is allowed only where an answer could cross it. Without an answer both
        // bounds meet at exactly 4.
        EXPECT_LE(copies, c.lostCopies < 0 ? c.copies : c.copies + 1);
        EXPECT_EQ(tab.chat().value(0), done);

        // An acknowledgement adds a chat line of its own; a rejection or silence shows only in the
        // message's state.
        const QStringList answerShown = c.reject || c.lostCopies < 0 ? QStringList() : QStringList{"De\t W1AW\t ===> Recibido!"};
        EXPECT_EQ(tab.chat().mid(1), answerShown);
        if (!answerShown.isEmpty()) {
            // The station answers a copy that crossed its answer: that answer is not shown again.
            tab.server.send("W1AW>APRS,TCPIP*::N0CALL   :ack1\r\n");
            // Lines are handled in the order sent, so once the marker shows, the ack before it has
            // been dealt with. Three lines (message, Recibido, marker) mean that ack1, the same
            // number without its zeros, added none.
            tab.server.send("K1ABC>APRS::N0CALL   :marker\r\n");
            ASSERT_TRUE(test::waitFor([&] { return tab.chat().size() == 3; }));
            EXPECT_TRUE(tab.lastLine().endsWith(QStringLiteral("> marker"))) << qPrintable(tab.lastLine());
        }
        if (c.lostCopies < 0) {
            // An answer after the last pause still tells that the message arrived.
            tab.server.send("W1AW>APRS,TCPIP*::N0CALL   :ack00001\r\n");
            EXPECT_TRUE(test::waitFor([&] { return tab.chat().value(0) == withState(done, "acknowledged"); }))
                << qPrintable(tab.chat().join('\n'));
        }
    }
}

TEST(AprsPage, AMessageItsSenderRepeatsIsAcknowledgedEachTimeButShownOnce)
{
    ChatTab tab("AprsPage.RepeatedMessage");
    ASSERT_TRUE(tab.logIn());

    // Three copies of one message (its sender missed our acknowledgements), then another message
    // with the same number from another station, and the first's next number to two addressees.
    const QByteArray copy = "W1AW-7>APRS,TCPIP*::N0CALL   :see you at 5{12\r\n";
    tab.server.send(copy);
    tab.server.send(copy);
    tab.server.send("W1AW-7>APRS,qAS,T2X::N0CALL   :see you at 5{12\r\n"); // by another way
    tab.server.send("K1ABC>APRS::N0CALL   :hello{12\r\n");
    // The same text under a new number is a new message, so repeats cannot be told by text alone.
    tab.server.send("W1AW-7>APRS::N0CALL   :see you at 5{13\r\n");
    tab.server.send("W1AW-7>APRS::N0CALL-11:see you at 5{13\r\n"); // to the beacon's SSID
    // Two login lines and an acknowledgement for each of the six messages, repeats included.
    ASSERT_TRUE(waitForLines(tab.server, 2 + 6));
    test::processEventsFor(100);

    const QStringList chat = tab.chat();
    // Six arrive and four show: the second and third copies of W1AW-7's number 12 are dropped,
    // while K1ABC's 12 is kept because the sender differs.
    ASSERT_EQ(chat.size(), 4) << qPrintable(chat.join('\n'));
    EXPECT_TRUE(chat[0].endsWith(QStringLiteral("> see you at 5")));
    EXPECT_TRUE(chat[1].startsWith(QStringLiteral("De\t K1ABC\t ")));
    EXPECT_TRUE(chat[2].endsWith(QStringLiteral("> see you at 5")));
    EXPECT_TRUE(chat[3].endsWith(QStringLiteral("> see you at 5")));

    // Whole lines are compared, so the ending matters: an acknowledgement ends in \n alone, a
    // message in \r\n.
    const QByteArray ack = "N0CALL>APZQKA,TCPIP*,qAC,QUOKKA-10::W1AW-7   :ack12\n";
    const std::vector<QByteArray> lines = tab.server.lines();
    // One for each copy of number 12 from W1AW-7. The answer to K1ABC's 12 carries another
    // addressee and does not count.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), ack), 3);
}
