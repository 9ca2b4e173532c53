#include "MainWindowLifecycle.h"

#include "AtomicFile.h"
#include "ClickableImage.h"
#include "DesktopControls.h"
#include "GuardedStep.h"
#include "INI.h"
#include "LayoutController.h"
#include "MainLayout.h"
#include "MainWindowHook.h"
#include "PictureBox.h"
#include "PlaylistRow.h"
#include "ProgramArt.h"
#include "ProgramFolder.h"
#include "SettingsConversion.h"
#include "SpectrumDisplay.h"
#include "SystemMenu.h"
#include "TiledPicture.h"
#include "Twips.h"
#include "WindowPlacement.h"
#include "frmMainCentr.h"

#include <QDir>
#include <QMessageBox>
#include <QScreen>

namespace {

int bandWidthPixels(const QWidget& window) {
    const QScreen* screen = window.screen();
    const int screenWidth = screen ? screen->geometry().width() : 0;
    return screenWidth + TwipsToPixels(MainDesign::BandOverhangTwips);
}
}  // namespace

bool MainWindowLifecycle::Form_Load() {
    frmMainCentr& w = window_;
    // Every setting read at creation comes from one reading of the file.
    INI::Group settings(ProgramFolder::SettingsPath());
    RunGuarded([&] {
        w.hide();
        w.state.PlaybackStarted = false;
    });
    RunGuarded([&] { createFolders(); });
    RunGuarded([&] { w.systemMenu->AppendProgramCommands(); });
    RunGuarded([&] { w.hook->Install(); });
    RunGuarded([&] {
        w.PicScrolProk->resize(0, w.PicScrolProk->height());
        w.PicScrolProk->hide();
    });
    RunGuarded([&] { w.PicTolBarList->resize(bandWidthPixels(w), w.PicTolBarList->height()); });
    RunGuarded([&] { w.ResetSpectrumWidths(); });
    if (!w.CheckAudioLibrary()) {
        QMessageBox::critical(&w, QString(), QStringLiteral("Инициализация не прошла"));
        return false;
    }
    if (!w.OpenAudioOutput()) {
        w.Error_(QStringLiteral("Инициализация не прошла 44100"));
        return false;
    }
    RunGuarded([&] { paintBands(); });
    RunGuarded([&] {
        w.CreateTabStrip();
        w.PicTabList->resize(bandWidthPixels(w), w.PicTabList->height());
    });
    RunGuarded([&] { w.FillTabsFromSettings(); });
    RunGuarded([&] { w.SetUpListControl(); });
    RunGuarded([&] { w.PlaceTabStrip(); });
    RunGuarded([&] { LoadSettings(); });
    RunGuarded([&] { w.CreateSkinner(); });
    RunGuarded([&] { setPointers(); });
    RunGuarded([&] { w.CreateFolderScanner(); });
    RunGuarded([&] { printBoardName(); });
    RunGuarded([&] { w.ConnectRemote(); });
    return true;
}

// Only the first activation selects the saved tab: later ones come from a dialog or message of
// the program closing, and the saved position may be stale by then (a tab added since), so
// selecting it would swap another playlist in under the command that opened the dialog. A way
// back from the tray or the mini-player must therefore store the position before it hides the
// window.
void MainWindowLifecycle::Form_Activate() {
    if (!activated_) {
        activated_ = true;
        RunGuarded([&] { window_.SelActivTab(); });
    }
    RunGuarded([&] { window_.StartKeyStateTimer(); });
}

void MainWindowLifecycle::Form_QueryUnload() {
    closing_ = true;
    frmMainCentr& w = window_;
    RunGuarded([&] { w.Desktop().Disconnect(); });
    RunGuarded([&] { w.StopRemote(); });
    RunGuarded([&] { w.CloseMiniPlayer(); });
    RunGuarded([&] { w.RemoveTrayIcon(); });
    RunGuarded([&] { w.hook->Remove(); });
    RunGuarded([&] { SaveSettings(); });
}

