// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <thread>

class QWidget;

namespace quokka {

class Dialogs;
class Recorder;
class Texts;

// `toggleRecording`, the REC button: starts recording; pressed again with nothing recorded it stops; with
// something recorded it asks where to save it as a WAV file. Cancelling keeps recording. The file
// is written on a thread of its own, so a long recording or a slow disk never holds up the window;
// the button goes off once the file is in place, and presses meanwhile are ignored. A file that
// cannot be written is explained in an error box and recording goes on with nothing lost, so a
// second press can save it elsewhere.
class RecordingPresenter : public QObject {
    Q_OBJECT
public:
    // Asks for the file to save to; an empty text means the operator cancelled.
    using FileChooser = std::function<QString(QWidget* parent)>;

    // Shows whether it records (the REC button lit).
    using RecordingShown = std::function<void(bool recording)>;

    RecordingPresenter(Recorder& recorder, RecordingShown shown, Dialogs& dialogs, const Texts& texts,
                       QWidget* dialogParent, QObject* parent = nullptr);
    ~RecordingPresenter() override; // waits for a save that still runs

    // Tests answer the save dialog with a path of their own.
    void setFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }

    void toggleRecording();
    bool saving() const { return saving_; }

    // The save dialog offering WAV files (`nameFilter`), default extension ".wav".
    static QString chooseWavFile(QWidget* parent, const QString& nameFilter);

signals:
    // A save has ended, on the GUI thread, after its result was shown.
    void saveFinished(bool saved);

private:
    void showRecording(bool on) { showRecording_(on); }
    void startSave(const QString& path);
    void finishSave(bool saved, const QString& error);

    Recorder& recorder_;
    RecordingShown showRecording_;
    Dialogs& dialogs_;
    const Texts& texts_;
    QWidget* dialogParent_;
    FileChooser chooser_;
    bool saving_ = false;
    std::thread saver_;
};

} // namespace quokka
