// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/AppContext.h"

#include "app/ui/Dialogs.h"
#include "app/ui/MainPage.h"
#include "app/ui/MainWindow.h"
#include "app/ui/StatusBar.h"
#include "app/ui/StatusClockDriver.h"
#include "app/ui/TransmitBar.h"
#include "app/ui/Toast.h"
#include "config/ConfigError.h"
#include "config/SecretStore.h"
#include "config/SettingsReader.h"
#include "config/SettingsWriter.h"
#include "config/ui/GeneralPage.h"
#include "config/ui/SettingsPage.h"
#include "config/ui/TxControlPage.h"
#include "utils/SerialPorts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QIcon>
#include <cstdio>

namespace quokka {
namespace {

void printError(const QString& text)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), stderr);
    std::fflush(stderr);
}

} // namespace

AppContext::AppContext(AppPaths paths, Dialogs& dialogs, std::unique_ptr<SecretStore> secrets)
    : paths_(std::move(paths)), dialogs_(dialogs), secrets_(std::move(secrets)), config_(paths_.configFile())
{
}

AppContext::~AppContext()
{
    on_closing();
}

int AppContext::start()
{
    // PortAudio comes up before the first read of the settings: the device defaults need its lists.
    audio_ = std::make_unique<AudioSystem>();
    if (!audio_->ok())
        printError(QStringLiteral("Audio system: ") + audio_->error());
    devices_ = DeviceLists::discover();

    try {
        paths_.ensureHome();
        config_.ensureExists();
        const SettingsReader::ReadResult read = SettingsReader::readconfig(config_, settings_, devices_, *secrets_);
        if (read.secretStoreError)
            printError(QStringLiteral("Credential store: ") + *read.secretStoreError);
    } catch (const ConfigError& error) {
        printError(config_.invalidFileMessage(error.description()));
        return 1;
    }
    services_ = Services::fromDocument(config_.document(), paths_.home());
    if (services_.caFileError())
        printError(*services_.caFileError());
    puertos_com_ = load_port_com(settings_.wine_seteo);

    texts_ = Texts(Texts::languageFor(settings_.lang_seteo));
    buildWindow();
    window_->show();

    openSerialPorts();

    uiQueue_.start();
    html_queue_.push({settings_.callsign, QString()});
    return 0;
}

void AppContext::buildWindow()
{
    window_ = std::make_unique<MainWindow>(texts_);
    window_->setWindowIcon(QIcon(paths_.resource_path(QStringLiteral("DATA/icon.ico"))));
    toast_ = new Toast(window_.get());

    settingsPage_ = new SettingsPage(texts_, devices_, puertos_com_);
    window_->setPage(MainWindow::TabSettings, settingsPage_);
    settingsPage_->load(settings_);
    QObject::connect(settingsPage_, &SettingsPage::saveRequested, window_.get(), [this] { btnSaveSetup(); });
    buildMainTab();

    window_->setAlwaysOnTop(settings_.alway_on_top == 1);
    window_->setCloseHandler([this] { on_closing(); });
    window_->fixSize();
}

void AppContext::buildMainTab()
{
    mainPage_ = new MainPage(texts_, paths_);
    window_->setPage(MainWindow::TabMain, mainPage_);
    transmitBar_ = new TransmitBar(paths_, settings_.callsign);
    window_->setTransmitBar(transmitBar_);
    statusBar_ = new StatusBar;
    window_->setStatusBar(statusBar_);
    QObject::connect(transmitBar_, &TransmitBar::muteClicked, window_.get(), [this] { setmute(); });

    statusClock_ = new StatusClockDriver(*statusBar_, *transmitBar_,
                                         {[this] { return m_qsoStatus_; }, [this] { return shownTimeout(); },
                                          [this] { return settings_.loc_seteo; }},
                                         window_.get());
    statusClock_->update_clock();
    statusClock_->start();
}

int AppContext::shownTimeout() const
{
    bool ok = false;
    const int seconds = settingsPage_->txControl()->combo_tot()->currentText().toInt(&ok);
    return ok ? seconds : 180;
}

void AppContext::setmute()
{
    const bool muted = !switch_mute_.load();
    switch_mute_ = muted;
    transmitBar_->setMuted(muted);
}

void AppContext::openSerialPorts()
{
    for (const QString& error : serialPorts_.open(settings_, puertos_com_, texts_))
        dialogs_.showError(window_.get(), QStringLiteral("Error"), error);
}

void AppContext::btnSaveSetup()
{
    if (!settingsPage_->validate(dialogs_))
        return;

    const Settings values = settingsPage_->valuesToStore(settings_);
    SettingsWriter::SaveResult saved;
    try {
        saved = SettingsWriter::save(config_, values, *secrets_);
    } catch (const ConfigError& error) {
        // Nothing was replaced: the file on disk is still the old one, and so are the settings.
        dialogs_.showError(window_.get(), QStringLiteral("Error"), error.description());
        return;
    }
    if (!saved.secretsStored())
        dialogs_.showError(window_.get(), QStringLiteral("Error"),
                           texts_("SECRETS_NOT_STORED") + QStringLiteral("\n\n") + *saved.secretStoreError);

    if (SettingsWriter::restartNeeded(settings_, values))
        toast_->popup_toast(texts_("POPUP_SETTING_RESET"), Qt::red, 170);

    // The saved values carry the credentials on when the store could not take them.
    settings_ = values;
    reloadconfig();
    if (closed_)
        return;
    window_->selectTab(MainWindow::TabMain);
}

void AppContext::reloadconfig()
{
    try {
        SettingsReader::readconfig(config_, settings_, devices_, *secrets_);
    } catch (const ConfigError& error) {
        endOnConfigError(error.description());
        return;
    }
    settingsPage_->applyReloaded(settings_);
    html_queue_.push({settings_.callsign, QString()});
    window_->setAlwaysOnTop(settings_.alway_on_top == 1);
}

void AppContext::endOnConfigError(const QString& description)
{
    printError(config_.invalidFileMessage(description));
    on_closing();
    QCoreApplication::exit(1);
}

void AppContext::on_closing()
{
    if (closed_)
        return;
    closed_ = true;
    uiQueue_.stop();
    if (statusClock_)
        statusClock_->stop();
    if (window_)
        window_->hide();
}

} // namespace quokka
