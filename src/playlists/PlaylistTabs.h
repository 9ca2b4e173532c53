#pragma once
// The playlist tabs of the main window. Every tab is a playlist whose rows live in a file named
// after its caption; the one list control shows one of them at a time. This controller fills the
// strip from the settings at start, switches the list between playlists, closes tabs with their
// files and writes the tab set back at shut-down.

#include "TabStripSurface.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class PlaylistNameEntry;
class TabItem;
class TabManager;
class ucHyperListNG;
class QWidget;
struct MainWindowState;

class PlaylistTabs : public QObject {
    Q_OBJECT
public:
    // What the main window does for the tabs.
    struct Host {
        std::function<bool()> WindowVisible;     // switching happens only on a shown window
        std::function<void()> ShowTrackInfo;     // the information panel follows the current row
        std::function<void()> RestartPlayback;   // plays row CurrentIndex of the list now shown
    };

    // Most tabs read from the settings; a larger stored count is cut to it.
    static constexpr int MaxTabs = 500;
    // Where the strip sits in the tab band, in pixels.
    static constexpr int StripLeft = 4;
    static constexpr int StripTop = 0;

    // Creates the strip drawing into the top of `band`, showing its playlists in `list`.
    PlaylistTabs(QWidget* band, ucHyperListNG& list, MainWindowState& state, Host host);
    ~PlaylistTabs() override;

    // The strip.
    TabManager& Strip() { return *strip_; }
    // The widget the strip draws into and takes its mouse events from.
    TabStripSurface& Surface() { return *surface_; }

    // One tab per stored caption (tags 1, 2, ...), or "Defolt List" with tag 1 when none are stored.
    void FillFromSettings();
    // An empty strip gets "Defolt List" with tag 1, selected, so added files have a playlist.
    void EnsureDefaultTab();
    // Places the strip at its spot in the band with one close button at its right end.
    void Place();
    // Gives the strip `width` pixels.
    void Resize(int width);
    // Selects the tab at the stored position "SectTab" (the last one when there are fewer) and
    // shows its playlist.
    void Activate();
    // Whether a tab already shows `caption`.
    bool CaptionTaken(const QString& caption) const;
    // Saves the shown list under CurrentListName (when changed) and loads the playlist `name`.
    void SwitchPlaylist(const QString& name);
    // Rewrites the tab set in the settings and saves the selected tab's list.
    void SavePlayList();
    // Stores the selected position as "SectTab".
    void SaveSelectedPosition();
    // 1-based position of the selected tab; 0 when none is selected.
    int SelActivTab() const;
    // The selected tab's tag as decimal text; empty when none is selected.
    QString mActivTabTag() const;
    // The selected tab's caption; empty when none is selected.
    QString SelectedCaption() const;
    // Gives the selected playlist the name `name`: its file is renamed in one step (never over
    // another file) and the tab follows, and CurrentListName when it named that playlist. A playlist never saved has no file to
    // rename. False, with nothing changed, when the file could not be renamed or no tab is selected.
    bool RenameSelected(const QString& name);
    // The tab menu and the name-entry panel.
    PlaylistNameEntry& Names() { return *names_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tabMgr_MouseUp(int Button, TabItem* item);
    void tabMgr_ItemClosing(TabItem* item, bool FromButton, bool& Cancel);
    void ShowCurrentRow();
    void ShowNoPlaylist();
    QString CurrentRowPath();
    QString UniqueCaption(const QString& caption) const;

    ucHyperListNG& list_;
    MainWindowState& state_;
    Host host_;
    std::unique_ptr<TabManager> strip_;
    QPointer<TabStripSurface> surface_;  // a child of the band, which may go first
    std::unique_ptr<PlaylistNameEntry> names_;
};
