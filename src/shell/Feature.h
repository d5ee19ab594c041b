// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quokka {

struct Settings;

// One part of the running client as the composition root sees it: built with the window, started
// once the window shows, told of every settings change and of the tab the operator turns to, and
// stopped before the window goes. The root keeps its features in start order and runs these as
// loops, so a new tab is one new feature and one line there. Every call comes on the GUI thread.
class Feature {
public:
    virtual ~Feature() = default;

    // The window is shown and the settings were applied once: timers, threads and first requests.
    virtual void start() {}
    // Before the window goes: every thread joined, every timer and request ended. Called once.
    virtual void stop() {}
    // The settings in force, after they were read at start-up (before `start`) and after each Save.
    virtual void apply(const Settings& settings) {}
    // The operator turned to another tab (an index of MainWindow::Tab).
    virtual void tabShown(int tab) {}
};

} // namespace quokka
