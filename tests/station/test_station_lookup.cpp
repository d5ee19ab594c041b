// SPDX-License-Identifier: GPL-3.0-or-later
#include "StationFixture.h"

#include "config/lang/Texts.h"
#include "station/StationPictures.h"

#include <QSignalSpy>
#include <QTcpServer>

using namespace quokka;
using namespace quokka::test;
using quokka::testnet::HttpResponse;
using quokka::testnet::QrzStation;
using quokka::testnet::RadioIdUser;

namespace {

// Runs the station lookup against a test network and checks what it shows together with the traces
// it leaves: web requests counted by path and files on disk. A test sets up the network, opens a
// LookupRun on the fixture's paths, queues callsigns with ask() and takes the answers with next();
// the second argument true is used where the picture that follows the first answer is wanted.
// Order matters: a user file or web override has to be in place before the ask or download meant
// to meet it. The rows here feed the name and id checks.
const QByteArray kUserFile = "RADIO_ID,CALLSIGN,FIRST_NAME,LAST_NAME,CITY,STATE,COUNTRY\n"
                             "2140100,EA1PIC,Pia,Picture,Oviedo,Asturias,Spain\n"
                             "2140200,EA1TWO, Ana ,First,Gijon,Asturias,Spain\n"
                             "2140201,EA1TWO,Second,Row,Leon,Leon,Spain\n";

// The page under /lookup/ and the picture under /pics/ are separate paths, so a test can tell
// which of the two steps was repeated.
std::size_t requestsFor(const testnet::TestNetwork& net, const QString& path)
{
    return net.webRequests().count(path);
}

} // namespace

using StationLookupTest = StationFixture;

// The source is a 300 x 200 JPEG, while the panel gets 100 x 100 and the disk a PNG, so size and
// format must both have been converted and the received bytes not passed through.
TEST_F(StationLookupTest, QrzPictureIsShownWrittenAs100x100PngAndReadFromThereLater)
{
    writeUserFile(kUserFile);
    const auto net = network({{QStringLiteral("EA1PIC"), pictureBytes({300, 200}, Qt::green, "JPG"), "image/jpeg"}});
    {
        // The inner scope destroys this LookupRun before the next one starts, so what the second
        // run shows cannot come from the memory of the first.
        LookupRun run(*paths_, servicesOf(*net));
        run.ask(QStringLiteral("EA1PIC"));
        // Everything known locally comes at once, the placeholder standing in for the picture.
        const auto first = run.next(QStringLiteral("EA1PIC"));
        ASSERT_TRUE(first);
        EXPECT_EQ(first->picture, placeholder());
        EXPECT_EQ(first->flag, spanishFlag());
        EXPECT_EQ(first->dmrId, QStringLiteral("2140100"));
        EXPECT_EQ(first->fullName, QStringLiteral("Pia Picture"));
        // The street is made of the row's CITY, STATE and COUNTRY, joined by single blanks.
        EXPECT_EQ(first->street, QStringLiteral("Oviedo Asturias Spain"));
        // Takes the later message with the real picture, which needs two requests: the page, then
        // the address found on it.
        const auto picture = run.next(QStringLiteral("EA1PIC"), true);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->picture.size(), QSize(100, 100));

        const QByteArray file = readFile(imagesDir() + QStringLiteral("/EA1PIC.png"));
        // These are the eight bytes of the PNG signature, which a JPEG stored as received would
        // not have.
        EXPECT_TRUE(file.startsWith("\x89PNG\r\n\x1a\n"));
        EXPECT_EQ(QImage::fromData(file).size(), QSize(100, 100));

        run.ask(QStringLiteral("EA1PIC"));
        const auto again = run.next(QStringLiteral("EA1PIC"));
        ASSERT_TRUE(again);
        EXPECT_EQ(again->picture.size(), QSize(100, 100));
        EXPECT_EQ(run.lookup.firstNameOf(QStringLiteral("EA1PIC")), QStringLiteral("Pia"));
    }
    // Two asks led to one page and one picture request, so the repeat was answered without the
    // network.
    EXPECT_EQ(requestsFor(*net, QStringLiteral("/lookup/EA1PIC")), 1u);
    EXPECT_EQ(requestsFor(*net, QStringLiteral("/pics/EA1PIC")), 1u);

    // The next run of the client finds the picture in IMAGES/ and asks nobody.
    LookupRun later(*paths_, servicesOf(*net));
    later.ask(QStringLiteral("EA1PIC"));
    const auto fromDisk = later.next(QStringLiteral("EA1PIC"));
    ASSERT_TRUE(fromDisk);
    EXPECT_EQ(fromDisk->picture.size(), QSize(100, 100));
    // Still the page and the picture of the first run.
    EXPECT_EQ(net->webRequests().all().size(), 2u);
}

