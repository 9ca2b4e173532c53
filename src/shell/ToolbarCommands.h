#pragma once
// The toolbar ImgTolBat above the playlist: seven picture buttons and their dispatcher. Buttons
// 2 and 1 are handled here (open files into the shown playlist, a new playlist tab); the others
// call the main window's operations of their concerns.

#include <QString>

#include <cstdint>
#include <functional>

class CmdBtn;
class PlaylistTabs;
class QWidget;
class ucHyperListNG;
struct MainWindowState;

class ToolbarCommands {
public:
    // Button indexes of ImgTolBat.
    enum Button { InfoPanel = 0, NewPlaylist = 1, OpenFiles = 2, Spare = 3, OpenFolder = 4, Remote = 5, Help = 6 };
    // Playlist names are tried with the numbers 1 up to this.
    static constexpr int MaxNewPlaylistNumber = 450;

    // The controls the commands use, under the main window's names for them.
    struct Controls {
        QWidget& window;      // owns the dialogs and the name-entry panel PicVvodTxt
        ucHyperListNG& list;  // ucHyperListNG1, the playlist shown
        CmdBtn& playButton;   // BotPlayStop
    };
    // The commands of other concerns the buttons run.
    struct Host {
        std::function<void()> ToggleInfoPanel;                     // button 0
        std::function<bool()> SearchFolderForFiles;                // button 4; false if cancelled
        std::function<void()> ShowRemoteSettings;                  // button 5
        std::function<void()> ShowHelp;                            // button 6
        std::function<void()> ShowTextWhenListHasRows;             // the information panel's text
        std::function<PlaylistTabs*()> Tabs;                       // nullptr when there is no strip
        std::function<void(int32_t, const QString&)> AddTrackRow;  // one row for a file
    };

    ToolbarCommands(const Controls& controls, MainWindowState& state, Host host);

    // The tooltip of button `index`; empty for the spare button 3.
    static QString Tooltip(int index);
    // Runs the command of button `index`, then hides the name-entry panel and shows TxtTagsIno
    // exactly while the list has rows; a cancelled open-files or folder dialog skips that last part.
    void ImgTolBat_Click(int index);
    // The caption a new playlist of today gets with number `n`: "List <short date> - <n>",
    // with characters a file name cannot hold replaced.
    static QString NewPlaylistCaption(int n);

private:
    void newPlaylist();
    bool openFiles();
    void ensureTab();
    void afterCommand();

    Controls c_;
    MainWindowState& state_;
    Host host_;
};
