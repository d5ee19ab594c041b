// SPDX-License-Identifier: GPL-3.0-or-later
// Boxes, dialogs and menus under the window's style sheet, rendered: every text they show must
// stand out from the background it is drawn on, whatever window raised them.
#include "alarms/ui/AlarmListDialog.h"
#include "config/lang/Texts.h"
#include "shell/AppStyle.h"
#include "shell/Dialogs.h"
#include "shell/MainWindow.h"
#include "support/QtApp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace quokka;

namespace {

// WCAG 2: relative luminance and the contrast ratio of two colours (1 to 21).
double luminance(QRgb rgb)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a text was drawn with inside `area`: the commonest colour there is its background, the
// pixel that stands out most from it is the text.
double drawnContrast(const QImage& image, const QRect& area)
{
    QHash<QRgb, int> counts;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    double best = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, contrast(it.key(), background));
    return best;
}

struct Reading {
    QString text;
    double contrast;
};

// Every text the window shows on a label, a button or a menu entry (tool buttons show icons).
std::vector<Reading> readingsOf(QWidget& window)
{
    const QImage image = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    std::vector<Reading> readings;
    if (auto* menu = qobject_cast<QMenu*>(&window)) {
        for (QAction* action : menu->actions())
            readings.push_back({action->text(), drawnContrast(image, menu->actionGeometry(action))});
        return readings;
    }
    const auto measure = [&](QWidget* widget, const QString& text) {
        if (text.isEmpty() || !widget->isVisibleTo(&window))
            return;
        readings.push_back({text, drawnContrast(image, QRect(widget->mapTo(&window, QPoint()), widget->size()))});
    };
    for (QLabel* label : window.findChildren<QLabel*>())
        measure(label, label->text());
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (!qobject_cast<QToolButton*>(button))
            measure(button, button->text());
    }
    return readings;
}

// The readings of the modal box `raise` opens, taken while it waits for its answer; then it is closed.
std::vector<Reading> readingsOfModal(const std::function<void()>& raise)
{
    std::vector<Reading> readings;
    QTimer::singleShot(0, [&readings] {
        if (!test::waitFor([] { return QApplication::activeModalWidget() != nullptr; }))
            return;
        QWidget* box = QApplication::activeModalWidget();
        readings = readingsOf(*box);
        if (auto* dialog = qobject_cast<QDialog*>(box))
            dialog->done(QDialog::Rejected);
        else
            box->close();
    });
    raise();
    return readings;
}

class ReadableWindowsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        test::ensureApplication();
        setStyles(*qApp);
    }

    void SetUp() override
    {
        window = std::make_unique<MainWindow>(texts);
        window->show();
    }

    // A page inside a tab: the darkest place a box is raised from.
    QWidget* page() const { return window->page(MainWindow::TabMain); }

    Texts texts{Texts::Language::English};
    std::unique_ptr<MainWindow> window;
};

constexpr double kLeastContrast = 4.5; // WCAG AA for body text

} // namespace

TEST_F(ReadableWindowsTest, EveryBoxDialogAndMenuShowsItsTextsReadably)
{
    QtDialogs dialogs;
    const QString invalidDevice = QStringLiteral("Invalid device");
    const struct {
        const char* name;
        std::function<std::vector<Reading>()> readings;
    } cases[] = {
        {"an error box without a parent",
         [&] { return readingsOfModal([&] { dialogs.showError(nullptr, texts("BOX_ERROR"), invalidDevice); }); }},
        {"an error box over the window",
         [&] { return readingsOfModal([&] { dialogs.showError(window.get(), texts("BOX_ERROR"), invalidDevice); }); }},
        {"a notice over a tab page",
         [&] { return readingsOfModal([&] { dialogs.showInfo(page(), QStringLiteral("Info"), invalidDevice); }); }},
        {"a question without a parent",
         [&] { return readingsOfModal([&] { dialogs.askYesNo(nullptr, QStringLiteral("?"), invalidDevice); }); }},
        {"a list editor with a field name",
         [&] {
             AlarmListDialog dialog(texts, QStringLiteral("Alarms"), {QStringLiteral("EA1ABC")}, QString(),
                                    [](const QStringList&) {}, nullptr);
             dialog.show();
             return readingsOf(dialog);
         }},
        {"a file chooser over the window",
         [&] {
             QFileDialog dialog(window.get());
             dialog.setOption(QFileDialog::DontUseNativeDialog);
             dialog.show();
             return readingsOf(dialog);
         }},
        {"a menu of a tab page",
         [&] {
             QMenu menu(page());
             menu.addAction(QStringLiteral("Agregar a Favoritos"));
             menu.addAction(QStringLiteral("Eliminar de Favoritos"));
             menu.popup(window->geometry().center());
             std::vector<Reading> readings = readingsOf(menu);
             menu.hide();
             return readings;
         }},
    };
    for (const auto& c : cases) {
        const std::vector<Reading> readings = c.readings();
        EXPECT_FALSE(readings.empty()) << c.name << ": no text found";
        for (const Reading& reading : readings) {
            EXPECT_GE(reading.contrast, kLeastContrast)
                << c.name << ": \"" << reading.text.toStdString() << "\" stands out " << reading.contrast << ":1";
        }
    }
}
