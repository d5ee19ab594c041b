// SPDX-License-Identifier: GPL-3.0-or-later
#include "testnet/ImpairmentModel.h"
#include "testnet/TestNetwork.h"
#include "testnet/Wire.h"

#include <QNetworkDatagram>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace quokka::testnet;
using namespace std::chrono_literals;
using Time = ImpairmentModel::Time;

namespace {

// Checks link impairment in two ways: on the bare model, fed with made-up sending times, and on a
// real master reached over loopback UDP. The model gives each datagram a list of release times,
// empty when it is lost and two long when it is duplicated; helpers turn many such lists into
// rates to hold against the settings. The network test runs a second model with the master's
// settings and seed to predict which frames get through, so the two must be asked for the same
// number of fates in the same order.
constexpr auto kSpacing = 20ms; // one voice frame

// Hands `count` datagrams to a model, one per frame time; the fate of each.
std::vector<std::vector<Time>> fates(const ImpairmentSettings& settings, quint64 seed, int count, Time spacing = kSpacing)
{
    // One model serves the whole series, so effects that span several datagrams, such as a burst
    // of losses, show up in the result.
    ImpairmentModel model(settings, seed);
    std::vector<std::vector<Time>> out;
    for (int i = 0; i < count; ++i)
        out.push_back(model.fate(spacing * i));
    return out;
}

struct LossFigures {
    double rate = 0;
    double meanRun = 0; // losses in a row, on average
};

// A run starts at a lost datagram whose predecessor arrived. The fates lost, lost, kept, lost hold
// 3 losses in 2 runs, which gives a rate of 0.75 and a mean run of 1.5. Without losses the mean
// run is 0, which avoids a division by zero; the list itself must not be empty.
LossFigures lossFigures(const std::vector<std::vector<Time>>& fates)
{
    int lost = 0, runs = 0;
    bool previousLost = false;
    for (const auto& copies : fates) {
        const bool isLost = copies.empty();
        lost += isLost;
        runs += isLost && !previousLost;
        previousLost = isLost;
    }
    return {double(lost) / double(fates.size()), runs ? double(lost) / runs : 0};
}

// Datagrams that arrive after a later one.
double overtakenFraction(const std::vector<std::vector<Time>>& fates)
{
    int overtaken = 0;
    // Walking from the last sent to the first, this holds the earliest arrival among those sent
    // later. For releases at 0, 60 and 40 ms, 40 sets the mark, 60 lies beyond it and 0 does not,
    // so one in three was overtaken. The maximum as a start means that the last one never counts.
    Time earliestLater = Time::max();
    for (auto it = fates.rbegin(); it != fates.rend(); ++it) {
        // A lost datagram has no arrival to compare, yet it still counts in the divisor below.
        if (it->empty())
            continue;
        overtaken += it->front() > earliestLater;
        earliestLater = std::min(earliestLater, it->front());
    }
    return double(overtaken) / double(fates.size());
}

ImpairmentSettings randomLoss(double rate)
{
    ImpairmentSettings s;
    s.loss = rate;
    return s;
}

ImpairmentSettings burstyLoss(double start, double end)
{
    ImpairmentSettings s;
    s.burstStart = start;
    s.burstEnd = end;
    return s;
}

// Fixed seeds and many draws: the bounds are wide enough that only a broken model misses them.
TEST(ImpairmentModel, LosesAsOftenAndAsBurstilyAsConfigured)
{
    // Independent losses at rate p come in runs of 1 / (1 − p) on average: about 1.05 at 5 % and
    // 1.43 at 30 %. The run limits lie around these values, and around the burst length where
    // losses are bursty.
    struct Case {
        const char* name;
        ImpairmentSettings settings;
        double rate;
        double minRun, maxRun;
    } cases[] = {
        {"none", {}, 0.0, 0, 0},
        {"random 5 %", randomLoss(0.05), 0.05, 1.0, 1.2},
        {"random 30 %", randomLoss(0.30), 0.30, 1.2, 1.7},
        {"bursts of 3, 3 %", burstyLoss(0.01, 0.33), 0.01 / 0.34, 2.4, 3.6},
        {"bursts of 10, 10 %", burstyLoss(0.0111, 0.1), 0.1, 8.0, 12.0},
        {"mobile", LinkImpairment::profile("mobile")->toMaster, 0.01, 1.0, 1.2},
        {"bad-wifi", LinkImpairment::profile("bad-wifi")->toMaster, 0.03, 2.4, 3.6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LossFigures figures = lossFigures(fates(c.settings, 42, 200000));
        // The tolerance is a share of the rate, so the case without loss has none and must lose
        // nothing at all.
        EXPECT_NEAR(figures.rate, c.rate, c.rate * 0.15);
        EXPECT_GE(figures.meanRun, c.minRun);
        EXPECT_LE(figures.meanRun, c.maxRun);
    }
}

TEST(ImpairmentModel, ReordersAndDuplicatesTheConfiguredFractionAndKeepsOrderOtherwise)
{
    ImpairmentSettings jitterOnly;
    jitterOnly.delay = 60ms;
    jitterOnly.jitter = 30ms; // more than a frame's spacing: an unordered spread would swap many
    ImpairmentSettings reorder;
    reorder.delay = 60ms;
    reorder.reorder = 0.05; // held back two frames' spacing: the next one always overtakes it
    ImpairmentSettings duplicate;
    duplicate.duplicate = 0.02;

    struct Case {
        const char* name;
        ImpairmentSettings settings;
        double overtaken, duplicated;
    } cases[] = {
        {"jitter alone", jitterOnly, 0.0, 0.0},
        {"5 % reordered", reorder, 0.05, 0.0},
        {"2 % duplicated", duplicate, 0.0, 0.02},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto drawn = fates(c.settings, 7, 100000);
        const auto twice = std::count_if(drawn.begin(), drawn.end(), [](const auto& copies) { return copies.size() == 2; });
        // Where no overtaking is expected the tolerance is zero as well: jitter alone must not let
        // even one of the 100000 datagrams pass another.
        EXPECT_NEAR(overtakenFraction(drawn), c.overtaken, c.overtaken * 0.15);
        EXPECT_NEAR(double(twice) / double(drawn.size()), c.duplicated, c.duplicated * 0.15);
        // Datagram i was sent at i × 20 ms; no copy of it, duplicates included, may be released
        // before that.
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            for (const Time release : drawn[i])
                ASSERT_GE(release, kSpacing * int(i)) << "datagram " << i << " arrives before it was sent";
        }
    }
}

TEST(ImpairmentModel, DelaysByTheSettingWithJitterAndRareLongSpikes)
{
    ImpairmentSettings settings;
    settings.delay = 50ms;
    settings.jitter = 10ms;
    settings.spikeRate = 0.05;
    settings.spikeScale = 100ms;
    // A second apart, so no datagram waits behind another.
    const auto drawn = fates(settings, 3, 20000, 1000ms);
    int spikes = 0;
    double total = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        // Taking the first copy needs every datagram to have one, which holds because these
        // settings include no loss.
        const Time wait = drawn[i].front() - 1000ms * int(i);
        // The limit is the 50 ms delay plus 8 × 10 ms of jitter.
        spikes += wait >= 130ms; // beyond 8 deviations of the jitter: a spike
        total += double(wait.count());
    }
    // The margin allows 800 to 1200 spikes among the 20000 datagrams.
    EXPECT_NEAR(double(spikes) / double(drawn.size()), 0.05, 0.01);
    // The mean: 50 ms plus 5 % of spikes averaging 300 ms (scale × shape / (shape − 1)), less the cap.
    EXPECT_GT(total / double(drawn.size()), 55.0);
    // Uncapped, the mean would be 50 + 0.05 × 300 = 65 ms, so the two bounds leave room for the
    // cap below it and for chance above.
    EXPECT_LT(total / double(drawn.size()), 70.0);
}

