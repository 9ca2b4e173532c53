/*
 * Builds the main window's controls, creates one controller per concern and connects them through
 * callbacks that lead back into this class. The controllers work on the same controls and, for the
 * larger part, on the shared `state`, so a command from the toolbar, the remote or the tray ends
 * in the same controller method. Window events are handled here or passed to the layout and
 * lifecycle controllers. The tab strip, folder scanner and skinner are created by separate calls
 * after construction and can be absent, so the methods that use them check first.
 */
#include "frmMainCentr.h"

#include "AboutForm.h"
#include "AlbumArtPanel.h"
#include "ClickableImage.h"
#include "INI.h"
#include "ClsSkinner.h"
#include "CmdBtn.h"
#include "DesktopControls.h"
#include "Equalizer.h"
#include "FolderScanController.h"
#include "KeyCommands.h"
#include "LayoutController.h"
#include "ListAppearance.h"
#include "ListContextMenu.h"
#include "ListFileDrops.h"
#include "ListControlSetup.h"
#include "MainLayout.h"
#include "MainWindowHook.h"
#include "MainWindowLifecycle.h"
#include "Mscloll.h"
#include "PictureBox.h"
#include "PlaybackController.h"
#include "PlaylistTabs.h"
#include "ProgramArt.h"
#include "ProgramFolder.h"
#include "SaveFailure.h"
#include "SeekBar.h"
#include "ProgramName.h"
#include "ShellTexts.h"
#include "SpectrumDisplay.h"
#include "StartTrace.h"
#include "SystemCommand.h"
#include "SystemMenu.h"
#include "TextColour.h"
#include "TiledPicture.h"
#include "ToolbarCommands.h"
#include "TrackInfoPanel.h"
#include "TrackRows.h"
#include "TrayAndMiniPlayer.h"
#include "VolumeBalance.h"
#include "mKestrum.h"
#include "modBass.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QWindow>

using namespace MainDesign;

namespace {
// Where the toolbar sits inside the tab band, and the size of its picture buttons.
constexpr int ToolbarTop = 24, ToolbarHeight = 28, ToolButtonSize = 24, ToolButtonTop = 2;
// Toolbar buttons 0 to 5 stand in a row from the left; the layout step moves button 6 (help).
constexpr int ToolButtonsLeft = 8, ToolButtonPitch = 30;
// The position box rides above the seek bar.
constexpr int PositionBoxTop = 89, PositionBoxWidth = 81, PositionBoxHeight = 15;

// Top and height are the same for every transport button, so a caller chooses only the caption and
// the horizontal span. The parent widget owns the button.
CmdBtn* makeTransportButton(QWidget* parent, const QString& caption, int left, int width) {
    auto* button = new CmdBtn(parent);
    button->SetCaption(caption);
    button->setGeometry(left, TransportTop, width, TransportHeight);
    return button;
}

// `left` is counted inside `parent`, the toolbar, not inside the window. The caller connects the
// click itself.
ClickableImage* makeToolButton(QWidget* parent, const QString& picture, const QString& tooltip, int left) {
    auto* button = new ClickableImage(parent);
    button->setPixmap(ProgramArtPixmap(picture));
    button->setToolTip(tooltip);
    button->setGeometry(left, ToolButtonTop, ToolButtonSize, ToolButtonSize);
    return button;
}
}  // namespace