// There are different reasons for having no picture: EA1NOP is not among the stations given to the
// network, EA1FIL and EA1DAT name sources that are not web addresses, and the page of EA1ERR fails
// with 503. Even the failed page is asked for once per run.
TEST_F(StationLookupTest, PagesWithoutAUsablePictureGiveThePlaceholderOnceFetchedPerRun)
{
    const auto net = network();
    const QByteArray fileSrc = R"(<html><body><img id="mypic" src="file:///etc/passwd"></body></html>)";
    const QByteArray dataSrc = R"(<img id="mypic" src="data:image/png;base64,iVBORw0KGgo=">)";
    net->setWebOverride(QStringLiteral("/lookup/EA1FIL"), {200, fileSrc, "text/html"});
    net->setWebOverride(QStringLiteral("/lookup/EA1DAT"), {200, dataSrc, "text/html"});
    net->setWebOverride(QStringLiteral("/lookup/EA1ERR"), {503, "busy", "text/plain"});
    const QStringList callsigns{QStringLiteral("EA1NOP"), QStringLiteral("EA1FIL"), QStringLiteral("EA1DAT"),
                                QStringLiteral("EA1ERR")};

    LookupRun run(*paths_, servicesOf(*net));
    for (const QString& callsign : callsigns) {
        run.ask(callsign);
        // The second ask must bring a message of its own but no second page request.
        run.ask(callsign);
    }
    for (const QString& callsign : callsigns) {
        for (int pass = 0; pass < 2; ++pass) {
            const auto shown = run.next(callsign);
            ASSERT_TRUE(shown) << callsign.toStdString();
            EXPECT_EQ(shown->picture, placeholder()) << callsign.toStdString();
        }
        EXPECT_EQ(requestsFor(*net, QStringLiteral("/lookup/") + callsign), 1u) << callsign.toStdString();
    }
    EXPECT_EQ(net->webRequests().all().size(), 4u); // no picture address was followed
    // A placeholder must not be saved under the callsign, or a later run would read it from disk
    // as the station's own picture.
    EXPECT_TRUE(filesUnder(imagesDir()).isEmpty());
    for (const PhotoMessage& message : run.shown)
        EXPECT_FALSE(message.pictureOnly);
}

// Both stations show the placeholder twice, so only the request counts tell the two failures
// apart: with two asks each, EA1BAD ends at one picture request and EA1AGN at two.
TEST_F(StationLookupTest, UndecodablePictureIsNotWrittenAndAFailedDownloadIsTriedAgain)
{
    const auto net = network({{QStringLiteral("EA1BAD"), "this is no picture", "image/jpeg"},
                              {QStringLiteral("EA1AGN"), pictureBytes({50, 50}, Qt::blue), "image/png"}});
    // The picture behind this address would decode. The 503 hides it until the override is
    // cleared, so one station can be seen failing twice and then succeeding.
    net->setWebOverride(QStringLiteral("/pics/EA1AGN"), {503, "busy", "text/plain"});
    LookupRun run(*paths_, servicesOf(*net));
    for (const QString& callsign : {QStringLiteral("EA1BAD"), QStringLiteral("EA1AGN")}) {
        run.ask(callsign);
        run.ask(callsign);
        for (int pass = 0; pass < 2; ++pass) {
            const auto shown = run.next(callsign);
            ASSERT_TRUE(shown);
            EXPECT_EQ(shown->picture, placeholder());
        }
    }
    // Bytes that are no picture are remembered; a failed download is not, but its page is.
    ASSERT_TRUE(waitFor([&] { return requestsFor(*net, QStringLiteral("/pics/EA1AGN")) >= 2; }, 15000));
    // The wait above ends as soon as a second request is seen. The exact counts are read after the
    // passes are finished, so that a third request would show.
    run.finishPasses();
    EXPECT_EQ(requestsFor(*net, QStringLiteral("/pics/EA1BAD")), 1u);
    EXPECT_EQ(requestsFor(*net, QStringLiteral("/pics/EA1AGN")), 2u);
    EXPECT_EQ(requestsFor(*net, QStringLiteral("/lookup/EA1AGN")), 1u);
    EXPECT_TRUE(filesUnder(imagesDir()).isEmpty());

    net->clearWebOverride(QStringLiteral("/pics/EA1AGN"));
    run.ask(QStringLiteral("EA1AGN"));
    ASSERT_TRUE(run.next(QStringLiteral("EA1AGN"), true));
    // The listing holds just this one file, so the undecodable picture of EA1BAD has still left
    // nothing behind.
    EXPECT_EQ(filesUnder(imagesDir()), QStringList{QStringLiteral("EA1AGN.png")});
}

