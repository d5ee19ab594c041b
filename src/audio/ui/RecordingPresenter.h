// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

namespace quokka {

class Dialogs;
class Recorder;
class Texts;

// `toggleRecording`, the REC button: starts recording; pressed again with nothing recorded it stops; with
// something recorded it asks where to save it as a WAV file. Cancelling keeps recording. A file
// that cannot be written is explained in an error box and recording goes on with nothing lost, so
// a second press can save it elsewhere.
class RecordingPresenter : public QObject {
    Q_OBJECT
public:
    // Asks for the file to save to; an empty text means the operator cancelled.
    using FileChooser = std::function<QString(QWidget* parent)>;

    // Shows whether it records (the REC button lit).
    using RecordingShown = std::function<void(bool recording)>;

    RecordingPresenter(Recorder& recorder, RecordingShown shown, Dialogs& dialogs, const Texts& texts,
                       QWidget* dialogParent, QObject* parent = nullptr);

    // Tests answer the save dialog with a path of their own.
    void setFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }

    void toggleRecording();

    // The save dialog offering WAV files (`nameFilter`), default extension ".wav".
    static QString chooseWavFile(QWidget* parent, const QString& nameFilter);

private:
    void showRecording(bool on) { showRecording_(on); }

    Recorder& recorder_;
    RecordingShown showRecording_;
    Dialogs& dialogs_;
    const Texts& texts_;
    QWidget* dialogParent_;
    FileChooser chooser_;
};

} // namespace quokka
