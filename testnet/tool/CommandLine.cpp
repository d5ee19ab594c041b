// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include <QCommandLineParser>
#include <QDir>
#include <cstdio>
#include <cstdlib>

namespace quokka::testnet {

namespace {
// Turns the tool's arguments into a network configuration, or ends the process with a message.
// parse() reads the options in turn and hands the texts of --room and --bot to parseRoom() and
// parseBot(), which report bad input through an error string and an empty result. parse() passes
// that string to die(), which prints it to stderr and exits with status 2. The port and address
// helpers call die() themselves, so their callers need no error check. Without --bot or --no-bots,
// defaultBots() supplies the stations.
[[noreturn]] void die(const QString& message)
{
    std::fprintf(stderr, "quokka-testnet: %s\n", qPrintable(message));
    std::exit(2);
}

quint16 portValue(const QCommandLineParser& parser, const QString& name)
{
    bool ok = false;
    const uint port = parser.value(name).toUInt(&ok);
    // The range is checked before the cast below, which would otherwise wrap: 65537 would become
    // port 1. Zero is accepted.
    if (!ok || port > 65535)
        die(QStringLiteral("--%1 wants a port number, not \"%2\"").arg(name, parser.value(name)));
    return quint16(port);
}

QHostAddress addressValue(const QString& text)
{
    QHostAddress address;
    // IPv6 is refused because parse() counts master addresses upwards as 32-bit IPv4 numbers.
    if (!address.setAddress(text) || address.protocol() != QAbstractSocket::IPv4Protocol)
        die(QStringLiteral("\"%1\" is not an IPv4 address").arg(text));
    return address;
}

std::vector<BotConfig> defaultBots(const QString& wavFile)
{
    using namespace std::chrono_literals;
    // The first two bots share the room TEST. This one starts at 3 s and talks for 4 s, so its
    // first transmission is over at 7 s, before the second bot starts at 11 s.
    BotConfig first;
    first.call = QStringLiteral("EA1TST");
    first.dmrId = 2140001;
    first.room = QStringLiteral("TEST");
    first.message = QStringLiteral("Testnet tone");
    first.firstTalk = 3s;
    first.every = 20s;
    first.talk = 4s;
    first.toneHz = 440.0;

    BotConfig second;
    second.call = QStringLiteral("LU2BOT");
    second.dmrId = 7220002;
    second.room = QStringLiteral("TEST");
    second.device = QStringLiteral("WINDOWS");
    second.message = wavFile.isEmpty() ? QStringLiteral("Second tone") : QStringLiteral("Speech");
    second.firstTalk = 11s;
    second.every = 20s;
    second.talk = 5s;
    second.toneHz = 660.0;
    second.wavFile = wavFile;

    BotConfig third;
    third.call = QStringLiteral("XE1BOT");
    third.dmrId = 3340003;
    third.room = QStringLiteral("MEXICO");
    third.message = QStringLiteral("Hola");
    third.firstTalk = 6s;
    third.every = 30s;
    third.talk = 3s;
    third.toneHz = 550.0;
    return {first, second, third};
}
} // namespace

std::optional<BotConfig> CommandLine::parseBot(const QString& text, QString* error)
{
    const QStringList parts = text.split(QLatin1Char(','));
    // Every comma separates, so a WAV path given here cannot contain one. The first three fields
    // are required; the other four can only be left off from the end.
    if (parts.size() < 3 || parts.size() > 7) {
        *error = QStringLiteral("--bot \"%1\": want CALL,DMRID,ROOM[,EVERY_S[,TALK_S[,VOICE[,MASTER]]]]").arg(text);
        return std::nullopt;
    }
    BotConfig bot;
    bool ok = true;
    // Only the callsign is changed to upper case; the room keeps the case it was typed in.
    bot.call = parts[0].trimmed().toUpper();
    bot.dmrId = parts[1].trimmed().toUInt(&ok);
    bot.room = parts[2].trimmed();
    if (!ok || bot.call.isEmpty() || bot.room.isEmpty()) {
        *error = QStringLiteral("--bot \"%1\": bad callsign, DMR ID or room").arg(text);
        return std::nullopt;
    }
    // Reads an optional field as seconds. A field that was left off takes the fallback, but one
    // that is present and blank does not, since blank text is not a number.
    const auto seconds = [&](int index, std::chrono::milliseconds fallback) {
        if (parts.size() <= index)
            return fallback;
        bool good = false;
        const double value = parts[index].trimmed().toDouble(&good);
        if (!good || value < 0)
            ok = false;
        // Fractions are kept down to the millisecond: 2.5 becomes 2500 ms.
        return std::chrono::milliseconds(qint64(value * 1000));
    };
    bot.every = seconds(3, std::chrono::milliseconds(20000));
    bot.talk = seconds(4, std::chrono::milliseconds(3000));
    // The first transmission comes after 3 s at the latest, or sooner for a bot with a shorter
    // interval: EVERY_S = 1 gives 1000 ms, EVERY_S = 20 gives 3000 ms.
    bot.firstTalk = std::min(bot.every, std::chrono::milliseconds(3000));
    if (parts.size() > 5) {
        bool isNumber = false;
        const double hz = parts[5].trimmed().toDouble(&isNumber);
        // Anything that reads as a number is a tone in Hz, and the rest is a file path. A file
        // whose name is just a number needs a path in front, as in ./440.
        if (isNumber)
            bot.toneHz = hz;
        else
            bot.wavFile = QDir::current().absoluteFilePath(parts[5].trimmed());
    }
    if (parts.size() > 6)
        bot.master = parts[6].trimmed().toUInt(&ok);
    if (!ok) {
        *error = QStringLiteral("--bot \"%1\": bad number").arg(text);
        return std::nullopt;
    }
    return bot;
}

std::optional<RoomInfo> CommandLine::parseRoom(const QString& text, QString* error)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    // split() returns at least one part even for empty text, so parts[0] exists here.
    if (parts.size() > 3 || parts[0].trimmed().isEmpty()) {
        *error = QStringLiteral("--room \"%1\": want NAME[:country[:type]]").arg(text);
        return std::nullopt;
    }
    RoomInfo room;
    room.room = parts[0].trimmed();
    // The defaults depend on how many parts were given: "LOBBY" becomes country quokka and type
    // local, "LOBBY:ES" becomes country es and type country, and "LOBBY:ES:x" keeps x as the type.
    room.country = parts.size() > 1 ? parts[1].trimmed().toLower() : QStringLiteral("quokka");
    room.type = parts.size() > 2 ? parts[2].trimmed() : (parts.size() > 1 ? QStringLiteral("country") : QStringLiteral("local"));
    return room;
}

