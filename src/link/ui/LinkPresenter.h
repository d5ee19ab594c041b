// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/Shell.h"

#include "link/ActivityState.h"
#include "link/ReceiveEvents.h"

#include <QObject>
#include <QTimer>
#include <functional>

namespace quokka {

class ActivityTimer;
class Dialogs;
class LevelMeter;
class LinkController;
class MainPage;
class MainWindow;
class Texts;
class TransmitBar;

// What the operator sees of the link: the Connect button's caption and colours, the Settings tab
// locked while connected, the transmit button following the activity state, the level meter, the
// transmission log, the boxes for a missing room, a refused login or a sound output that cannot
// be opened, and the sound output that went away and came back. It decides nothing about the link
// itself.
class LinkPresenter : public QObject {
    Q_OBJECT
public:
    struct Needs {
        Shell shell;
        LinkController& link;
        ActivityTimer& activity;
        LevelMeter& meter;
        std::function<QString()> ownCallsign;
        std::function<void(int status)> closeProgram;          // a refused login or a dead sound output
    };

    explicit LinkPresenter(Needs needs, QObject* parent = nullptr);


private:
    void showConnected();
    void showDisconnected(const QString& caption);
    void showIdle(bool transmitEnabled);
    void applyStatus(const ActivityChange& change);
    void onRefused(int reason);

    Needs n_;
    QTimer meterTimer_;
    bool outputLostShown_ = false;
};

} // namespace quokka
