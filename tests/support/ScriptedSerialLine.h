// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/SerialLine.h"

#include <atomic>

namespace quokka::test {

// A serial port whose modem lines a test sets: pseudo-terminals have none.
class ScriptedSerialLine final : public SerialLine {
public:
    explicit ScriptedSerialLine(QString name) : name_(std::move(name)) {}

    QString name() const override { return name_; }
    bool isOpen() const override { return true; }
    void setRts(bool high) override { rts = high; }
    void setDtr(bool high) override { dtr = high; }
    Inputs inputs() const override { return {cd.load(), cts.load(), dsr.load()}; }

    std::atomic<bool> rts{true};
    std::atomic<bool> dtr{true};
    std::atomic<bool> cd{false};
    std::atomic<bool> cts{false};
    std::atomic<bool> dsr{false};

private:
    QString name_;
};

} // namespace quokka::test