// EA8/EA1LOC is found as EA8_EA1LOC.png and does not fall back to the picture of EA1LOC. The sizes
// 64 x 48, 120 x 90 and 100 x 100 tell the right file, the other station's file and a scaled
// picture apart.
TEST_F(StationLookupTest, LocalPictureWinsAndIsShownUnscaled)
{
    const auto net = network({{QStringLiteral("EA1LOC"), pictureBytes({300, 300}, Qt::green), "image/png"}});
    writeFile(imagesDir() + QStringLiteral("/EA1LOC.png"), pictureBytes({64, 48}, Qt::blue));
    writeFile(imagesDir() + QStringLiteral("/EA8_EA1LOC.png"), pictureBytes({120, 90}, Qt::yellow));
    LookupRun run(*paths_, servicesOf(*net));
    run.ask(QStringLiteral("EA1LOC"));
    run.ask(QStringLiteral("EA8/EA1LOC"));
    const auto own = run.next(QStringLiteral("EA1LOC"));
    ASSERT_TRUE(own);
    EXPECT_EQ(own->picture.size(), QSize(64, 48));
    const auto portable = run.next(QStringLiteral("EA8/EA1LOC"));
    ASSERT_TRUE(portable);
    EXPECT_EQ(portable->picture.size(), QSize(120, 90));
    // A local picture ends the search before the page is requested, although the network has a
    // picture for EA1LOC.
    EXPECT_TRUE(net->webRequests().all().empty());
}

// The network has a picture for each of these callsigns, so whether a file appears depends on the
// callsign alone.
TEST_F(StationLookupTest, CallsignsThatAreNoPlainCallsignWriteNothingOutsideImages)
{
    const QStringList callsigns{QStringLiteral("../X"), QStringLiteral("../../Y"), QStringLiteral("..\\Z"),
                                QStringLiteral("A/B"), QStringLiteral("C.png")};
    std::vector<QrzStation> stations;
    for (const QString& callsign : callsigns)
        stations.push_back({callsign, pictureBytes({40, 40}, Qt::cyan), "image/png"});
    const auto net = network(stations);
    writeUserFile(kUserFile);
    // The listing covers the whole root and not just IMAGES/. Seen from home/IMAGES, "../X" would
    // land in home/ and "../../Y" in the root itself, and both would show up as a difference.
    const QStringList before = filesUnder(root_.path());

    LookupRun run(*paths_, servicesOf(*net));
    for (const QString& callsign : callsigns)
        run.ask(callsign);
    for (const QString& callsign : callsigns) {
        // Shown all the same, from memory.
        const auto picture = run.next(callsign, true);
        ASSERT_TRUE(picture) << callsign.toStdString();
        EXPECT_EQ(picture->picture.size(), QSize(100, 100));
    }
    // ".." cannot be made one page of an address: it has none, and nothing is asked.
    run.ask(QStringLiteral(".."));
    const auto dots = run.next(QStringLiteral(".."));
    ASSERT_TRUE(dots);
    EXPECT_EQ(dots->picture, placeholder());

    QStringList expected = before;
    // A/B is the one that gets a file, because its slash becomes '_'. C.png has a dot in the
    // callsign and is therefore kept off the disk.
    expected << QStringLiteral("home/IMAGES/A_B.png");
    expected.sort();
    EXPECT_EQ(filesUnder(root_.path()), expected);

    // Each callsign names its own page: percent-encoded where it goes into the address.
    const std::vector<QString> targets = net->webRequests().targets();
    // The order is compared too: callsigns are worked through one after the other, page before
    // picture. The five callsigns make ten requests, and ".." adds none.
    const std::vector<QString> sent = {
        QStringLiteral("/lookup/..%2FX"), QStringLiteral("/pics/..%2FX"),
        QStringLiteral("/lookup/..%2F..%2FY"), QStringLiteral("/pics/..%2F..%2FY"),
        QStringLiteral("/lookup/..%5CZ"), QStringLiteral("/pics/..%5CZ"),
        QStringLiteral("/lookup/A%2FB"), QStringLiteral("/pics/A%2FB"),
        QStringLiteral("/lookup/C.png"), QStringLiteral("/pics/C.png")};
    EXPECT_EQ(targets, sent);
}

