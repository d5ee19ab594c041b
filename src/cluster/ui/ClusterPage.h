// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cluster/ClusterSpot.h"
#include "cluster/PublishAnswer.h"
#include "cluster/ui/SpotDialog.h"

#include <QList>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <functional>

class QPushButton;
class QTreeWidget;

namespace quokka {

class ClusterFeed;
class Dialogs;
class SpotPublisher;
class Texts;

// The Corvane tab: the spot list, redrawn from the feed every 5 s for the
// whole run; a double-click shows a spot; the publish button opens the publishing window while
// connected, and the publisher's answers become message boxes.
class ClusterPage : public QWidget {
    Q_OBJECT
public:
    struct Context {
        const Texts& texts;
        Dialogs& dialogs;
        ClusterFeed& feed;
        SpotPublisher& publisher;
        std::function<bool()> connected;   // isLinkConnected
        std::function<QString()> callsign; // the configured callsign
        QString logoFile;                  // DATA/corvane.png
        QString iconFile;                  // DATA/icon.ico
        QUrl clusterPage;                  // corvane() + "/clusters/"
    };
    // Runs a spot window to its end (normally exec()).
    using DialogRunner = std::function<void(SpotDialog&)>;
    using Browser = std::function<void(const QUrl&)>;

    explicit ClusterPage(Context context, QWidget* parent = nullptr);

    // redrawSpots: the list rebuilt from the feed, its first record on top; the spots selected
    // before stay selected while the feed still holds them, and the scroll position stays.
    void redrawSpots();
    void clearSpots();
    // logClusterOnDoubleClick: the selected spot (the last of several) in a read-only window.
    void logClusterOnDoubleClick();
    // openPublishWindow: the publishing window, while connected only.
    void openPublishWindow();
    // postSpot's report to the operator.
    void showAnswer(PublishAnswer answer);

    QTreeWidget* logCluster() const { return logCluster_; }
    QPushButton* publishButton() const { return publishButton_; }
    // The spot of a row of the list.
    const ClusterSpot& spotAt(int row) const { return shown_.at(row); }

    void setDialogRunner(DialogRunner runner) { runDialog_ = std::move(runner); }
    // How the cluster's page is opened (the operator's web browser by default).
    void setBrowser(Browser browser) { browser_ = std::move(browser); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SpotDialog::Setup windowSetup();

    Context context_;
    QTreeWidget* logCluster_;
    QPushButton* publishButton_;
    QList<ClusterSpot> shown_;
    QTimer redraw_;
    DialogRunner runDialog_;
    Browser browser_;
};

} // namespace quokka
