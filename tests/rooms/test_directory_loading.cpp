// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/IniDocument.h"
#include "config/Services.h"
#include "rooms/DirectoryMasters.h"
#include "rooms/RoomDirectory.h"
#include "support/QtApp.h"
#include "testnet/TestNetwork.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace quokka;
using namespace quokka::testnet;
using namespace std::chrono_literals;

namespace {

// Loads the master list and room directories from a test network on loopback addresses and checks
// what each kind of answer, or the lack of one, leaves behind. A test takes an address block named
// after itself, starts the network on it and turns that network's services section into the
// Services the loaders read. The master list load hands its result straight back, while a
// RoomDirectory reports through signals. A DirectoryProbe therefore has to be connected before the
// first load starts, and its next() then steps through the endings in order.
LoopbackBlock blockForThisTest()
{
    // GoogleTest returns null here when no test is running, so this function may only be called
    // while a test runs.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Gives for example "DirectoryLoading.MasterListFromTheDirectoryHost", a string that no other
    // test in this program has.
    return LoopbackBlock::unique(QString::fromLatin1(info->test_suite_name()) + '.' + QString::fromLatin1(info->name()));
}

Services servicesFrom(const QString& section)
{
    return Services::fromDocument(IniDocument::parse(section), QString());
}

// Services pointing at a block where nothing listens (trusting no extra CA).
Services nobodyAt(const LoopbackBlock& block)
{
    // The tests here expect masters on hosts 2 and 3, so host 7 is an address in the same block
    // with no listener on it.
    return servicesFrom(QStringLiteral("[SERVICES]\ndirectory = https://%1:8443\nmaster_https_port = 9443\n")
                            .arg(block.host(7).toString()));
}

RoomList asRoomList(const std::vector<RoomInfo>& rooms)
{
    // Copies field by field and keeps order and blanks, so comparing with the loaded rooms also
    // checks that " tech " comes back with its blanks.
    RoomList list;
    for (const RoomInfo& r : rooms)
        list << RoomEntry{r.room, r.country, r.type};
    return list;
}

// Records what one RoomDirectory reports.
struct DirectoryProbe {
    // The lambdas hold a pointer to this probe and have no context object, so the connections last
    // as long as the directory does. The probe must stay where it was built, and the directory
    // must not signal once the probe is gone.
    explicit DirectoryProbe(RoomDirectory& directory)
    {
        QObject::connect(&directory, &RoomDirectory::roomsReady, [this](bool initial) { ready << initial; });
        QObject::connect(&directory, &RoomDirectory::loadEnded, [this](RoomDirectory::LoadOutcome o) { outcomes << o; });
    }
    // Waits for the next ending and returns it.
    std::optional<RoomDirectory::LoadOutcome> next()
    {
        // Counts the calls, not the endings: the second call waits for two outcomes and returns
        // outcomes.at(1). An ending that arrived before the call is therefore not lost.
        const qsizetype wanted = ++seen;
        // After a timeout the result is empty, which equals no LoadOutcome, so the caller's
        // EXPECT_EQ fails instead of at() being read past the end.
        if (!test::waitFor([&] { return outcomes.size() >= wanted; }, 10000))
            return std::nullopt;
        return outcomes.at(wanted - 1);
    }
    // The flag of each roomsReady in order of arrival; its size tells how often the boxes were
    // asked to rebuild.
    QList<bool> ready;
    QList<RoomDirectory::LoadOutcome> outcomes;
    qsizetype seen = 0;
};

class DirectoryLoading : public ::testing::Test {
protected:
    // Qt's network classes need an application object, and SetUp runs before the test body builds
    // its QNetworkAccessManager.
    void SetUp() override { test::ensureApplication(); }
};

TEST_F(DirectoryLoading, MasterListFromTheDirectoryHost)
{
    const LoopbackBlock block = blockForThisTest();
    TestNetwork net(TestNetworkConfig::onBlock(block, 2));
    const Services services = servicesFrom(net.servicesSection());
    QNetworkAccessManager network;

    const MasterListLoad load = loadMasterList(network, services);
    EXPECT_TRUE(load.reached);
    ASSERT_TRUE(load.masters);
    // The block was configured with two masters, which sit on hosts 2 and 3 and are listed in that
    // order.
    EXPECT_EQ(*load.masters, (MasterList{{"Testnet 1", block.host(2).toString()}, {"Testnet 2", block.host(3).toString()}}));
}

TEST_F(DirectoryLoading, MasterListAnswersThatAreNoListLeaveItUnchanged)
{
    const LoopbackBlock block = blockForThisTest();
    TestNetwork net(TestNetworkConfig::onBlock(block));
    const Services services = servicesFrom(net.servicesSection());
    QNetworkAccessManager network;

    // An error status, a page that is not JSON, JSON cut off in the middle, and a well-formed list
    // under a 404. The last one shows that the status counts as well as the body.
    const HttpResponse answers[] = {
        {503, "Service Unavailable", "text/plain"},
        {200, "<html>maintenance</html>", "text/html"},
        {200, R"({"masters": [)"},
        {404, R"([{"name":"Stale","master":"stale.example"}])"},
    };
    for (const HttpResponse& answer : answers) {
        net.setDirectoryOverride(QStringLiteral("/masters.json"), answer);
        testing::internal::CaptureStdout();
        const MasterListLoad load = loadMasterList(network, services);
        // The console line is kept for a host that could not be reached. Here the host did answer,
        // so reached is true, masters is empty and nothing is printed.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << answer.body.constData();
        EXPECT_TRUE(load.reached) << answer.body.constData();
        EXPECT_FALSE(load.masters) << answer.body.constData();
    }
}

TEST_F(DirectoryLoading, UnreachableOrUntrustedDirectoryHostEndsStartUp)
{
    const LoopbackBlock block = blockForThisTest();
    TestNetwork net(TestNetworkConfig::onBlock(block));
    // The network is up, but without its CA the certificate must not be accepted.
    const Services untrusted = servicesFrom(QStringLiteral("[SERVICES]\ndirectory = %1\n").arg(net.directoryUrl().toString()));
    const Services nobody = nobodyAt(block);
    QNetworkAccessManager network;

    // One service has no listener and the other has one whose certificate is refused. Both must
    // look the same to the caller: one console line, not reached, no masters.
    for (const Services* services : {&nobody, &untrusted}) {
        testing::internal::CaptureStdout();
        const MasterListLoad load = loadMasterList(network, *services);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to establish a new connection with masters.json\n");
        EXPECT_FALSE(load.reached);
        EXPECT_FALSE(load.masters);
    }
    EXPECT_EQ(net.directoryRequests().all().size(), 0u); // the untrusted handshake never got a request through
}

TEST_F(DirectoryLoading, RoomDirectoryKeepsThePreviousOneWhenTheMasterFails)
{
    const LoopbackBlock block = blockForThisTest();
    TestNetworkConfig config = TestNetworkConfig::onBlock(block);
    // The rooms have to be set before the network is built from this configuration. The padded
    // name checks that the directory keeps blanks as they were sent.
    config.masters[0].rooms = {{"TEST", "quokka", "local"}, {" tech ", "spain", "country"}};
    TestNetwork net(config);
    const Services services = servicesFrom(net.servicesSection());
    QNetworkAccessManager network;
    RoomDirectory directory(network, services);
    DirectoryProbe probe(directory);
    const QString master = block.host(2).toString();
    const RoomList offered = asRoomList(config.masters[0].rooms);

    directory.loadRooms(master, true);
    // The load only starts here: loadRooms returns before the answer is in, and the ending is
    // picked up by next().
    EXPECT_TRUE(directory.isLoading());
    EXPECT_EQ(probe.next(), RoomDirectory::LoadOutcome::Replaced);
    EXPECT_EQ(directory.rooms(), offered);
    EXPECT_EQ(probe.ready, QList<bool>{true});

    // Answers that are no directory keep the one there is, and the boxes are rebuilt from it.
    for (const HttpResponse& answer : {HttpResponse{500, "oops", "text/plain"}, HttpResponse{200, "[{\"room\": "}}) {
        // Each round replaces the answer of the one before: first an error status, then a good
        // status with JSON that breaks off.
        net.master().setHttpOverride(QStringLiteral("/api/rooms4.json"), answer);
        directory.loadRooms(master, false);
        EXPECT_EQ(probe.next(), RoomDirectory::LoadOutcome::KeptPrevious) << answer.body.constData();
        EXPECT_EQ(directory.rooms(), offered);
    }
    // One true from the first load and one false from each of the two failed ones, so the flag
    // given to loadRooms is the one that roomsReady carries.
    EXPECT_EQ(probe.ready, (QList<bool>{true, false, false}));

    // A master that cannot be reached: the console line, and the boxes are left alone.
    testing::internal::CaptureStdout();
    directory.loadRooms(block.host(9).toString(), true);
    // The capture must stay open until this ending has arrived, because the console line is
    // printed while the load runs, after loadRooms was called.
    EXPECT_EQ(probe.next(), RoomDirectory::LoadOutcome::Unreachable);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to establish a new connection with rooms4.json\n");
    EXPECT_EQ(directory.rooms(), offered);
    // Still the three from before, although this load was started with the initial flag.
    EXPECT_EQ(probe.ready.size(), 3);
}

TEST_F(DirectoryLoading, EmptyOrUnusableDirectoryAtStartLeavesTheBoxesAlone)
{
    const LoopbackBlock block = blockForThisTest();
    TestNetwork net(TestNetworkConfig::onBlock(block));
    const Services services = servicesFrom(net.servicesSection());
    QNetworkAccessManager network;
    RoomDirectory directory(network, services);
    DirectoryProbe probe(directory);
    const QString master = block.host(2).toString();

    // An empty array is a valid directory without rooms, so the outcome is Replaced and not
    // KeptPrevious.
    net.master().setHttpOverride(QStringLiteral("/api/rooms4.json"), {200, "[]"});
    directory.loadRooms(master, true);
    EXPECT_EQ(probe.next(), RoomDirectory::LoadOutcome::Replaced);
    net.master().setHttpOverride(QStringLiteral("/api/rooms4.json"), {503, "busy", "text/plain"});
    directory.loadRooms(master, true);
    EXPECT_EQ(probe.next(), RoomDirectory::LoadOutcome::KeptPrevious);
    EXPECT_TRUE(directory.rooms().isEmpty());
    // With no rooms to offer, neither ending signals roomsReady. In the test above KeptPrevious
    // did signal, because rooms from an earlier load were still there.
    EXPECT_TRUE(probe.ready.isEmpty());

    // A master whose name does not exist: said once, naming it, and nothing else changes.
    QSignalSpy notFound(&directory, &RoomDirectory::masterNotFound);
    // The .invalid domain is reserved and never resolves, so the lookup fails whatever network the
    // test runs on.
    directory.loadRooms(QStringLiteral("quokka-master.invalid"), true);
    EXPECT_EQ(probe.next(), RoomDirectory::LoadOutcome::HostNotFound);
    // Fatal on a mismatch, since the next line reads the first recorded signal.
    ASSERT_EQ(notFound.size(), 1);
    EXPECT_EQ(notFound.at(0).at(0).toString(), QStringLiteral("quokka-master.invalid"));
    EXPECT_TRUE(probe.ready.isEmpty());

    // A master setting that is no host name is never sent anywhere.
    testing::internal::CaptureStdout();
    // The slash and question mark would alter the path and query of a URL built from this text.
    // The load ends like one to an unreachable master, with the same console line.
    directory.loadRooms(QStringLiteral("evil/../path?x=1"), true);
    EXPECT_EQ(probe.next(), RoomDirectory::LoadOutcome::Unreachable);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to establish a new connection with rooms4.json\n");
}

TEST_F(DirectoryLoading, LaterLoadReplacesOneStillRunning)
{
    // A save that changes the master right after start-up: the first master's directory must not
    // land on top of the second's, whichever answers last.
    const LoopbackBlock block = blockForThisTest();
    TestNetworkConfig config = TestNetworkConfig::onBlock(block, 2);
    config.masters[1].rooms = {{"OTHER", "mexico", "country"}};
    TestNetwork net(config);
    const Services services = servicesFrom(net.servicesSection());
    QNetworkAccessManager network;
    RoomDirectory directory(network, services);
    DirectoryProbe probe(directory);

    directory.loadRooms(block.host(2).toString(), true);
    // Started while the first load is still running. The first must then end silently, so next()
    // gets the ending of this one.
    directory.loadRooms(block.host(3).toString(), true);
    EXPECT_EQ(probe.next(), RoomDirectory::LoadOutcome::Replaced);
    // Leaves time for a late answer from the first master, which would show as a second outcome or
    // as the wrong rooms.
    test::processEventsFor(300);
    EXPECT_EQ(probe.outcomes.size(), 1);
    EXPECT_EQ(directory.rooms(), asRoomList(config.masters[1].rooms));

    // A directory closed while it loads hears nothing more.
    {
        // Destroyed at the end of the block with its request still open, while the network manager
        // lives on.
        RoomDirectory closing(network, services);
        closing.loadRooms(block.host(2).toString(), true);
    }
    // Lets the answer arrive after the directory is gone. Nothing is asserted: the test passes if
    // handling these events does no harm.
    test::processEventsFor(300);
}

} // namespace