TEST_F(StationLookupTest, NameAndIdFromTheFirstRowAndUnknownInTheActiveLanguage)
{
    writeUserFile(kUserFile);
    const auto net = network();
    // The run is handed the text for unknown stations, so it has to be made in the active language
    // beforehand.
    const QString unknown = Texts(Texts::Language::Spanish)("NO_ID_CALL");
    // Without this check the comparisons below would hold the text against itself and pass
    // whatever it says.
    ASSERT_EQ(unknown, QStringLiteral("Sin datos"));
    LookupRun run(*paths_, servicesOf(*net), unknown);
    run.ask(QStringLiteral("EA1TWO"));
    run.ask(QStringLiteral("EA1NONE"));

    const auto two = run.next(QStringLiteral("EA1TWO"));
    ASSERT_TRUE(two);
    EXPECT_EQ(two->dmrId, QStringLiteral("2140200"));
    // The name columns are joined by one blank and keep their own: " Ana " and "First" give one
    // blank in front and two in the middle. firstNameOf() trims, which leaves "Ana".
    EXPECT_EQ(two->fullName, QStringLiteral(" Ana  First"));
    EXPECT_EQ(two->street, QStringLiteral("Gijon Asturias Spain"));
    EXPECT_EQ(run.lookup.firstNameOf(QStringLiteral("EA1TWO")), QStringLiteral("Ana"));

    const auto none = run.next(QStringLiteral("EA1NONE"));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->dmrId, unknown);
    EXPECT_EQ(none->fullName, unknown);
    // The street stays empty and does not repeat the text for unknown.
    EXPECT_TRUE(none->street.isEmpty());
    EXPECT_EQ(run.lookup.firstNameOf(QStringLiteral("EA1NONE")), unknown);
    EXPECT_EQ(run.lookup.firstNameOf(QStringLiteral("EA1NEVER")), unknown); // never searches
    EXPECT_FALSE(run.lookup.radioIdEntry(QStringLiteral("EA1NEVER")));
}

// A search without a file must not be remembered as an unknown station, or the second ask would
// still show "Unknown" although the row exists by then.
TEST_F(StationLookupTest, MissingUserFileIsNoAnswerAndTheFileIsUsedOnceItExists)
{
    const auto net = network();
    LookupRun run(*paths_, servicesOf(*net));
    run.ask(QStringLiteral("EA1PIC"));
    const auto before = run.next(QStringLiteral("EA1PIC"));
    ASSERT_TRUE(before);
    // This run is built without a text for unknown, so the default one appears.
    EXPECT_EQ(before->dmrId, QStringLiteral("Unknown"));
    EXPECT_FALSE(run.lookup.radioIdEntry(QStringLiteral("EA1PIC")));

    writeUserFile(kUserFile);
    run.ask(QStringLiteral("EA1PIC"));
    const auto after = run.next(QStringLiteral("EA1PIC"));
    ASSERT_TRUE(after);
    EXPECT_EQ(after->dmrId, QStringLiteral("2140100"));
}