// The order of the body matters: createControls() must come first, because the controllers below
// receive references made by dereferencing the control pointers. The layout and lifecycle
// controllers are built even earlier and receive a window that has no controls yet, so their
// constructors must not touch any.
frmMainCentr::frmMainCentr(QWidget* parent)
    : QWidget(parent),
      layout_(std::make_unique<LayoutController>(*this)),
      lifecycle_(std::make_unique<MainWindowLifecycle>(*this)) {
    setWindowTitle(ProgramName);
    setWindowIcon(QIcon(ProgramArtPixmap(QStringLiteral(":/art/zarno.png"))));
    createControls();
    // The callback ends in `albumArt_`, which createControls() has already made.
    infoPanel_ = std::make_unique<TrackInfoPanel>(*PicBootBar, *ucHyperListNG1, state, [this] { LoadAlbumArt(); });
    // The host callbacks capture only the window and look up its members when they run. That is
    // why Tabs() may be handed over here although no tab strip exists yet; the toolbar then gets
    // nullptr until CreateTabStrip() has run.
    toolbar_ = std::make_unique<ToolbarCommands>(
        ToolbarCommands::Controls{*this, *ucHyperListNG1, *BotPlayStop}, state,
        ToolbarCommands::Host{[this] { layout_->ToggleInfoPanel(); }, [this] { return SearchFolderForFiles(); },
                              [this] { ShowRemoteSettings(); }, [this] { ShowHelp(); },
                              [this] { infoPanel_->ShowTextWhenListHasRows(); }, [this] { return Tabs(); },
                              [this](int32_t row, const QString& path) { AddTrackRow(row, path); }});
    // `equalizer_` and `analyser_` are created further down. The callbacks may name them already
    // because they are not called until playback needs them, so no callback here may be run from
    // the controller's constructor. Without a tab strip the tab tag is an empty string.
    playback_ = std::make_unique<PlaybackController>(
        PlaybackController::Controls{*this, *BotPlayStop, CmdTopBootList, *ucHyperListNG1, *PicProcrutka,
                                     *PicScrolProk, *PicStatPoz, *Label5, *Mscloll1},
        state,
        PlaybackController::Host{[this] { ApplyEqualizer(); }, [this](int32_t row) { ShowTrackInfo(row); },
                                 [this] { StartAnalyser(); }, [this] { StopAnalyser(); },
                                 [this] { return tabs_ ? tabs_->mActivTabTag() : QString(); }});
    // Works on the same track, filled part, position box and label as the playback controller, so
    // a change to how one of them places these controls affects the other.
    seekBar_ = std::make_unique<SeekBar>(SeekBar::Controls{*PicProcrutka, *PicScrolProk, *PicStatPoz, *Label5, *Mscloll1},
                                         state);
    volume_ = std::make_unique<VolumeBalance>(*client_, *Mscloll1, state);
    // Commands for play and for the previous and next row go back through the playback controller,
    // so a key does the same as a click on the button.
    keys_ = std::make_unique<KeyCommands>(
        KeyCommands::Controls{*this, *ucHyperListNG1, *Shape2, *Mscloll1}, state,
        KeyCommands::Host{[this] { BotPlayStop_Click(); }, [this](int index) { playback_->CmdTopBootList_Click(index); },
                          [this](int pixels) { volume_->StepVolumeKnob(pixels); }});
    // Must exist before the context menu below, which takes a reference to it.
    listLook_ = std::make_unique<ListAppearance>(*this, *ucHyperListNG1, state);
    listMenu_ = std::make_unique<ListContextMenu>(
        ListContextMenu::Controls{*this, *ucHyperListNG1, *BotPlayStop}, state, *listLook_,
        ListContextMenu::Host{[this](int32_t row) { ShowTrackInfo(row); },
                              [this] { return tabs_ ? tabs_->mActivTabTag() : QString(); }});
    fileDrops_ = std::make_unique<ListFileDrops>(*ucHyperListNG1, state);
    // After the close the engine is gone: a further step or poll would act on a closed window.
    connect(this, &frmMainCentr::Ended, playback_.get(), &PlaybackController::EndProgress);
    connect(this, &frmMainCentr::Ended, keys_.get(), &KeyCommands::EndKeyStateTimer);
    equalizer_ = std::make_unique<Equalizer>(*client_, *Mscloll1);
    analyser_ = std::make_unique<SpectrumDisplay>(*Board, *client_, state, *Mscloll1);
    // Remote commands arrive as text and enter by KeyClick(), the same way as the commands of the
    // tray and the mini-player.
    remote_ = std::make_unique<mKestrum>(
        mKestrum::Host{this, [this](const QString& command) { KeyClick(command); }});
    hideAway_ = std::make_unique<TrayAndMiniPlayer>(
        *this, *Mscloll1, state,
        TrayAndMiniPlayer::Host{[this](const QString& command) { KeyClick(command); }, [this] { BotPlayStop_Click(); },
                                [this] { return ChannelState(); }, [this] {
                                    // The tab strip may not have been created yet, or may already
                                    // be released, when this is called.
                                    if (tabs_)
                                        tabs_->SaveSelectedPosition();
                                }});
    desktop_ = std::make_unique<DesktopControls>(*this);
    systemMenu = new SystemMenu(this);
    hook = new MainWindowHook(*this);
    auto* menuKey = new QShortcut(QKeySequence(QStringLiteral("Alt+Space")), this);
    connect(menuKey, &QShortcut::activated, this, &frmMainCentr::ShowSystemMenu);
    // The handler captures this window but is registered outside it, so the destructor has to take
    // it back.
    SaveFailure::SetHandler([this](const QString& path) { tellSaveFailure(path); });
}

