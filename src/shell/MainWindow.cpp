// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/MainWindow.h"

#include "base/BuildInfo.h"

#include "config/lang/Texts.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QTabWidget>

namespace quokka {

// Builds a window around one tab widget and lets its owner fill it piece by piece. The constructor
// adds an empty placeholder per tab, with captions in the order of the Tab enum, because pages are
// later found by that index. setPage swaps a placeholder for a real page, and both bars pass
// through replaceRow into their own grid rows. User tab changes leave as tabChanged, and closing
// runs the stored handler first.
MainWindow::MainWindow(const Texts& texts, QWidget* parent)
    : QWidget(parent), tabs_(new QTabWidget(this)), grid_(new QGridLayout(this))
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(texts("TITULO_APP") + QStringLiteral(" Version ") + clientVersion() + texts("AUTOR"));

    const QString captions[TabCount] = {
        texts("TAB_MAIN"),      texts("TAB_MONITOR"), texts("TAB_LOGBOOK"), QStringLiteral("Corvane"),
        texts("TAB_ALARM_LOG"), QStringLiteral("APRS"), texts("TAB_SETTING"), texts("TAB_ABOUT"),
    };
    // Every tab stays in sight: the window grows to fit them rather than scrolling the tab bar.
    tabs_->setUsesScrollButtons(false);
    for (const QString& caption : captions)
        tabs_->addTab(new QWidget, caption);

    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setSpacing(0);
    grid_->addWidget(tabs_, 1, 0);
    connect(tabs_, &QTabWidget::currentChanged, this, &MainWindow::tabChanged);
}

void MainWindow::setPage(Tab tab, QWidget* page)
{
    // Read before removal, which discards the caption and, for the current tab, moves the
    // selection to a neighbour.
    const QString caption = tabs_->tabText(tab);
    const bool wasCurrent = tabs_->currentIndex() == tab;
    QWidget* old = tabs_->widget(tab);
    {
        // Swapping a page is not the operator changing tabs: no pollers start or stop for it.
        const QSignalBlocker block(tabs_);
        tabs_->removeTab(tab);
        tabs_->insertTab(tab, page, caption);
        if (wasCurrent)
            tabs_->setCurrentIndex(tab);
    }
    // removeTab only detaches the page, so it is deleted here.
    delete old;
}

QWidget* MainWindow::page(Tab tab) const
{
    return tabs_->widget(tab);
}

void MainWindow::replaceRow(int row, QWidget*& slot, QWidget* widget)
{
    // Deleting a widget also takes it out of the grid; a null replacement leaves the row empty.
    delete slot;
    slot = widget;
    if (widget)
        grid_->addWidget(widget, row, 0);
}

void MainWindow::setTransmitBar(QWidget* bar)
{
    replaceRow(3, transmitBar_, bar);
}

void MainWindow::setStatusBar(QWidget* bar)
{
    replaceRow(4, statusBar_, bar);
}

void MainWindow::selectTab(Tab tab)
{
    tabs_->setCurrentIndex(tab);
}

void MainWindow::setAlwaysOnTop(bool on)
{
    // An unchanged setting returns early, so the window is not hidden and shown for nothing.
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on)
        return;
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible)
        show(); // changing window flags hides a shown window
}

void MainWindow::fixSize()
{
    grid_->setSizeConstraint(QLayout::SetFixedSize);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!closed_ && closeHandler_) {
        // Set before the call, so a second close event, even one raised inside the handler, does
        // not run it again.
        closed_ = true;
        closeHandler_();
    }
    event->accept();
}

} // namespace quokka