TEST_F(StationLookupTest, UserFileDownloadReplacesTheFileOrKeepsTheOldOne)
{
    writeUserFile(kUserFile);
    // EA1PIC has id 2140100 in the old file and 2140999 in this one, so the id shown at the end
    // tells which file it came from.
    const auto net = network({}, {{2149999, QStringLiteral("EA1NEW"), QStringLiteral("Nina"), QStringLiteral("New"),
                                   QStringLiteral("Lugo"), QStringLiteral("Galicia"), QStringLiteral("Spain")},
                                  {2140999, QStringLiteral("EA1PIC"), QStringLiteral("Changed"), QString(), QString(),
                                   QString(), QString()}});
    LookupRun run(*paths_, servicesOf(*net));
    // EA1PIC has to be shown before the download, so that its old data is already remembered when
    // the file changes.
    run.ask(QStringLiteral("EA1PIC"));
    ASSERT_TRUE(run.next(QStringLiteral("EA1PIC")));
    QSignalSpy finished(&run.lookup, &StationLookup::userFileDownloadFinished);

    net->setWebOverride(QStringLiteral("/static/user.csv"), {500, "broken", "text/plain"});
    // The return value true only means that the download was started. This one goes on to fail,
    // and the signal tells so.
    ASSERT_TRUE(run.lookup.downloadUserFileAgain());
    EXPECT_FALSE(run.lookup.downloadUserFileAgain()); // one at a time
    ASSERT_TRUE(waitFor([&] { return finished.size() == 1; }, 15000));
    // The first signal argument is the success, the second the error text, which must not be empty
    // after a failure.
    EXPECT_FALSE(finished[0][0].toBool());
    EXPECT_FALSE(finished[0][1].toString().isEmpty());
    EXPECT_EQ(readFile(userFile()), kUserFile);
    EXPECT_FALSE(QFileInfo::exists(home_ + QStringLiteral("/DATABASE/user.tmp")));

    net->clearWebOverride(QStringLiteral("/static/user.csv"));
    // True again: a failed download no longer counts as running and does not block the next one.
    ASSERT_TRUE(run.lookup.downloadUserFileAgain());
    ASSERT_TRUE(waitFor([&] { return finished.size() == 2; }, 15000));
    EXPECT_TRUE(finished[1][0].toBool()) << finished[1][1].toString().toStdString();
    EXPECT_TRUE(readFile(userFile()).contains("2149999,EA1NEW,Nina,New,Lugo,Galicia,Spain"));
    EXPECT_FALSE(QFileInfo::exists(home_ + QStringLiteral("/DATABASE/user.tmp")));

    run.ask(QStringLiteral("EA1NEW"));
    run.ask(QStringLiteral("EA1PIC"));
    const auto fresh = run.next(QStringLiteral("EA1NEW"));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->dmrId, QStringLiteral("2149999"));
    // A station already shown keeps what it had for the rest of the run.
    const auto cached = run.next(QStringLiteral("EA1PIC"));
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->dmrId, QStringLiteral("2140100"));
}

TEST_F(StationLookupTest, DmrIdQueryOffersEveryIdOfTheCallsign)
{
    const auto net = network({}, {{2140001, QStringLiteral("EA1ABC")}, {2140002, QStringLiteral("EA1ABC")},
                                  {2140003, QStringLiteral("EA1OTH")}});
    LookupRun run(*paths_, servicesOf(*net));
    QSignalSpy found(&run.lookup, &StationLookup::dmrIdsFound);
    struct Case {
        QString callsign;
        QStringList ids;
    };
    // Having no ids is an answer too: the unknown and the empty callsign still emit the signal,
    // with an empty list. In the last case "&count=5" must remain part of the callsign and not
    // become a second parameter.
    const std::vector<Case> cases = {
        {QStringLiteral("EA1ABC"), {QStringLiteral("2140001"), QStringLiteral("2140002")}},
        {QStringLiteral("EA9NONE"), {}},
        {QString(), {}},
        {QStringLiteral("EA1ABC&count=5"), {}},
    };
    for (const Case& c : cases) {
        // The spy keeps the emissions of earlier cases, so the wait is for one more than before;
        // otherwise an old one would end it at once.
        const qsizetype before = found.size();
        run.lookup.queryDmrId(c.callsign);
        ASSERT_TRUE(waitFor([&] { return found.size() == before + 1; }, 15000)) << c.callsign.toStdString();
        EXPECT_EQ(found.last()[0].toStringList(), c.ids) << c.callsign.toStdString();
    }
    const std::vector<QString> targets = net->webRequests().targets();
    EXPECT_NE(std::find(targets.begin(), targets.end(), QStringLiteral("/api/dmr/user/?callsign=EA1ABC%26count%3D5")),
              targets.end());

    // A service that cannot be reached: nothing is offered, so the list stays as it was.
    const Services nobody = Services::fromDocument(
        IniDocument::parse(QStringLiteral("[SERVICES]\nradioid = https://%1:8444\n").arg(block().host(9).toString())),
        QString());
    LookupRun unreachable(*paths_, nobody);
    QSignalSpy none(&unreachable.lookup, &StationLookup::dmrIdsFound);
    unreachable.lookup.queryDmrId(QStringLiteral("EA1ABC"));
    // A signal that must not come cannot be waited for, so a late one gets 1500 ms to appear.
    unreachable.settle(1500);
    // A failed query emits nothing, whereas an empty reply emits an empty list, so a receiver can
    // tell the two apart.
    EXPECT_EQ(none.size(), 0);
}

