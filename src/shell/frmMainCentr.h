#pragma once
// The main window. It is a host: it owns the shared state, the child controls and one controller
// per concern, and passes the window system's events to them. Operations one concern asks of
// another go through the methods of this class.

#include "MainWindowState.h"
#include "ucHyperListNG.h"

#include <QPixmap>
#include <QWidget>
#include <array>
#include <memory>

class AlbumArtPanel;
class ClickableImage;
class Equalizer;
class FolderScanController;
class ClsSkinner;
class CmdBtn;
class DesktopControls;
class KeyCommands;
class LayoutController;
class ListAppearance;
class ListContextMenu;
class ListFileDrops;
class Mscloll;
class PlaylistTabs;
class MainWindowHook;
class MainWindowLifecycle;
class mKestrum;
class PictureBox;
class PlaybackController;
class QFrame;
class QLabel;
class SeekBar;
class SpectrumDisplay;
class SystemMenu;
class TiledPicture;
class ToolbarCommands;
class TrackInfoPanel;
class TrayAndMiniPlayer;
class VolumeBalance;

class frmMainCentr : public QWidget {
    Q_OBJECT
public:
    // Builds the controls at their design geometry and the concern controllers; the entry routine
    // then runs window creation (Lifecycle().Form_Load()) and shows the window.
    explicit frmMainCentr(QWidget* parent = nullptr);
    ~frmMainCentr() override;

    MainWindowState state;

    // Controls, under their design names.
    PictureBox* Board = nullptr;               // analyser board in the top band
    QWidget* PicProcrutka = nullptr;           // seek bar track
    QWidget* PicScrolProk = nullptr;           // the seek bar's filled part
    QWidget* PicStatPoz = nullptr;             // position box above the seek bar, carries Label5
    QLabel* Label5 = nullptr;                  // time label: the position shown as m:ss
    CmdBtn* BotPlayStop = nullptr;             // play / pause
    std::array<CmdBtn*, 2> CmdTopBootList{};   // by PlaybackController::StepButton: previous row, next row
    QLabel* PictureRith = nullptr;             // decoration at the right edge of the top band
    QFrame* Line1 = nullptr;                   // decoration line under the seek bar
    QFrame* Shape2 = nullptr;                  // blinks with the key poll while a scan hides the list
    TiledPicture* PicTabList = nullptr;        // tab band: tab strip and toolbar
    TiledPicture* PicTolBarList = nullptr;     // toolbar inside the tab band
    std::array<ClickableImage*, 7> ImgTolBat{};  // toolbar buttons by ToolbarCommands::Button
    ClickableImage* TreeFormStart = nullptr;     // to the taskbar mini-player
    ClickableImage* TreeFormStartIco = nullptr;  // to the tray
    TiledPicture* PicBootBar = nullptr;        // track information panel
    ucHyperListNG* ucHyperListNG1 = nullptr;   // the playlist shown
    Mscloll* Mscloll1 = nullptr;               // wheel receiver: volume steps and the overlay fade
    SystemMenu* systemMenu = nullptr;
    // Every control sits on the client area; it fills the window's contents rectangle, inside
    // the skin's frame when the window wears one.
    QWidget* Client() const { return client_; }
    MainWindowHook* hook = nullptr;

    LayoutController& Layout() { return *layout_; }
    MainWindowLifecycle& Lifecycle() { return *lifecycle_; }
    // The album art area of the information panel: its controls and its handlers.
    AlbumArtPanel& AlbumArt() { return *albumArt_; }
    // The information panel's text (TxtTagsIno) and its filling.
    TrackInfoPanel& InfoPanel() { return *infoPanel_; }
    // The toolbar's dispatcher.
    ToolbarCommands& Toolbar() { return *toolbar_; }
    // The equalizer: its strips, knobs and switches, and the band effects of the channel.
    Equalizer& Eq() { return *equalizer_; }
    // The spectrum analyser on Board, with the level indicator Label9.
    SpectrumDisplay& Analyser() { return *analyser_; }
    // The playlist tabs; nullptr before CreateTabStrip and after ReleaseTabStrip.
    PlaylistTabs* Tabs() { return tabs_.get(); }
    // The folder scan of toolbar button 4; nullptr before CreateFolderScanner.
    FolderScanController* FolderScan() { return folderScan_.get(); }
    // The playback controller: row start, play step, previous/next, progress.
    PlaybackController& Playback() { return *playback_; }
    // The volume and balance knobs.
    VolumeBalance& Volume() { return *volume_; }
    // The command vocabulary and the keyboard poll.
    KeyCommands& Keys() { return *keys_; }
    // The list's look: zebra or picture, colours, bold text.
    ListAppearance& ListLook() { return *listLook_; }
    // The list's context menu and the answers to the list's events.
    ListContextMenu& ListMenu() { return *listMenu_; }
    // Rows for files dropped on the list.
    ListFileDrops& FileDrops() { return *fileDrops_; }
    // The tray icon, its menu, the mini-player and its menu.
    TrayAndMiniPlayer& HideAway() { return *hideAway_; }
    // The media controls on the session bus and the files given to the program.
    DesktopControls& Desktop() { return *desktop_; }

    // Shows the warning titled "Error" with `text` and the audio library's last error code.
    void Error_(const QString& text);
    // Shows the about message of the system menu.
    void ShowAboutMessage();
    // Opens the help window modally (toolbar button 6).
    void ShowHelp();
    // Opens the system menu below the window's top left corner.
    void ShowSystemMenu();
    // The picture tiled across the window's own background.
    void SetBackground(const QPixmap& tile);

