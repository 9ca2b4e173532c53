#pragma once
// The toolbar ImgTolBat above the playlist: seven picture buttons and their dispatcher. Buttons
// 2 and 1 are handled here (open files into the shown playlist, a new playlist tab); the others
// call the main window's operations of their concerns.

#include <QString>

class frmMainCentr;

class ToolbarCommands {
public:
    // Button indexes of ImgTolBat.
    enum Button { InfoPanel = 0, NewPlaylist = 1, OpenFiles = 2, Spare = 3, OpenFolder = 4, Remote = 5, Help = 6 };
    // Playlist names are tried with the numbers 1 up to this.
    static constexpr int MaxNewPlaylistNumber = 450;

    explicit ToolbarCommands(frmMainCentr& window) : w(window) {}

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
    void releasePlayingStream();
    void markRowZeroCurrent();
    void afterCommand();

    frmMainCentr& w;
};
