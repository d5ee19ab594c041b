// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/AppStyle.h"

#include <QApplication>

namespace quokka {

void setStyles(QApplication& app)
{
    // One style sheet for every page: dark background, white labels, input fields kept light so
    // they read as fields, tabs and drop-down lists in the window's colours. Labels are white
    // wherever they are, so every window that can hold one is dark too: a box or dialog is a window
    // of its own and takes nothing of its parent's background, whatever raised it.
    app.setStyleSheet(QStringLiteral(R"(
QWidget#mainWindow, QTabWidget::pane, QTabWidget > QWidget, QStackedWidget > QWidget, QGroupBox, QFrame#page, QDialog {
    background-color: #17202A; color: white;
}
QLabel, QCheckBox, QRadioButton, QGroupBox { color: white; background: transparent; }
QGroupBox { font: bold 12pt "Cursive"; border: 1px solid #5D6D7E; margin-top: 14px; }
QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; }
QCheckBox::indicator { width: 13px; height: 13px; border: 1px solid #BFC9CA; background: white; }
QCheckBox::indicator:checked { background: #2E86C1; border: 2px solid white; }
QCheckBox::indicator:disabled { background: #5D6D7E; }
QTabBar::tab { color: white; background: #17202A; font: bold 12pt "Arial"; padding: 4px 10px; border: 1px solid #34495E; }
QTabBar::tab:selected { background: #2C3E50; }
QTabBar::tab:disabled { background: #404040; }
QLineEdit, QSpinBox, QComboBox, QDateEdit { background: white; color: black; }
QLineEdit:disabled, QSpinBox:disabled, QComboBox:disabled { background: #BFC9CA; color: #5D6D7E; }
QComboBox QAbstractItemView { background: #17202A; color: yellow; font: bold 13pt "Helvetica"; selection-background-color: #2C3E50; }
QComboBox::drop-down { width: 20px; }
QLabel#label_timer, QLabel#utcClock, QLabel#localClock { color: yellow; font: bold 14pt "Arial"; }
QLabel#statusNotice { color: #F5B041; font: bold 10pt "Arial"; }
QProgressBar#levelMeter { background: #17202A; border: 1px solid white; }
QProgressBar#levelMeter::chunk { background: green; }
QPushButton#connectButton { font: bold 14pt "Helvetica"; background: white; color: black; padding: 3px; }
QPushButton#recButton, QPushButton#scanButton { font: bold 12pt "Helvetica"; background: white; color: black; padding: 3px 10px; }
QPushButton#muteButton, QPushButton#alarmButton { background: transparent; border: none; }
QTreeView { background: #17202A; color: white; font: bold 12pt "Helvetica"; alternate-background-color: #17202A; }
QTreeView::item { height: 25px; }
QTreeView::item:selected { background: yellow; color: black; }
QHeaderView::section { background: #17202A; color: yellow; font: bold 12pt "Helvetica"; border: 1px solid #34495E; }
QPushButton#saveButton { color: white; background: red; font: bold; padding: 4px 14px; }
)"));
}

} // namespace quokka
