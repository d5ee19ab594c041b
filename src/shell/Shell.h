// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quokka {

class Dialogs;
class MainPage;
class MainWindow;
class Texts;
class Toast;
class TransmitBar;

// What every feature's pages are put into and speak through: the window with its Main tab and
// transmit bar, the one way to raise message boxes, the toast and the interface texts. Handed to
// the features by value; everything it names lives as long as the window.
struct Shell {
    const Texts& texts;
    Dialogs& dialogs;
    MainWindow& window;
    MainPage& mainPage;
    TransmitBar& transmitBar;
    Toast& toast;
};

} // namespace quokka