// EA1TWO is asked during the pause and stays in the queue. pauseForOwnTransmission() shows its
// callsign without passing through that queue and leaves the pause in force.
TEST_F(StationLookupTest, PausedLookupTakesNothingButShowsTheOwnStationAtOnce)
{
    writeUserFile(kUserFile);
    const auto net = network();
    LookupRun run(*paths_, servicesOf(*net));
    run.lookup.pause();
    run.ask(QStringLiteral("EA1TWO"));
    run.lookup.pauseForOwnTransmission(QStringLiteral("EA1PIC"));
    const auto own = run.next(QStringLiteral("EA1PIC"));
    ASSERT_TRUE(own);
    EXPECT_EQ(own->dmrId, QStringLiteral("2140100"));
    run.settle(1200);
    EXPECT_EQ(run.queue.size(), 1u);
    for (const PhotoMessage& message : run.shown)
        EXPECT_NE(message.callsign, QStringLiteral("EA1TWO"));

    // Resuming is enough to have the waiting callsign looked up; it is not asked a second time.
    run.lookup.resume();
    ASSERT_TRUE(run.next(QStringLiteral("EA1TWO")));
    EXPECT_EQ(run.queue.size(), 0u);
}

TEST_F(StationLookupTest, StopDoesNotWaitForAServiceThatNeverAnswers)
{
    // Takes connections and says nothing: a fetch would wait for its 20 s time-out.
    QTcpServer silent;
    // Port 0 lets the system choose a free port, which serverPort() then supplies for the service
    // addresses.
    ASSERT_TRUE(silent.listen(block().host(1), 0));
    // arg() replaces each occurrence of its marker, so one host and one port fill both addresses.
    const Services services = Services::fromDocument(
        IniDocument::parse(QStringLiteral("[SERVICES]\nqrz = https://%1:%2\nradioid_files = https://%1:%2\n")
                               .arg(block().host(1).toString())
                               .arg(silent.serverPort())),
        QString());
    writeUserFile(kUserFile);
    // Held by pointer so that reset() can end the run at a chosen moment, while the silent server
    // still exists and before the files are checked.
    auto run = std::make_unique<LookupRun>(*paths_, services);
    run->ask(QStringLiteral("EA1PIC"));
    const auto shown = run->next(QStringLiteral("EA1PIC"));
    ASSERT_TRUE(shown); // shown at once, the picture still on its way
    EXPECT_EQ(shown->dmrId, QStringLiteral("2140100"));
    ASSERT_TRUE(run->lookup.downloadUserFileAgain());
    run->settle(300); // both requests under way
    run.reset(); // joins the lookup thread with a page fetch and a download under way
    EXPECT_EQ(readFile(userFile()), kUserFile);
    // A download cut off by the stop leaves the same state as a failed one: the old file in place
    // and no user.tmp.
    EXPECT_FALSE(QFileInfo::exists(home_ + QStringLiteral("/DATABASE/user.tmp")));
}
