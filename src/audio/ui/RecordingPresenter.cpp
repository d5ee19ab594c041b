// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/ui/RecordingPresenter.h"

#include "config/lang/Texts.h"

#include "shell/Dialogs.h"
#include "audio/Recorder.h"

#include <QFileDialog>

namespace quokka {

// Turns presses of one button into start, stop or save on the recorder, and reports the state
// through the callback. A save runs on its own thread and posts its result back to the presenter's
// thread, where finishSave updates the display. The saving flag is read and written only on that
// side, so it needs no lock.
RecordingPresenter::RecordingPresenter(Recorder& recorder, RecordingShown shown, Dialogs& dialogs,
                                       const Texts& texts, QWidget* dialogParent, QObject* parent)
    : QObject(parent), recorder_(recorder), showRecording_(std::move(shown)), dialogs_(dialogs), texts_(texts),
      dialogParent_(dialogParent)
    , chooser_([this](QWidget* parent) { return chooseWavFile(parent, texts_("FILES_WAV")); })
{
    showRecording(recorder_.recording());
}

RecordingPresenter::~RecordingPresenter()
{
    // The thread uses this object and the recorder, so it must end before any member goes. A
    // result still queued by then is dropped by Qt along with the object.
    if (saver_.joinable())
        saver_.join();
}

void RecordingPresenter::toggleRecording()
{
    if (saving_)
        return;
    if (!recorder_.recording()) {
        recorder_.start();
        showRecording(true);
        return;
    }
    if (recorder_.stopIfEmpty()) {
        showRecording(false);
        return;
    }
    // The buffer stays open while the dialog is up: what arrives meanwhile goes into the file.
    const QString path = chooser_ ? chooser_(dialogParent_) : QString();
    // Nothing was closed before the dialog, so cancelling needs no undoing.
    if (path.isEmpty())
        return;
    startSave(path);
}

void RecordingPresenter::startSave(const QString& path)
{
    // Assigning to a std::thread that is still joinable would end the program.
    if (saver_.joinable())
        saver_.join(); // long done: its result was shown before saving_ fell
    saving_ = true;
    saver_ = std::thread([this, path] {
        QString error;
        const bool saved = recorder_.saveTo(path, &error);
        // Captured by value, since the thread's locals are gone by the time the queued call runs.
        QMetaObject::invokeMethod(this, [this, saved, error] { finishSave(saved, error); }, Qt::QueuedConnection);
    });
}

void RecordingPresenter::finishSave(bool saved, const QString& error)
{
    saving_ = false;
    // A failed save leaves the recorder open, so the button stays lit.
    if (saved)
        showRecording(false);
    else
        dialogs_.showError(dialogParent_, texts_("BOX_ERROR"), error);
    // Last, so that a listener already finds saving() false and may start another save.
    emit saveFinished(saved);
}

QString RecordingPresenter::chooseWavFile(QWidget* parent, const QString& nameFilter)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(nameFilter);
    // Added when the operator types no extension: "talk" becomes "talk.wav".
    dialog.setDefaultSuffix(QStringLiteral("wav"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace quokka
