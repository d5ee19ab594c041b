// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/IniDocument.h"
#include "config/Services.h"
#include "config/lang/Texts.h"
#include "monitor/ui/CallsignMenu.h"
#include "monitor/ui/TransmissionLogView.h"
#include "station/CallsignLinks.h"
#include "support/QtApp.h"

#include <QMenu>
#include <gtest/gtest.h>

using namespace quokka;

// Turns callsigns into lookup addresses and drives the context menu that offers them. The first
// test gives the three address builders a plain call, a call with slashes and a string full of
// path and query characters, and compares the encoded bytes. The second builds a real list widget,
// asks the menu for the row at a point and triggers its actions. Callbacks collect what would be
// opened or logged, so neither a browser nor a logbook is involved.
TEST(CallsignLinks, AddressesKeepTheCallsignInsideItsField)
{
    const Services services = Services::fromDocument(
        IniDocument::parse(QStringLiteral("[SERVICES]\nqrz = https://qrz.test\naprs_map = https://map.test\n"
                                          "brandmeister = https://bm.test\n")),
        QString());
    struct Row {
        const char* call;
        const char* qrz;
        const char* map;
        const char* bm;
    };
    for (const Row& row : {
             Row{"LU1ABC", "https://qrz.test/lookup/LU1ABC", "https://map.test/#!call=a%2FLU1ABC",
                 "https://bm.test/index.php?page=profile&call=LU1ABC"},
             Row{"EA1/LU1ABC/P", "https://qrz.test/lookup/EA1%2FLU1ABC%2FP", "https://map.test/#!call=a%2FEA1%2FLU1ABC%2FP",
                 "https://bm.test/index.php?page=profile&call=EA1%2FLU1ABC%2FP"},
             Row{"../X&page=admin#f", "https://qrz.test/lookup/..%2FX%26page%3Dadmin%23f",
                 "https://map.test/#!call=a%2F..%2FX%26page%3Dadmin%23f",
                 "https://bm.test/index.php?page=profile&call=..%2FX%26page%3Dadmin%23f"},
         }) {
        SCOPED_TRACE(row.call);
        const QString call = QString::fromLatin1(row.call);
        // The encoded form is compared because the escapes are the point: the slash in
        // EA1/LU1ABC/P must stay %2F to remain one path segment, and the & of the third row must
        // stay %26, or page=admin would become a query field of its own.
        EXPECT_EQ(CallsignLinks::qrzPage(services, call).toEncoded(), QByteArray(row.qrz));
        EXPECT_EQ(CallsignLinks::aprsMap(services, call).toEncoded(), QByteArray(row.map));
        EXPECT_EQ(CallsignLinks::brandmeisterProfile(services, call).toEncoded(), QByteArray(row.bm));
    }
    EXPECT_FALSE(CallsignLinks::isLookupCallsign(QString()));
    EXPECT_FALSE(CallsignLinks::isLookupCallsign(QStringLiteral("1234567")));
    EXPECT_FALSE(CallsignLinks::isLookupCallsign(QStringLiteral("..")));
    // A leading digit alone does not rule a callsign out: 4X1AB passes where 1234567 fails.
    EXPECT_TRUE(CallsignLinks::isLookupCallsign(QStringLiteral("4X1AB")));
}

TEST(CallsignMenu, ActsOnTheRowUnderThePointer)
{
    test::ensureApplication();
    const Texts english(Texts::Language::English);
    const Services services;
    TransmissionLogView list(english);
    list.resize(437, 200);
    list.addRow({"21:00:00", "2140001   ", "                ", "00:05"});
    // The row added later ends up on top, so LU1ABC is item 0 and the digits-only call is item 1
    // below.
    list.addRow({"21:01:00", "LU1ABC    ", "Juan            ", "00:07"});
    list.show();

    QList<QUrl> opened;
    QStringList added;
    CallsignMenu menu(list, english, services,
                      {[&](const QUrl& url) { opened << url; }, [&](const QString& call) { added << call; }});

    list.setCurrentItem(list.topLevelItem(0));
    EXPECT_EQ(menu.menuAt(QPoint(10, 190)), nullptr) << "below the last row";
    EXPECT_EQ(list.currentItem(), list.topLevelItem(0)) << "the selection stays";

    const QRect secondRow = list.visualItemRect(list.topLevelItem(1));
    // Item 0 is still the current one here, so getting 2140001 below shows that the menu goes by
    // the point and not by the earlier selection. visualItemRect gives viewport coordinates, and
    // menuAt is given the same.
    QMenu* shown = menu.menuAt(secondRow.center());
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->actions().size(), 4);
    EXPECT_EQ(shown->actions()[3]->text(), QStringLiteral("Add to Logbook"));
    shown->actions()[0]->trigger(); // QRZ on a digits-only callsign: nothing opens
    shown->actions()[3]->trigger(); // but it can still be logged
    EXPECT_TRUE(opened.isEmpty());
    // The row holds the call padded with blanks; the callback must receive it without them.
    EXPECT_EQ(added, QStringList{"2140001"});

    QMenu* other = menu.menuAt(list.visualItemRect(list.topLevelItem(0)).center());
    other->actions()[2]->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toEncoded(), QByteArray("https://brandmeister.network/index.php?page=profile&call=LU1ABC"));
}