TEST(ImpairmentModel, StallHoldsEverythingThenReleasesItAtOnce)
{
    ImpairmentSettings settings;
    settings.stall = 200ms;
    settings.stallEvery = 1000ms;
    ImpairmentModel model(settings, 1);
    // A stall opens at each full second from the first on and lasts 200 ms. So 990 passes
    // untouched, 1050 and 1199 both wait for 1200, and 1200 itself is already free. The times must
    // rise, because a single model sees them one after another.
    const std::pair<Time, Time> handedAndReleased[] = {
        {100ms, 100ms}, {990ms, 990ms}, {1000ms, 1200ms}, {1050ms, 1200ms},
        {1199ms, 1200ms}, {1200ms, 1200ms}, {1500ms, 1500ms}, {2100ms, 2200ms},
    };
    for (const auto& [handed, released] : handedAndReleased)
        EXPECT_EQ(model.fate(handed), std::vector<Time>{released}) << "handed over at " << handed.count() << " ms";
}

TEST(ImpairmentModel, TheSameSeedRepeatsTheRunAndAnotherDoesNot)
{
    // The comparison needs settings that involve chance; with fixed ones, two different seeds
    // would give the same fates.
    const ImpairmentSettings settings = LinkImpairment::profile("bad-wifi")->toMaster;
    EXPECT_EQ(fates(settings, 11, 5000), fates(settings, 11, 5000));
    EXPECT_NE(fates(settings, 11, 5000), fates(settings, 12, 5000));
}

