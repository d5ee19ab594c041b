// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Dialogs.h"

#include <QMessageBox>
#include <cstdio>

namespace quokka {

void QtDialogs::showError(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox::critical(parent, title, text);
}

void QtDialogs::showInfo(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox::information(parent, title, text);
}

bool QtDialogs::askYesNo(QWidget* parent, const QString& title, const QString& text)
{
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

namespace {

void print(const char* kind, const QString& title, const QString& text)
{
    std::fprintf(stderr, "[%s] %s: %s\n", kind, qUtf8Printable(title), qUtf8Printable(text));
    std::fflush(stderr);
}

} // namespace

void ConsoleDialogs::showError(QWidget*, const QString& title, const QString& text)
{
    print("error", title, text);
}

void ConsoleDialogs::showInfo(QWidget*, const QString& title, const QString& text)
{
    print("info", title, text);
}

bool ConsoleDialogs::askYesNo(QWidget*, const QString& title, const QString& text)
{
    print("question, answered no", title, text);
    return false;
}

} // namespace quokka