// Clears what could still call into the window before its parts go. After this body the remaining
// controllers are destroyed, then `state`, and last the child widgets, by QWidget's destructor.
// The references the controllers hold to `state` and to the controls therefore outlive them; keep
// `state` declared before the controllers in the class.
frmMainCentr::~frmMainCentr() {
    SaveFailure::SetHandler({});
    hideAway_.reset();
    skinner_.reset();
    // The widget's own teardown still sends events, which the hook must not read this window for.
    removeEventFilter(hook);
    if (audioOpen_)  // destroyed without the close (tests do): the device goes with the window
        FreeAudioLibrary();
}

// Creates every control on the client area or on a child of it, at the design width of 700 pixels.
// Siblings created later lie above earlier ones, so the order of creation is also the stacking
// order.
void frmMainCentr::createControls() {
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("ClientArea"));

    Board = new PictureBox(client_);
    Board->setObjectName(QStringLiteral("Board"));
    Board->setGeometry(BoardLeft, BoardTop, 658, BoardHeight);

    PicProcrutka = new QWidget(client_);
    PicProcrutka->setObjectName(QStringLiteral("PicProcrutka"));
    PicProcrutka->setAutoFillBackground(true);
    PicProcrutka->setPalette(QPalette(QColor(0x70, 0x77, 0x6F)));
    PicProcrutka->setGeometry(SeekBarLeft, SeekBarTop, 442, SeekBarHeight);
    // A child of the track, so it is placed in the track's coordinates and clipped to it. Its
    // width starts at 0, which shows an empty bar.
    PicScrolProk = new QWidget(PicProcrutka);
    PicScrolProk->setAutoFillBackground(true);
    PicScrolProk->setPalette(QPalette(QColor(0xC8, 0xD2, 0xC0)));
    PicScrolProk->setGeometry(0, 0, 0, SeekBarHeight);
    PicStatPoz = new QWidget(client_);
    PicStatPoz->setObjectName(QStringLiteral("PicStatPoz"));
    PicStatPoz->setGeometry(SeekBarLeft, PositionBoxTop, PositionBoxWidth, PositionBoxHeight);
    Label5 = new QLabel(PicStatPoz);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setGeometry(0, 0, PositionBoxWidth, PositionBoxHeight);
    SetTextColour(*Label5, QColor(0xC0, 0xC0, 0xC0));

    // The array is indexed by the playback controller's step constants, the same index that its
    // click handler takes.
    CmdTopBootList[PlaybackController::Previous] = makeTransportButton(client_, QStringLiteral("<<"), PreviousLeft, StepButtonWidth);
    BotPlayStop = makeTransportButton(client_, QStringLiteral("Play"), PlayLeft, PlayButtonWidth);
    CmdTopBootList[PlaybackController::Next] = makeTransportButton(client_, QStringLiteral(">>"), NextLeft, StepButtonWidth);

    Line1 = new QFrame(client_);
    Line1->setFrameShape(QFrame::HLine);
    Line1->setGeometry(SeekBarLeft, Line1Top, 411, 1);

    Shape2 = new QFrame(client_);
    Shape2->setAutoFillBackground(true);
    Shape2->setPalette(QPalette(QColor(0xC8, 0xD2, 0xC0)));
    Shape2->setGeometry(InfoPanelLeft + 4, InfoPanelTop + 4, 8, 8);
    // Stays hidden until something shows it; creating the window must not make it visible.
    Shape2->hide();

    PictureRith = new QLabel(client_);
    PictureRith->setPixmap(ProgramArtPixmap(QStringLiteral(":/art/decoration.png")));
    // Puts the right edge of the picture at x = 700, the design width.
    PictureRith->setGeometry(700 - DecorationWidth, 0, DecorationWidth, DecorationHeight);
    // Its picture fills it without a transparent pixel. Known opaque, it hides the end of the
    // board below it from the analyser's repaints, which would otherwise paint it every frame.
    PictureRith->setAttribute(Qt::WA_OpaquePaintEvent);

    PicTabList = new TiledPicture(client_);
    PicTabList->setGeometry(TabBandLeft, TabBandTop, 700, TabBandHeight);
    PicTolBarList = new TiledPicture(PicTabList);
    PicTolBarList->setGeometry(0, ToolbarTop, 700, ToolbarHeight);
    // The position in this list is the button number, which also selects the tooltip and the
    // command. The loop runs over the size of `ImgTolBat`, so the list needs an entry for each of
    // its elements, and a reordering has to be matched in ToolbarCommands.
    const char* toolPictures[] = {"tool_info", "tool_newlist", "tool_open", "tool_spare", "tool_folder", "tool_remote", "tool_help"};
    for (int i = 0; i < int(ImgTolBat.size()); ++i) {
        // Button 3, for example, starts at 8 + 3 * 30 = 98 and ends at 122, which leaves 6 pixels
        // before button 4 at 128.
        ImgTolBat[i] = makeToolButton(PicTolBarList, QStringLiteral(":/art/%1.png").arg(QLatin1String(toolPictures[i])),
                                      ToolbarCommands::Tooltip(i), ToolButtonsLeft + i * ToolButtonPitch);
        // `i` is captured by value, so each button keeps its own number after the loop has moved
        // on.
        connect(ImgTolBat[i], &ClickableImage::Click, this, [this, i] { toolbar_->ImgTolBat_Click(i); });
    }
    // The two window buttons stand at 570 and 600, one pitch of 30 apart like the row on the left,
    // but they have their own slots and no number in the dispatcher.
    TreeFormStart = makeToolButton(PicTolBarList, QStringLiteral(":/art/tool_taskbar.png"), ShellTexts::MenuToTaskbar, 600);
    TreeFormStartIco = makeToolButton(PicTolBarList, QStringLiteral(":/art/tool_tray.png"),
                                      QStringLiteral("Свернуть в трей :system tray"), 570);
    connect(TreeFormStart, &ClickableImage::Click, this, &frmMainCentr::TreeFormStart_Click);
    connect(TreeFormStartIco, &ClickableImage::Click, this, &frmMainCentr::TreeFormStartIco_Click);

    PicBootBar = new TiledPicture(client_);
    PicBootBar->setGeometry(InfoPanelLeft, InfoPanelTop, 700, InfoPanelCreatedHeight);
    // Created here and not with the other controllers because it needs the panel as its parent,
    // and the information panel's callback relies on it.
    albumArt_ = std::make_unique<AlbumArtPanel>(state, PicBootBar);

    ucHyperListNG1 = new ucHyperListNG(client_);
    ucHyperListNG1->setObjectName(QStringLiteral("ucHyperListNG1"));
    // Starts directly under the information panel at its created height; 1 + 699 again ends at the
    // design width of 700.
    ucHyperListNG1->setGeometry(1, InfoPanelTop + InfoPanelCreatedHeight, 699, 165);

    // The receiver only needs the focus; it sits outside the window's area, so it is never seen.
    Mscloll1 = new Mscloll(client_);
    Mscloll1->setGeometry(-40, -40, 20, 20);
    // The overlay's text and colour are mirrored into the shared state, where other concerns can
    // read them without knowing the wheel receiver.
    connect(Mscloll1, &Mscloll::OverlayTextChanged, this, [this](const QString& text) { state.OverlayText = text; });
    // QColor::rgb() carries the alpha value in its top byte and the mask removes it: opaque red,
    // 0xFFFF0000, is stored as 0xFF0000.
    connect(Mscloll1, &Mscloll::OverlayColorChanged, this,
            [this](const QColor& color) { state.OverlayColor = color.rgb() & 0xFFFFFF; });
}

