// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/Dialogs.h"

#include <QList>
#include <QString>
#include <deque>

namespace quokka::test {

// Answers message boxes and questions without a person, and remembers what was shown.
class ScriptedDialogs final : public Dialogs {
public:
    struct Shown {
        enum Kind { Error, Info, Question } kind;
        QString title;
        QString text;
    };

    void showError(QWidget*, const QString& title, const QString& text) override { shown.append({Shown::Error, title, text}); }
    void showInfo(QWidget*, const QString& title, const QString& text) override { shown.append({Shown::Info, title, text}); }
    bool askYesNo(QWidget*, const QString& title, const QString& text) override
    {
        shown.append({Shown::Question, title, text});
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }

    QList<Shown> shown;
    std::deque<bool> answers; // for askYesNo, in order; No when none is left
};

} // namespace quokka::test
