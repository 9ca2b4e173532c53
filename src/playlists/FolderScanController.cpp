#include "FolderScanController.h"

#include "CmdBtn.h"
#include "FolderDialog.h"
#include "GuardedStep.h"
#include "MainWindowState.h"
#include "ModAPI.h"
#include "PlaylistFiles.h"
#include "PlaylistRow.h"
#include "PlaylistTabs.h"
#include "SupportedTypes.h"
#include "TabItem.h"
#include "TabManager.h"
#include "ZebraLook.h"
#include "ucHyperListNG.h"

#include <QCoreApplication>
#include <QLabel>

namespace {
// Every file and folder is reported; the handler picks the files it lists.
constexpr int32_t ReportEverything = 7;
// The stop button and the label beside it, at the top left of the information panel's place.
constexpr int ControlsInset = 8, StopWidth = 75, StopHeight = 22, LabelGap = 10, LabelWidth = 560;
}  // namespace

FolderScanController::FolderScanController(ucHyperListNG& list, MainWindowState& state, Host host)
    : list_(list), state_(state), host_(std::move(host)) {
    LabScanDir = new QLabel(host_.Window);
    LabScanDir->setObjectName(QStringLiteral("LabScanDir"));
    ScanDirStop = new CmdBtn(host_.Window);
    ScanDirStop->setObjectName(QStringLiteral("ScanDirStop"));
    ScanDirStop->SetCaption(QStringLiteral("Стоп"));
    showScanControls(false);
    connect(ScanDirStop, &CmdBtn::Click, this, &FolderScanController::ScanDirStop_Click);
    connect(&sc_, &ScanDrive::GetFile, this, &FolderScanController::sc_GetFile);
    sc_.Init();
}

bool FolderScanController::SearchFolderForFiles() {
    if (sc_.Scanning())
        return false;
    RunGuarded([&] { ensureTab(); });
    LabScanDir->clear();
    const QString folder = FILE_Dialog_Scan::ShowFolderDialog(host_.Window);
    if (folder.isEmpty())
        return false;
    lockInterface();
    scan(folder);
    finishList();
    unlockInterface();
    return true;
}

void FolderScanController::sc_GetFile(const QString& strFileName, const QString& strFilePath) {
    if (!SupportedTypes::IsSupported(strFileName))
        return;
    QCoreApplication::processEvents();
    RunGuarded([&] {
        const QString path = ModAPI::WithTrailingSlash(strFilePath) + strFileName;
        LabScanDir->setText(strFileName);
        if (host_.AddTrackRow && ModAPI::FileExists(path))  // it may have gone since its folder was read
            host_.AddTrackRow(list_.Count(), path);
    });
}

void FolderScanController::ScanDirStop_Click() {
    sc_.StopScan();
    host_.TabBand->setEnabled(true);
}

// A strip without tabs gets the default one, selected, before anything is shown in the list.
void FolderScanController::ensureTab() {
    if (PlaylistTabs* tabs = host_.Tabs ? host_.Tabs() : nullptr)
        tabs->EnsureDefaultTab();
}

void FolderScanController::lockInterface() {
    host_.TabBand->setEnabled(false);
    if (host_.StopPlayback)
        RunGuarded([&] { host_.StopPlayback(); });
    enableTransport(false);
    list_.ClearList();
    list_.hide();
    host_.InfoPanel->hide();
    showScanControls(true);
}

void FolderScanController::scan(const QString& folder) {
    sc_.SetScanPath(folder);
    if (sc_.ScanPath().isEmpty())
        return;  // the folder went away after it was chosen: never fall back to every volume
    sc_.DoScan(ReportEverything);
}

// The new rows count as changed, so the next save writes them; row 0 is the current row.
void FolderScanController::finishList() {
    list_.Izmenenie = true;
    list_.ListRefresh(false);
    ZebraLook::ApplyIfOn(list_, state_, 0);
    if (list_.Count() > 0)
        PlaylistRow::MarkCurrent(list_, state_.CurrentIndex, 0);
    state_.CurrentIndex = 0;
}

void FolderScanController::unlockInterface() {
    showScanControls(false);
    host_.InfoPanel->show();
    list_.show();
    host_.TabBand->setEnabled(true);
    enableTransport(true);
    if (host_.PlayButton)  // the stream went with the scan; nothing is loaded to pause
        host_.PlayButton->SetCaption(QStringLiteral("Play"));
}

void FolderScanController::enableTransport(bool enabled) {
    if (host_.PlayButton)
        host_.PlayButton->SetEnabled(enabled);
    for (QWidget* button : host_.StepButtons)
        if (button)
            button->setEnabled(enabled);
}

// The stop button and label stand where the information panel was, in front of the window.
void FolderScanController::showScanControls(bool shown) {
    if (shown) {
        const QPoint corner = host_.InfoPanel->pos() + QPoint(ControlsInset, ControlsInset);
        ScanDirStop->setGeometry(corner.x(), corner.y(), StopWidth, StopHeight);
        LabScanDir->setGeometry(corner.x() + StopWidth + LabelGap, corner.y(), LabelWidth, StopHeight);
        ScanDirStop->raise();
        LabScanDir->raise();
    }
    ScanDirStop->setVisible(shown);
    LabScanDir->setVisible(shown);
}