// The code is read while the text is put together, before the box opens. Call this directly after
// the failed audio call, since a later audio call can replace the code.
void frmMainCentr::Error_(const QString& text) {
    QMessageBox::warning(this, QStringLiteral("Error"),
                         text + QStringLiteral("\n\nerror code: ") + QString::number(AudioErrorCode()));
}

// Once a session: a folder that cannot be written fails every save after the first the same way.
void frmMainCentr::tellSaveFailure(const QString& path) {
    if (saveFailureTold_)
        return;
    // Set before the box opens: the box runs its own event loop, in which another save could fail
    // and would otherwise open a second box.
    saveFailureTold_ = true;
    QMessageBox::warning(this, ProgramName,
                         ShellTexts::SaveFailed(QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
}

void frmMainCentr::LoadAlbumArt() { albumArt_->LoadAlbumArt(); }

void frmMainCentr::AddTrackRow(int32_t row, const QString& path) { TrackRows::AddTrackRow(*ucHyperListNG1, row, path); }

void frmMainCentr::ShowTrackInfo(int32_t index) { infoPanel_->ShowTrackInfo(index); }

// The upper 16 bits of the version number hold the generation and the lower 16 the revision.
// 0x02041100 >> 16 gives 0x0204 and passes whatever the revision; 0x02030000 gives 0x0203 and is
// refused.
bool frmMainCentr::CheckAudioLibrary() { return modBass::GetVersion() >> 16 == 0x0204; }

// Device -1 stands for the system's default output. The result is also kept in `audioOpen_`, from
// which the destructor decides whether a device is left to free. After a false return
// AudioErrorCode() gives the reason.
bool frmMainCentr::OpenAudioOutput() {
    StartTrace::Mark("audio-opening");
    audioOpen_ = modBass::Init(-1, 44100, 0, this, nullptr);
    StartTrace::Mark("audio-opened");
    return audioOpen_;
}

int frmMainCentr::AudioErrorCode() const { return modBass::ErrorGetCode(); }

// Clearing the flag keeps the destructor from freeing the device a second time after a normal
// close.
void frmMainCentr::FreeAudioLibrary() {
    modBass::Free();
    audioOpen_ = false;
}

void frmMainCentr::ShowAboutMessage() {
    QMessageBox::information(this, ProgramName, ShellTexts::AboutMessage());
}

void frmMainCentr::ShowHelp() {
    AboutForm help(this);
    // Blocks until the help window is closed while events still run, so `tabs_` is tested
    // afterwards and not before.
    help.exec();
    if (tabs_)  // the selected tab's position is kept whenever the help window closes
        tabs_->SaveSelectedPosition();
}

// Only stores the picture and requests a repaint; paintEvent() does the drawing.
void frmMainCentr::SetBackground(const QPixmap& tile) {
    background_ = tile;
    update();
}

// The client area is excluded from the skin's painting before the window is hooked. If the skin
// cannot be loaded, the window is not hooked and keeps its own frame.
void frmMainCentr::CreateSkinner() {
    skinner_ = std::make_unique<ClsSkinner>();
    skinner_->SetPaintClientArea(false);
    if (skinner_->LoadSkinFromResource(QStringLiteral("DEFAULT"), QStringLiteral("SKIN")))
        skinner_->HookForm(this);
}

// May be called without a skinner, in which case nothing happens. The window is unhooked before
// the skinner is destroyed.
void frmMainCentr::ReleaseSkinner() {
    if (skinner_)
        skinner_->UnHookForm(this);
    skinner_.reset();
}

void frmMainCentr::CloseMiniPlayer() { hideAway_->UnloadTreeForm(); }

void frmMainCentr::RemoveTrayIcon() { hideAway_->RemoveTrayIcon(); }

void frmMainCentr::OnTaskbarCreated() { hideAway_->OnTaskbarCreated(); }

void frmMainCentr::TreeFormStart_Click() { hideAway_->TreeFormStart_Click(); }

void frmMainCentr::TreeFormStartIco_Click() { hideAway_->TreeFormStartIco_Click(); }

void frmMainCentr::ShowSystemMenu() { systemMenu->ShowAt(mapToGlobal(QPoint(0, 0))); }

// The window's own handling of the system commands the hook lets through.
void frmMainCentr::handleSystemCommand(int command) {
    // Null as long as the window has no native counterpart; moving and sizing are then ignored,
    // because both are handed to the window system.
    QWindow* native = windowHandle();
    switch (command) {
    // Clears all state flags, so a window that is minimised and maximised at once returns to the
    // normal size.
    case SystemCommand::Restore: setWindowState(Qt::WindowNoState); break;
    // Adds the flag to the present state, so a maximised window stays marked as maximised while it
    // is minimised.
    case SystemCommand::Minimize: setWindowState(windowState() | Qt::WindowMinimized); break;
    case SystemCommand::Maximize: setWindowState(Qt::WindowMaximized); break;
    // Goes through closeEvent(), so the system menu's close runs the same shut-down as any other.
    case SystemCommand::Close: close(); break;
    case SystemCommand::Move:
        if (native) native->startSystemMove();
        break;
    case SystemCommand::Size:
        // Resizing starts from the bottom right corner, as the command itself names no edge.
        if (native) native->startSystemResize(Qt::BottomEdge | Qt::RightEdge);
        break;
    default: break;
    }
}

// System commands arrive as posted or sent events of their own type and end here. Everything else,
// including the change of margins, still goes on to QWidget.
bool frmMainCentr::event(QEvent* event) {
    if (event->type() == SystemCommandEvent::EventType()) {
        handleSystemCommand(static_cast<SystemCommandEvent*>(event)->Command());
        return true;
    }
    // A skin's frame changed the margins: the client area follows them.
    if (event->type() == QEvent::ContentsRectChange)
        client_->setGeometry(contentsRect());
    return QWidget::event(event);
}

// The event is sent both when the window gains and when it loses activation, so isActiveWindow()
// picks out the gain. During the close, activation can still change, and the start-up work of
// Form_Activate() must not run then.
void frmMainCentr::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !lifecycle_->Closing())
        lifecycle_->Form_Activate();
}

