// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "testnet/TestNetworkConfig.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace quokka::testnet {

// quokka-testnet's options, turned into a network configuration.
class CommandLine {
public:
    TestNetworkConfig network;
    QString outDir;
    bool quiet = false;
    QString impairment; // the profile's name

    // Exits the program with a usage message on --help or a bad option; throws nothing.
    static CommandLine parse(const QStringList& arguments);

    // "CALL,DMRID,ROOM[,EVERY_S[,TALK_S[,VOICE[,MASTER]]]]", VOICE a tone in Hz or a WAV path.
    static std::optional<BotConfig> parseBot(const QString& text, QString* error);
    // "NAME[:country[:type]]"
    static std::optional<RoomInfo> parseRoom(const QString& text, QString* error);
};

} // namespace quokka::testnet