TEST(LinkImpairment, NamedProfiles)
{
    EXPECT_TRUE(LinkImpairment::profile("lan")->isNone());
    for (const QString& name : LinkImpairment::profileNames()) {
        const auto profile = LinkImpairment::profile(name);
        ASSERT_TRUE(profile) << name.toStdString();
        // Fails for any profile other than "lan" that changes nothing, and for a "lan" that does.
        EXPECT_EQ(profile->isNone(), name == QLatin1String("lan")) << name.toStdString();
    }
    EXPECT_EQ(LinkImpairment::profile("dsl")->fromMaster.jitter, 5ms);
    EXPECT_FALSE(LinkImpairment::profile("dial-up"));
}

// A bare UDP client of a master without an event loop.
class RawClient {
public:
    RawClient(const QHostAddress& bindAddress, const MasterControl& master) : master_(master.address()), port_(master.udpPort())
    {
        // Each client binds to the loopback address it is given, with a port chosen by the system,
        // so that the master sees separate stations.
        if (!socket_.bind(bindAddress, 0))
            throw std::runtime_error(socket_.errorString().toStdString());
    }

    void send(const QByteArray& datagram) { socket_.writeDatagram(datagram, master_, port_); }

    // Up to `count` datagrams with the prefix, skipping others.
    std::vector<QByteArray> receive(const char* prefix, std::size_t count, std::chrono::milliseconds timeout = 5s)
    {
        std::vector<QByteArray> out;
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (out.size() < count) {
            // Takes what is already queued before waiting for more, and stops at `count`, so that
            // a surplus stays in the socket for the next call.
            while (socket_.hasPendingDatagrams() && out.size() < count) {
                const QByteArray data = socket_.receiveDatagram().data();
                if (data.startsWith(prefix))
                    out.push_back(data);
            }
            // Worked out anew each round, so skipped datagrams with another prefix do not stretch
            // the overall timeout.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (out.size() == count || left <= 0ms)
                break;
            socket_.waitForReadyRead(int(left.count()));
        }
        return out;
    }

    void loginInto(const QString& call, const QString& room)
    {
        send(Wire::login(call, QStringLiteral("1234")));
        if (receive("ACK", 1).empty())
            throw std::runtime_error("no ACK");
        // Nothing here waits for the master to take in the room; a test that depends on it has to
        // look at the master's station record.
        send(Wire::pong(call, room));
    }

private:
    QUdpSocket socket_;
    QHostAddress master_;
    quint16 port_;
};

// Only the sequence number varies, and it alone tells the frames apart in the checks; the audio
// content plays no part.
QByteArray voiceFrame(quint16 sequence)
{
    DpcmFrame frame;
    frame.call = QStringLiteral("EA1AAA");
    frame.room = QStringLiteral("TEST");
    frame.dmrId = 1234567;
    frame.sequence = sequence;
    frame.session = 5;
    frame.pcm.resize(Wire::kPayloadSize);
    return Wire::dpcm(frame);
}

std::vector<quint16> sequences(const std::vector<QByteArray>& frames)
{
    // Expects well-formed voice frames only, since each parse result is dereferenced directly; the
    // callers select them by their "DPCM" prefix.
    std::vector<quint16> out;
    for (const auto& frame : frames)
        out.push_back(Wire::parseDpcm(frame)->sequence);
    return out;
}

// Drops the order and keeps the number of copies, so arrivals can be compared with the prediction
// however they were shuffled.
std::map<quint16, int> counted(const std::vector<quint16>& sequence)
{
    std::map<quint16, int> out;
    for (const quint16 s : sequence)
        ++out[s];
    return out;
}