// The close is accepted at once and cannot be refused by the steps that follow. A second close
// event arriving while the first is being handled, or after it, returns early, so the shut-down
// runs once.
void frmMainCentr::closeEvent(QCloseEvent* event) {
    event->accept();
    if (lifecycle_->Closing())
        return;
    // Everything the close writes to the settings is one replace of the file.
    INI::Group settings(ProgramFolder::SettingsPath());
    // Both steps must stay within the lifetime of `settings`, which ends with this function; a
    // write moved out of it would no longer belong to the single replace.
    lifecycle_->Form_QueryUnload();
    lifecycle_->Form_Unload();
}

// A click on the window's own background gives the wheel receiver the keyboard back, so the wheel
// keeps stepping the volume.
void frmMainCentr::mousePressEvent(QMouseEvent* event) {
    Mscloll1->Ficus();
    QWidget::mousePressEvent(event);
}

// A right click on the window's own background (the top band) opens the system menu.
void frmMainCentr::contextMenuEvent(QContextMenuEvent* event) { systemMenu->ShowAt(event->globalPos()); }

// The window's own background: the top band's picture tiled across the whole window.
// The tiles start at the client area's corner, so a frame around it does not shift them.
void frmMainCentr::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRegion(event->region());
    // The offset is the point of the tile drawn at the window's corner. With the client area at
    // (8, 30) it is (-8, -30), which puts a tile's own corner exactly at (8, 30).
    painter.drawTiledPixmap(rect(), background_, -client_->pos());
}

