// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <functional>

class QTabWidget;
class QGridLayout;

namespace quokka {

class Texts;

// The one window: eight tabs in row 1, the transmit bar in row 3 and the status bar in row 4.
// It owns no feature; pages are built elsewhere and put into their tab.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    enum Tab { TabMain = 0, TabMonitor, TabLogbook, TabCorvane, TabAlarms, TabAprs, TabSettings, TabAbout, TabCount };

    explicit MainWindow(const Texts& texts, QWidget* parent = nullptr);

    // Replaces the (empty) page of `tab`; the window takes ownership.
    void setPage(Tab tab, QWidget* page);
    QWidget* page(Tab tab) const;
    void setTransmitBar(QWidget* bar);
    void setStatusBar(QWidget* bar);

    QTabWidget* tabs() const { return tabs_; }
    void selectTab(Tab tab);

    // Applies the stay-on-top setting without losing the window's place.
    void setAlwaysOnTop(bool on);

    // closeDown: runs before the window goes away, so that every thread is stopped first.
    void setCloseHandler(std::function<void()> handler) { closeHandler_ = std::move(handler); }

    // Locks the window to the size its pages ask for (the window is not resizable).
    void fixSize();

signals:
    // onTabChanged: the selected tab's index.
    void tabChanged(int index);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void replaceRow(int row, QWidget*& slot, QWidget* widget);

    QTabWidget* tabs_;
    QGridLayout* grid_;
    QWidget* transmitBar_ = nullptr;
    QWidget* statusBar_ = nullptr;
    std::function<void()> closeHandler_;
    bool closed_ = false;
};

} // namespace quokka
