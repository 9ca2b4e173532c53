#pragma once
// The main window on the desktop's session bus: its MPRIS media controls, and the files a second
// start of the player (or the command line of this one) gives it. Built after the window is shown;
// without a session bus the window runs without them.

#include <QStringList>

#include <memory>

class FileHandOver;
class MprisService;
class frmMainCentr;

class DesktopControls {
public:
    explicit DesktopControls(frmMainCentr& window);
    ~DesktopControls();

    // Registers the media controls and the hand-over name of `instanceFolder` on the session bus.
    void Connect(const QString& instanceFolder);
    // Leaves the session bus (the window is closing): a second start then finds no copy to hand
    // its files to, rather than one that no longer adds them.
    void Disconnect();
    // Adds the files and folders in `paths` to the playlist shown and plays the first file added;
    // how many of the paths gave nothing is shown over the analyser. Returns that count.
    int AddAndPlay(const QStringList& paths);
    // The media controls; nullptr before Connect or without a bus.
    MprisService* Mpris() { return mpris_.get(); }

private:
    void raiseWindow();

    frmMainCentr& window_;
    std::unique_ptr<MprisService> mpris_;
    std::unique_ptr<FileHandOver> handOver_;
};