void frmMainCentr::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The client area gets its new size before the layout pass, which places the controls that sit
    // on it.
    client_->setGeometry(contentsRect());
    layout_->Form_Resize();
}

void frmMainCentr::SetUpListControl() {
    ListControlSetup::SetUp(*ucHyperListNG1, ProgramFolder::SettingsPath(),
                            ProgramArtPixmap(QStringLiteral(":/art/row_ordinary.png")),
                            ProgramArtPixmap(QStringLiteral(":/art/row_current.png")));
}

// The refresh comes first, so that scrolling works on the list's present rows.
void frmMainCentr::RefreshListShowingCurrent() {
    ucHyperListNG1->ListRefresh(false);
    ucHyperListNG1->ItemEnsureVisible(state.CurrentIndex);
}

void frmMainCentr::SaveColumnWidths() {
    ListControlSetup::SaveColumnWidths(*ucHyperListNG1, ProgramFolder::SettingsPath());
}

// From here until ReleaseTabStrip() the tab methods below have an effect; outside that span they
// return without doing anything. The callbacks let the strip show the current row's information
// and restart playback without knowing the controllers that do it.
void frmMainCentr::CreateTabStrip() {
    PlaylistTabs::Host host{[this] { return isVisible(); }, [this] { ShowTrackInfo(state.CurrentIndex); },
                            [this] { RestartPlaybackFromShownList(); }};
    tabs_ = std::make_unique<PlaylistTabs>(PicTabList, *ucHyperListNG1, state, std::move(host));
}

void frmMainCentr::FillTabsFromSettings() {
    if (tabs_)
        tabs_->FillFromSettings();
}

void frmMainCentr::PlaceTabStrip() {
    if (tabs_)
        tabs_->Place();
}

void frmMainCentr::TabStripResize(int width) {
    if (tabs_)
        tabs_->Resize(width);
}