void MainWindowLifecycle::Form_Unload() {
    frmMainCentr& w = window_;
    RunGuarded([&] { w.hide(); });
    RunGuarded([&] { w.StopScan(); });
    RunGuarded([&] { w.SavePlayList(); });
    RunGuarded([&] { w.ReleaseSkinner(); });
    RunGuarded([&] { w.StopAnalyser(); });
    RunGuarded([&] { w.ReleaseTabStrip(); });
    RunGuarded([&] { w.FreeAudioLibrary(); });
    emit w.Ended();
}

void MainWindowLifecycle::SaveForSessionEnd() {
    RunGuarded([&] { SaveSettings(); });
    RunGuarded([&] { window_.SavePlayList(); });
}

void MainWindowLifecycle::LoadSettings() {
    frmMainCentr& w = window_;
    const QString file = ProgramFolder::SettingsPath();
    w.LoadEqualizerSettings();
    w.LoadBalanceSettings();
    w.LoadVolumeSettings();
    w.LoadAnalyserSettings();
    w.LoadBackgroundPicture();
    w.LoadListLook();
    const long panelHeight =
        SettingsConversion::WholeNumber(INI::ReadSetting(file, PlaylistRow::SettingsSection, QStringLiteral("PanelInfo"), "0"));
    if (panelHeight <= 1)
        w.Layout().ToggleInfoPanel();
    w.LoadBoldText();
}

// One group: a crash while it is written leaves the old settings or the new, never a mix.
void MainWindowLifecycle::SaveSettings() {
    frmMainCentr& w = window_;
    const QString file = ProgramFolder::SettingsPath();
    INI::Group group(file);
    w.SaveEqualizerSettings();
    w.SaveKnobPositions();
    w.SaveColumnWidths();
    WindowPlacement::Of(w).Write(file);
    w.SaveListLook();
    INI::WriteSetting(file, PlaylistRow::SettingsSection, QStringLiteral("PanelInfo"), QString::number(w.PicBootBar->height()));
}

// The folders, without what a save interrupted by a crash or a kill left in them.
void MainWindowLifecycle::createFolders() {
    for (const QString& folder : {ProgramFolder::DataFolder(), ProgramFolder::PlayListFolder()}) {
        QDir().mkpath(folder);
        AtomicFile::RemoveLeftovers(folder, {QStringLiteral("dati"), QStringLiteral("datl")});
    }
}

// Band backgrounds, the analyser's stretched background, and the information panel placed
// open, reaching past the right edge (its width is the window's outer width in twips, taken as
// a pixel count).
void MainWindowLifecycle::paintBands() {
    frmMainCentr& w = window_;
    stretchBoardPicture();
    const int panelWidth = PixelsToTwips(w.frameGeometry().width());
    w.PicBootBar->setGeometry(MainDesign::InfoPanelLeft, MainDesign::InfoPanelTop, panelWidth,
                              MainDesign::InfoPanelCreatedHeight);
    w.PicBootBar->SetTile(ProgramArtPixmap(QStringLiteral(":/art/info_panel.png")));
    w.PicTolBarList->SetTile(ProgramArtPixmap(QStringLiteral(":/art/toolbar.png")));
    w.PicTabList->SetTile(ProgramArtPixmap(QStringLiteral(":/art/tab_band.png")));
    w.SetBackground(ProgramArtPixmap(QStringLiteral(":/art/top_band.png")));
}

void MainWindowLifecycle::stretchBoardPicture() {
    window_.Board->StretchPicture(ReadProgramArt(QStringLiteral(":/art/board.png")));
}

void MainWindowLifecycle::RepaintBoard() {
    stretchBoardPicture();
    window_.Analyser().KeepBoardPicture();
    printBoardName();
}

void MainWindowLifecycle::setPointers() {
    const QCursor pointer(Qt::PointingHandCursor);
    for (int i : {0, 1, 2, 4, 5, 6})
        if (window_.ImgTolBat[i])
            window_.ImgTolBat[i]->setCursor(pointer);
    window_.TreeFormStart->setCursor(pointer);
    window_.TreeFormStartIco->setCursor(pointer);
}

void MainWindowLifecycle::printBoardName() {
    PictureBox* board = window_.Board;
    board->SetForeColor(QColor(0x51, 0x51, 0x51));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(64);  // the board's font: Arial 48 points bold at 96 dots per inch
    font.setBold(true);
    board->PrintCentred(QStringLiteral("ZARNO"), font);
}
