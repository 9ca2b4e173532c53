/*
 * Carries out the command behind a toolbar picture, then tidies up in afterCommand unless the user
 * cancelled. Work that belongs to other parts goes through the host's callbacks, which also supply
 * the tabs, possibly null. Opening files replaces the rows of the list and loads the first one,
 * leaving the stream handle and current row in the shared MainWindowState.
 */
#include "ToolbarCommands.h"

#include "CmdBtn.h"
#include "INI.h"
#include "MainWindowState.h"
#include "ModAPI.h"
#include "OpenFilesDialog.h"
#include "PlaylistFiles.h"
#include "PlaylistRow.h"
#include "PlaylistTabs.h"
#include "ProgramFolder.h"
#include "ShellTexts.h"
#include "TabItem.h"
#include "TabManager.h"
#include "TrackStream.h"
#include "ZebraLook.h"
#include "ucHyperListNG.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QLocale>

namespace {
const QString OpenFolderKey = QStringLiteral("MOpen");

// The open-files dialog starts in the home folder until files have been opened; then in the
// folder of the first file opened ("x_list"/"MOpen").
QString DefaultOpenFolder() { return ModAPI::WithTrailingSlash(QDir::homePath()); }
}  // namespace

ToolbarCommands::ToolbarCommands(const Controls& controls, MainWindowState& state, Host host)
    : c_(controls), state_(state), host_(std::move(host)) {}

QString ToolbarCommands::Tooltip(int index) {
    switch (index) {
    case InfoPanel: return ShellTexts::InfoPanelTooltip;
    case NewPlaylist: return QStringLiteral("Новый плейлист");
    case OpenFiles: return QStringLiteral("Открыть файл(ы)");
    case OpenFolder: return QStringLiteral("Открыть папку Поиск файлов");
    case Remote: return QStringLiteral("Дистанционное управление");
    case Help: return ShellTexts::HelpTooltip;
    default: return {};
    }
}

QString ToolbarCommands::NewPlaylistCaption(int n) {
    const QString date = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    return PlaylistFiles::SafeCaption(QStringLiteral("List %1 - %2").arg(date).arg(n));
}

void ToolbarCommands::ImgTolBat_Click(int index) {
    switch (index) {
    case InfoPanel: host_.ToggleInfoPanel(); break;
    case NewPlaylist: newPlaylist(); break;
    case OpenFiles:
        // A cancelled dialog returns before afterCommand, so the name panel and the text stay as
        // they were.
        if (!openFiles())
            return;
        break;
    case OpenFolder:
        if (!host_.SearchFolderForFiles())
            return;
        break;
    case Remote: host_.ShowRemoteSettings(); break;
    case Help: host_.ShowHelp(); break;
    default: break;
    }
    afterCommand();
}

void ToolbarCommands::afterCommand() {
    // The panel is looked up by object name on each call and skipped when the window has none.
    if (auto* namePanel = c_.window.findChild<QWidget*>(QStringLiteral("PicVvodTxt")))
        namePanel->hide();
    host_.ShowTextWhenListHasRows();
}

// When every name of the day is taken already, no tab is added and nothing else changes.
void ToolbarCommands::newPlaylist() {
    PlaylistTabs* tabs = host_.Tabs();
    if (!tabs)
        return;
    TabManager& strip = tabs->Strip();
    // The lowest free number wins: with 1 and 2 taken, the loop passes both and inserts number 3.
    for (int n = 1; n <= MaxNewPlaylistNumber; ++n) {
        const QString caption = NewPlaylistCaption(n);
        if (tabs->CaptionTaken(caption))
            continue;
        TabItem* tab = strip.InsertItem(caption);
        // The count is read after the insertion so that it includes the new tab.
        tab->tag = strip.Items().Count();
        tab->SetSelected(true);
        tabs->SwitchPlaylist(caption);
        return;
    }
}

// False when the dialog was cancelled: the list stays as it was.
bool ToolbarCommands::openFiles() {
    // This comes before the dialog, so a default tab added here remains even if the user cancels.
    ensureTab();
    const QString settings = ProgramFolder::SettingsPath();
    const QString folder = INI::ReadSetting(settings, PlaylistRow::SettingsSection, OpenFolderKey, DefaultOpenFolder());
    const QString chosen =
        ShowOpenFilesDialog(&c_.window, SupportedFilesFilter, folder, QStringLiteral("Выбрать файлы"));
    if (chosen.isEmpty())
        return false;
    ucHyperListNG& list = c_.list;
    // Reached only after a choice was made. From here on the old rows and stream are given up,
    // even if none of the chosen paths yields a row.
    list.ClearList();
    TrackStream::Release(state_.StreamHandle);
    QCoreApplication::processEvents();
    // The dialog returns its paths as one string parted by CR LF, and empty pieces are dropped.
    // Passing the current count as the row index appends each track after the last.
    for (const QString& path : chosen.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        host_.AddTrackRow(list.Count(), path);
    // An empty list still counts as a finished command, so afterCommand runs, but the saved
    // folder, current row and playing tab are left alone.
    if (list.Count() == 0)
        return true;
    // The path is taken from row 0 rather than from the dialog's string, since a chosen path need
    // not have become a row.
    const QString first = list.SubItemText(0, PlaylistRow::PathColumn);
    INI::WriteSetting(settings, PlaylistRow::SettingsSection, OpenFolderKey, ModAPI::FolderPart(first));
    ZebraLook::ApplyIfOn(list, state_, 0);
    PlaylistRow::MarkCurrent(list, state_.CurrentIndex, 0);
    list.Izmenenie = true;
    PlaylistTabs* tabs = host_.Tabs();
    // Ties the loaded track to the tab that is active now; without tabs the tag is empty.
    state_.PlayingTabTag = tabs ? tabs->mActivTabTag() : QString();
    // Row 0 is loaded, not started; the play button starts it.
    state_.StreamHandle = TrackStream::Open(first);
    // A handle of 0 means there is no stream, so the button goes back to offering Play.
    if (state_.StreamHandle == 0)
        c_.playButton.SetCaption(QStringLiteral("Play"));
    return true;
}

// A strip without tabs gets the default one, selected; its playlist is the list as it is.
void ToolbarCommands::ensureTab() {
    if (PlaylistTabs* tabs = host_.Tabs())
        tabs->EnsureDefaultTab();
}