// After this SavePlayList() silently writes nothing, so the playlist has to be saved before the
// strip is released.
void frmMainCentr::ReleaseTabStrip() { tabs_.reset(); }

// Hands the scanner the controls it works with and callbacks for the rest. The tab strip is passed
// as a callback and not as a pointer, because it may be created or released independently of the
// scanner.
void frmMainCentr::CreateFolderScanner() {
    FolderScanController::Host host;
    host.Window = client_;
    host.TabBand = PicTabList;
    host.InfoPanel = PicBootBar;
    host.PlayButton = BotPlayStop;
    host.StepButtons = {CmdTopBootList[PlaybackController::Previous], CmdTopBootList[PlaybackController::Next]};
    host.Tabs = [this] { return Tabs(); };
    host.AddTrackRow = [this](int32_t row, const QString& path) { AddTrackRow(row, path); };
    host.StopPlayback = [this] { StopPlayback(); };
    folderScan_ = std::make_unique<FolderScanController>(*ucHyperListNG1, state, std::move(host));
}

// Also returns false when no scanner has been created, so a caller cannot tell that from a
// cancelled scan.
bool frmMainCentr::SearchFolderForFiles() { return folderScan_ && folderScan_->SearchFolderForFiles(); }

// Can be called at shut-down even if the start never got as far as creating the scanner.
void frmMainCentr::StopScan() {
    if (folderScan_)
        folderScan_->StopScan();
}

void frmMainCentr::SelActivTab() {
    if (tabs_)
        tabs_->Activate();
}

void frmMainCentr::SavePlayList() {
    if (tabs_)
        tabs_->SavePlayList();
}

// From here on the methods forward without a null check: their controllers are made in the
// constructor and stay until the destructor, unlike the tab strip and the folder scanner.
void frmMainCentr::RestartPlaybackFromShownList() { playback_->RestartPlaybackFromShownList(); }

// The common entry for commands given as text, used by the remote, the tray and the mini-player.
void frmMainCentr::KeyClick(const QString& command) { keys_->KeyClick(command); }

void frmMainCentr::ucHyperListNG1_eHItemDblClick(int32_t row) { playback_->ucHyperListNG1_eHItemDblClick(row); }

void frmMainCentr::BotPlayStop_Click() { playback_->BotPlayStop_Click(); }

int frmMainCentr::ChannelState() { return playback_->ChannelState(); }

void frmMainCentr::StopPlayback() { playback_->StopPlayback(); }

void frmMainCentr::StartKeyStateTimer() { keys_->StartKeyStateTimer(); }

void frmMainCentr::LoadBalanceSettings() { volume_->LoadBalanceSettings(); }

void frmMainCentr::LoadVolumeSettings() { volume_->LoadVolumeSettings(); }

void frmMainCentr::SaveKnobPositions() { volume_->SaveKnobPositions(); }

void frmMainCentr::ShowRemoteSettings() { remote_->ShowRemoteSettings(); }

void frmMainCentr::ConnectRemote() { remote_->ConnectRemote(); }

void frmMainCentr::StopRemote() { remote_->StopRemote(); }

// The handle is read from the shared state at each call, so a newly loaded stream must be stored
// there before the bands are applied to it.
void frmMainCentr::ApplyEqualizer() { equalizer_->ApplyEqualizer(state.StreamHandle); }

void frmMainCentr::LoadEqualizerSettings() { equalizer_->LoadSettings(); }

void frmMainCentr::SaveEqualizerSettings() { equalizer_->SaveSettings(); }

void frmMainCentr::ResetSpectrumWidths() { analyser_->ResetSpectrumWidths(); }

void frmMainCentr::SetSpectrumWidth(int width) { analyser_->SetSpectrumWidth(width); }

// Playback reaches this and StopAnalyser() through its callbacks, which keeps the playback
// controller independent of the display.
void frmMainCentr::StartAnalyser() { analyser_->StartAnalyser(); }

void frmMainCentr::StopAnalyser() { analyser_->StopAnalyser(); }

void frmMainCentr::LoadAnalyserSettings() { analyser_->LoadSettings(); }

void frmMainCentr::LoadBackgroundPicture() { listLook_->LoadBackgroundPicture(); }

void frmMainCentr::LoadListLook() { listLook_->LoadListLook(); }

void frmMainCentr::LoadBoldText() { listLook_->LoadBoldText(); }

void frmMainCentr::SaveListLook() { listLook_->SaveListLook(); }
