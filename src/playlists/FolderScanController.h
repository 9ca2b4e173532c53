#pragma once
// Fills the shown playlist with every supported file under a chosen folder (toolbar button 4).
// While the scan runs, the tab band (with the toolbar), the transport and the list are locked
// away; a progress label shows each file found and a stop button ends the scan. Whether the scan
// ends or is stopped, the rows found so far stay, row 0 becomes current and everything is
// unlocked again.

#include "ScanDrive.h"

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

class CmdBtn;
class PlaylistTabs;
class QLabel;
class QWidget;
class ucHyperListNG;
struct MainWindowState;

class FolderScanController : public QObject {
    Q_OBJECT
public:
    // What the main window lends the scan.
    struct Host {
        QWidget* Window = nullptr;     // owns the folder dialog and the scan's label and button
        QWidget* TabBand = nullptr;    // tab strip and toolbar, disabled during a scan
        QWidget* InfoPanel = nullptr;  // hidden during a scan; the scan's controls take its place
        CmdBtn* PlayButton = nullptr;  // disabled during a scan, "Play" afterwards
        QList<QWidget*> StepButtons;   // previous and next, disabled during a scan
        std::function<PlaylistTabs*()> Tabs;                       // nullptr when there is no strip
        std::function<void(int32_t, const QString&)> AddTrackRow;  // one row for a file
        std::function<void()> StopPlayback;                        // the loaded stream and the progress step stop
    };

    // Builds the progress label and stop button (hidden) on the host window, and the scanner.
    FolderScanController(ucHyperListNG& list, MainWindowState& state, Host host);

    // The scanner.
    ScanDrive& sc() { return sc_; }
    // Progress label: the name of the file last found.
    QLabel* LabScanDir = nullptr;
    // Stops a running scan.
    CmdBtn* ScanDirStop = nullptr;

    // Asks for a folder and replaces the shown playlist by the supported files under it. False
    // when the dialog was cancelled (nothing changed then) or a scan already runs.
    bool SearchFolderForFiles();
    // The scanner's file event: a file of a supported type is added at the end of the list.
    void sc_GetFile(const QString& strFileName, const QString& strFilePath);
    // The stop button: the scan ends at its next check and the tab band takes clicks again.
    void ScanDirStop_Click();
    // Ends a running scan (shut-down).
    void StopScan() { sc_.StopScan(); }

private:
    void ensureTab();
    void lockInterface();
    void scan(const QString& folder);
    void finishList();
    void unlockInterface();
    void showScanControls(bool shown);
    void enableTransport(bool enabled);

    ucHyperListNG& list_;
    MainWindowState& state_;
    Host host_;
    ScanDrive sc_;
};