CommandLine CommandLine::parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A local Quokka network on loopback: a directory host, masters and talking stations.\n"
        "Runs until SIGINT or SIGTERM; SIGUSR1 restarts the masters. Writes ca.pem and services.ini (the client's [SERVICES] section) to --out."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("directory-address"), QStringLiteral("Address of the directory host."), QStringLiteral("addr"), QStringLiteral("127.0.0.2")},
        {QStringLiteral("directory-port"), QStringLiteral("HTTPS port of the directory host."), QStringLiteral("port"), QStringLiteral("8443")},
        {QStringLiteral("web-port"), QStringLiteral("HTTPS port of the QRZ and RadioID stand-ins (on the directory address)."), QStringLiteral("port"), QStringLiteral("8444")},
        {QStringLiteral("masters"), QStringLiteral("Number of masters."), QStringLiteral("n"), QStringLiteral("1")},
        {QStringLiteral("master-address"), QStringLiteral("Address of a master (repeat for each; the rest follow the last one)."), QStringLiteral("addr")},
        {QStringLiteral("udp-port"), QStringLiteral("UDP port of the masters (the client uses 6667)."), QStringLiteral("port"), QStringLiteral("6667")},
        {QStringLiteral("https-port"), QStringLiteral("HTTPS port of the masters (the client's master_https_port)."), QStringLiteral("port"), QStringLiteral("9443")},
        {QStringLiteral("ping-interval"), QStringLiteral("Milliseconds between PINGs."), QStringLiteral("ms"), QStringLiteral("5000")},
        {QStringLiteral("room"), QStringLiteral("A room NAME[:country[:type]] (repeat; replaces the default rooms)."), QStringLiteral("text")},
        {QStringLiteral("bot"), QStringLiteral("A talking station CALL,DMRID,ROOM[,EVERY_S[,TALK_S[,HZ|WAV[,MASTER]]]] (repeat; replaces the default bots)."), QStringLiteral("text")},
        {QStringLiteral("no-bots"), QStringLiteral("No talking stations.")},
        {QStringLiteral("wav"), QStringLiteral("WAV file (8 kHz mono 16-bit) one default bot talks."), QStringLiteral("file")},
        {QStringLiteral("impair"), QStringLiteral("Impair every master's UDP link both ways like a named one: %1.").arg(LinkImpairment::profileNames().join(QStringLiteral(", "))), QStringLiteral("profile"), QStringLiteral("lan")},
        {QStringLiteral("seed"), QStringLiteral("Seed of the impairment's draws (the same seed repeats a run)."), QStringLiteral("n"), QStringLiteral("1")},
        {QStringLiteral("out"), QStringLiteral("Directory for ca.pem, the server certificate and services.ini."), QStringLiteral("dir"), QStringLiteral("testnet-out")},
        {QStringLiteral("quiet"), QStringLiteral("Do not log logins, room changes and transmissions.")},
    });
    // process() ends the program by itself for --help and for unknown options, so the code below
    // sees only options from the list above.
    parser.process(arguments);
    // Catches stray words, such as the rest of a --bot value that the shell split at an unquoted
    // blank.
    if (!parser.positionalArguments().isEmpty())
        die(QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().first()));

    CommandLine line;
    line.quiet = parser.isSet(QStringLiteral("quiet"));
    // Made absolute now, so a later change of the working directory does not move the output. The
    // certificates go to the same directory.
    line.outDir = QDir::current().absoluteFilePath(parser.value(QStringLiteral("out")));
    TestNetworkConfig& config = line.network;
    config.certificateDir = line.outDir;
    config.directoryAddress = addressValue(parser.value(QStringLiteral("directory-address")));
    config.directoryPort = portValue(parser, QStringLiteral("directory-port"));
    config.webPort = portValue(parser, QStringLiteral("web-port"));

    // Shared by the numeric options below; each conversion sets it afresh, so it has to be tested
    // before the next one.
    bool ok = false;
    const int masterCount = parser.value(QStringLiteral("masters")).toInt(&ok);
    if (!ok || masterCount < 1 || masterCount > 50)
        die(QStringLiteral("--masters wants a number from 1 to 50"));
    const int pingMs = parser.value(QStringLiteral("ping-interval")).toInt(&ok);
    if (!ok || pingMs < 10)
        die(QStringLiteral("--ping-interval wants milliseconds (10 or more)"));

    // The lookup gives an empty result for an unknown profile name, so it must be tested before
    // the seed is stored in it.
    std::optional<LinkImpairment> impairment = LinkImpairment::profile(parser.value(QStringLiteral("impair")));
    if (!impairment)
        die(QStringLiteral("--impair wants one of %1").arg(LinkImpairment::profileNames().join(QStringLiteral(", "))));
    line.impairment = parser.value(QStringLiteral("impair"));
    // Set before the masters are built, because each of them takes a copy of this impairment. All
    // masters therefore start from the same seed.
    impairment->seed = parser.value(QStringLiteral("seed")).toULongLong(&ok);
    if (!ok)
        die(QStringLiteral("--seed wants a whole number"));

    std::vector<RoomInfo> rooms = RoomInfo::defaults();
    if (parser.isSet(QStringLiteral("room"))) {
        // The first --room discards the defaults instead of adding to them. The resulting list
        // goes to every master alike.
        rooms.clear();
        for (const QString& text : parser.values(QStringLiteral("room"))) {
            QString error;
            const auto room = parseRoom(text, &error);
            if (!room)
                die(error);
            rooms.push_back(*room);
        }
    }

    const QStringList given = parser.values(QStringLiteral("master-address"));
    quint32 next = config.directoryAddress.toIPv4Address() + 1;
    for (int i = 0; i < masterCount; ++i) {
        MasterConfig master;
        master.name = QStringLiteral("Testnet %1").arg(i + 1);
        master.address = i < given.size() ? addressValue(given[i]) : QHostAddress(next);
        // Taken from the address just used, not from a running count, so that numbering continues
        // after the last address given.
        next = master.address.toIPv4Address() + 1;
        // All masters share the same two port numbers and are told apart by address.
        master.udpPort = portValue(parser, QStringLiteral("udp-port"));
        master.httpsPort = portValue(parser, QStringLiteral("https-port"));
        master.pingInterval = std::chrono::milliseconds(pingMs);
        master.rooms = rooms;
        master.impairment = *impairment;
        config.masters.push_back(master);
    }

    // Tested before --no-bots, so when both are given the listed bots still run.
    if (parser.isSet(QStringLiteral("bot"))) {
        for (const QString& text : parser.values(QStringLiteral("bot"))) {
            QString error;
            const auto bot = parseBot(text, &error);
            if (!bot)
                die(error);
            config.bots.push_back(*bot);
        }
    } else if (!parser.isSet(QStringLiteral("no-bots"))) {
        const QString wav = parser.value(QStringLiteral("wav"));
        // An empty name is passed on as it is: absoluteFilePath() would turn it into the current
        // directory, and defaultBots() would then take it for a file. --wav has no effect when
        // --bot or --no-bots is given.
        config.bots = defaultBots(wav.isEmpty() ? QString() : QDir::current().absoluteFilePath(wav));
    }
    return line;
}

} // namespace quokka::testnet
