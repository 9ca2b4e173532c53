#include "ToolbarCommands.h"

#include "CmdBtn.h"
#include "INI.h"
#include "LayoutController.h"
#include "ModAPI.h"
#include "OpenFilesDialog.h"
#include "PlaylistFiles.h"
#include "PlaylistTabs.h"
#include "ProgramFolder.h"
#include "ShellTexts.h"
#include "TabItem.h"
#include "TabManager.h"
#include "TrackInfoPanel.h"
#include "TrackStream.h"
#include "frmMainCentr.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QLocale>

namespace {
const QString ListSection = QStringLiteral("x_list");
const QString OpenFolderKey = QStringLiteral("MOpen");
constexpr int PathColumn = 3;
constexpr int32_t OrdinaryIcon = 0, CurrentIcon = 1;

// The open-files dialog starts in the home folder until files were opened once; the design's
// drive letter names nothing here.
QString DefaultOpenFolder() { return ModAPI::WithTrailingSlash(QDir::homePath()); }

bool CaptionTaken(TabManager& strip, const QString& caption) {
    for (TabItem* tab : strip.Items().NewEnum())
        if (tab->Caption() == caption)
            return true;
    return false;
}
}  // namespace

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
    case InfoPanel: w.Layout().ToggleInfoPanel(); break;
    case NewPlaylist: newPlaylist(); break;
    case OpenFiles:
        if (!openFiles())
            return;
        break;
    case OpenFolder:
        if (!w.SearchFolderForFiles())
            return;
        break;
    case Remote: w.ShowRemoteSettings(); break;
    case Help: w.ShowHelp(); break;
    default: break;
    }
    afterCommand();
}

void ToolbarCommands::afterCommand() {
    if (auto* namePanel = w.findChild<QWidget*>(QStringLiteral("PicVvodTxt")))
        namePanel->hide();
    w.InfoPanel().ShowTextWhenListHasRows();
}

// When every name of the day is taken already, no tab is added and nothing else changes.
void ToolbarCommands::newPlaylist() {
    PlaylistTabs* tabs = w.Tabs();
    if (!tabs)
        return;
    TabManager& strip = tabs->Strip();
    for (int n = 1; n <= MaxNewPlaylistNumber; ++n) {
        const QString caption = NewPlaylistCaption(n);
        if (CaptionTaken(strip, caption))
            continue;
        TabItem* tab = strip.InsertItem(caption);
        tab->tag = strip.Items().Count();
        tab->SetSelected(true);
        tabs->SwitchPlaylist(caption);
        return;
    }
}

// False when the dialog was cancelled: the list stays as it was.
bool ToolbarCommands::openFiles() {
    ensureTab();
    const QString settings = ProgramFolder::SettingsPath();
    const QString folder = INI::ReadSetting(settings, ListSection, OpenFolderKey, DefaultOpenFolder());
    const QString chosen = ShowOpenFilesDialog(&w, SupportedFilesFilter, folder, QStringLiteral("Выбрать файлы"));
    if (chosen.isEmpty())
        return false;
    ucHyperListNG& list = *w.ucHyperListNG1;
    list.ClearList();
    releasePlayingStream();
    QCoreApplication::processEvents();
    for (const QString& path : chosen.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        w.AddTrackRow(list.Count(), path);
    if (list.Count() == 0)
        return true;
    const QString first = list.SubItemText(0, PathColumn);
    INI::WriteSetting(settings, ListSection, OpenFolderKey, ModAPI::FolderPart(first));
    markRowZeroCurrent();
    list.Izmenenie = true;
    w.state.PlayingTabTag = w.Tabs() ? w.Tabs()->mActivTabTag() : QString();
    // Row 0 is loaded, not started; the play button starts it.
    w.state.StreamHandle = TrackStream::Open(first);
    if (w.state.StreamHandle == 0)
        w.BotPlayStop->SetCaption(QStringLiteral("Play"));
    return true;
}

// A strip without tabs gets the default one, selected; its playlist is the list as it is.
void ToolbarCommands::ensureTab() {
    if (PlaylistTabs* tabs = w.Tabs())
        tabs->EnsureDefaultTab();
}

void ToolbarCommands::releasePlayingStream() {
    modBass::ChannelStop(w.state.StreamHandle);
    TrackStream::Free(w.state.StreamHandle);
    w.state.StreamHandle = 0;
}

void ToolbarCommands::markRowZeroCurrent() {
    ucHyperListNG& list = *w.ucHyperListNG1;
    const int32_t previous = w.state.CurrentIndex;
    if (previous >= 0 && previous < list.Count()) {
        list.SetItemIcon(previous, OrdinaryIcon);
        list.ItemRedraw(previous);
    }
    w.state.CurrentIndex = 0;
    list.SetItemIcon(0, CurrentIcon);
    list.ItemRedraw(0);
}
