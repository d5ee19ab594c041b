// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>

class QLabel;

namespace quokka {

class Texts;

// The credits and terms of the About tab, in the interface language.
class AboutPage : public QFrame {
    Q_OBJECT
public:
    explicit AboutPage(const Texts& texts, QWidget* parent = nullptr);

    // Every About line of the language, in order; each carries its own line breaks.
    static QString aboutText(const Texts& texts);

    QLabel* message() const { return message_; }

private:
    QLabel* message_;
};

} // namespace quokka