    // Operations the concerns provide, called in their places by the start-up and shut-down
    // sequences.
    bool CheckAudioLibrary();      // the audio engine is of the generation required, 2.4
    bool OpenAudioOutput();        // the default device opened at 44100 Hz
    int AudioErrorCode() const;    // the audio engine's last error code
    void FreeAudioLibrary();       // releases the device and every channel
    void CreateTabStrip();             // the playlist tab strip in the tab band, still empty
    void FillTabsFromSettings();       // the stored tab set, or the default tab
    void PlaceTabStrip();              // the strip's spot in the band and its close button
    void TabStripResize(int width);    // the strip follows the window's width
    void ReleaseTabStrip();            // the strip goes; the list keeps its rows
    void SelActivTab();                // activation: selects the stored tab and shows its playlist
    void SavePlayList();               // the tab set and the selected tab's playlist
    void RestartPlaybackFromShownList();  // plays row CurrentIndex after its tab was closed
    void KeyClick(const QString& command);           // carries out one command of the vocabulary
    void ucHyperListNG1_eHItemDblClick(int32_t row);  // starts the track of `row`
    void BotPlayStop_Click();                        // play, pause or resume
    int ChannelState();  // PlaybackController::ChannelStateValue
    void ApplyEqualizer();                            // the equalizer bands on StreamHandle
    void LoadAlbumArt();                              // the album art panel follows InfoPath
    void AddTrackRow(int32_t row, const QString& path);  // appends the playlist row of a file
    bool SearchFolderForFiles();  // toolbar button 4: the shown list refilled from a folder scan; false if cancelled
    void StopPlayback();          // the loaded stream stopped and freed, the progress step stopped (a folder scan)
    void ShowRemoteSettings();                        // toolbar button 5: the remote settings window
    void SetUpListControl();           // the list's columns, images and colours from the settings
    void RefreshListShowingCurrent();  // repaints the list and scrolls the current row into view
    void ShowTrackInfo(int32_t index);  // the information panel shows row `index`
    void ResetSpectrumWidths();  // the analyser's widths before the first layout pass
    void SetSpectrumWidth(int width);  // the analyser follows the board's width (layout step)
    void StartAnalyser();  // the analyser timer runs (left running when it already does)
    void StopAnalyser();   // the analyser timer stops (pause, close)
    void CreateSkinner();   // the built-in skin loaded and worn by this window
    void ReleaseSkinner();  // the window gets its own frame back
    void CreateFolderScanner();  // the folder scanner with its progress label and stop button
    void StopScan();             // a running folder scan ends (shut-down)
    void ConnectRemote();  // the remote client for this window, when the remote is switched on
    void StopRemote();     // the remote client stops (shut-down)
    void StartKeyStateTimer();  // the keyboard poll runs from the first activation on
    void CloseMiniPlayer();         // the mini-player closed, the panel's gap given back
    void RemoveTrayIcon();          // the tray icon removed
    void OnTaskbarCreated();        // the tray restarted: the mini-player closed, the tray icon added anew
    void TreeFormStart_Click();     // into the panel as the mini-player, or into the tray without a wide panel
    void TreeFormStartIco_Click();  // into the tray
    // Settings of other concerns, read and written in their places of the settings order.
    void LoadEqualizerSettings();
    void LoadBalanceSettings();
    void LoadVolumeSettings();
    void LoadAnalyserSettings();
    void LoadBackgroundPicture();
    void LoadListLook();  // zebra or picture, and the zebra colours
    void LoadBoldText();
    void SaveEqualizerSettings();
    void SaveKnobPositions();
    void SaveColumnWidths();
    void SaveListLook();  // zebra flag, zebra colours, text and background colours

signals:
    // The close has finished: the program is to end now.
    void Ended();

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createControls();
    void handleSystemCommand(int command);
    void tellSaveFailure(const QString& path);

    QWidget* client_ = nullptr;
    QPixmap background_;
    bool audioOpen_ = false;  // this window opened the audio device and has not freed it
    bool saveFailureTold_ = false;  // the user heard of a failed save this session
    std::unique_ptr<LayoutController> layout_;
    std::unique_ptr<MainWindowLifecycle> lifecycle_;
    std::unique_ptr<PlaylistTabs> tabs_;
    std::unique_ptr<TrackInfoPanel> infoPanel_;
    std::unique_ptr<ToolbarCommands> toolbar_;
    std::unique_ptr<FolderScanController> folderScan_;
    std::unique_ptr<mKestrum> remote_;
    std::unique_ptr<AlbumArtPanel> albumArt_;
    std::unique_ptr<PlaybackController> playback_;
    std::unique_ptr<SeekBar> seekBar_;
    std::unique_ptr<VolumeBalance> volume_;
    std::unique_ptr<KeyCommands> keys_;
    std::unique_ptr<Equalizer> equalizer_;
    std::unique_ptr<SpectrumDisplay> analyser_;
    std::unique_ptr<ListAppearance> listLook_;
    std::unique_ptr<ListContextMenu> listMenu_;
    std::unique_ptr<ListFileDrops> fileDrops_;
    std::unique_ptr<ClsSkinner> skinner_;
    std::unique_ptr<TrayAndMiniPlayer> hideAway_;
    std::unique_ptr<DesktopControls> desktop_;
};