TEST(ImpairedMaster, FramesArriveThinnedReorderedAndDuplicatedBothWays)
{
    const LoopbackBlock block = LoopbackBlock::unique("ImpairedMaster.Frames");
    TestNetwork net(TestNetworkConfig::onBlock(block));
    MasterControl& master = net.master(0);
    master.stopPings(); // only the frames cross the link
    RawClient talker(block.host(10), master);
    RawClient listener(block.host(11), master);
    talker.loginInto(QStringLiteral("EA1AAA"), QStringLiteral("TEST"));
    listener.loginInto(QStringLiteral("EA1BBB"), QStringLiteral("TEST"));
    // The listener must be in the room before frames are sent, or they would not be relayed to it.
    // Logging in before the impairment is set also keeps those datagrams from being lost. The
    // fallback covers a station the master does not know yet.
    ASSERT_TRUE(TestNetwork::waitUntil([&] { return master.station("EA1BBB").value_or(StationInfo{}).room == "TEST"; }, 5s));

    // Without delay but for the held-back ones, each frame's fate does not depend on when it comes:
    // the same model and seed tell exactly which frames the master gets and how often.
    LinkImpairment impairment;
    impairment.seed = 7;
    impairment.toMaster.loss = 0.1;
    impairment.toMaster.duplicate = 0.1;
    impairment.toMaster.reorder = 0.1;
    impairment.toMaster.reorderDelay = 500ms; // far more than sending them all takes
    impairment.fromMaster.delay = 20ms;
    // Every relayed frame is doubled and none is lost on this side, so the listener's copies
    // follow directly from what the master received.
    impairment.fromMaster.duplicate = 1.0;
    impairment.fromMaster.reorder = 0.2;
    impairment.fromMaster.reorderDelay = 500ms;
    master.setImpairment(impairment);

    constexpr int kFrames = 100;
    ImpairmentModel model(impairment.toMaster, impairment.seed);
    std::map<quint16, int> expected;
    std::size_t expectedCount = 0;
    for (int i = 0; i < kFrames; ++i) {
        // Exactly one fate is drawn per frame, in sending order, so that draw i here matches draw
        // i on the master's side.
        const auto copies = model.fate(0ms).size();
        // Lost frames get no entry, because counted() never holds a zero and the maps are compared
        // whole.
        if (copies)
            expected[quint16(i)] = int(copies);
        expectedCount += copies;
    }
    for (int i = 0; i < kFrames; ++i)
        talker.send(voiceFrame(quint16(i)));

    const auto isFrame = [](const ReceivedDatagram& d) { return d.data.startsWith("DPCM"); };
    // Waits for a number of frames, not for a fixed time, as some are held back for 500 ms. Extra
    // copies pass this check but fail the exact comparison below.
    ASSERT_TRUE(master.received().waitUntil([&](const std::vector<ReceivedDatagram>& all) {
        return std::size_t(std::count_if(all.begin(), all.end(), isFrame)) >= expectedCount;
    }, 5s));
    std::vector<QByteArray> atMaster;
    for (const auto& d : master.received().all()) {
        if (isFrame(d))
            atMaster.push_back(d.data);
    }
    const auto masterOrder = sequences(atMaster);
    EXPECT_EQ(counted(masterOrder), expected);
    // Equal neighbours still count as sorted, so duplicates alone cannot satisfy this; a frame
    // must really have been overtaken.
    EXPECT_FALSE(std::is_sorted(masterOrder.begin(), masterOrder.end()));

    // Every relayed frame comes twice, some of them late.
    const auto listenerOrder = sequences(listener.receive("DPCM", 2 * atMaster.size()));
    // Doubling builds on what the master received: a frame that reached it twice is relayed twice
    // and must arrive four times.
    auto twice = counted(masterOrder);
    for (auto& [sequence, count] : twice)
        count *= 2;
    EXPECT_EQ(counted(listenerOrder), twice);
    EXPECT_FALSE(std::is_sorted(listenerOrder.begin(), listenerOrder.end()));
    // The 700 ms outlast the longest hold of 500 ms and the 20 ms delay, so a late surplus copy
    // would still be seen.
    EXPECT_TRUE(listener.receive("DPCM", 1, 700ms).empty()) << "nothing beyond the copies";

    // Lifted at run time: the link passes everything, in order, once.
    master.setImpairment({});
    // Numbers from 1000 on keep these frames distinct from the earlier 0 to 99.
    for (int i = 0; i < 10; ++i)
        talker.send(voiceFrame(quint16(1000 + i)));
    const auto clean = sequences(listener.receive("DPCM", 10));
    ASSERT_EQ(clean.size(), 10u);
    EXPECT_TRUE(std::is_sorted(clean.begin(), clean.end()));
}

} // namespace
