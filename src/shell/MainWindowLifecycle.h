#pragma once
// The main window's life: creation (hidden), activation, and the close in two parts. Each step
// of creation and close is guarded: a failing step is skipped and the next one runs.

class frmMainCentr;

class MainWindowLifecycle {
public:
    explicit MainWindowLifecycle(frmMainCentr& window) : window_(window) {}

    // Window creation, in its fixed order. False when the audio library cannot be used, after
    // the user was told; the program must then end.
    bool Form_Load();
    // Runs each time the main window becomes the program's active window; the first time it
    // also selects the saved tab and shows its playlist.
    void Form_Activate();
    // First part of the close: stop the remote (the mini-player and tray steps are empty until
    // they are built), unhook the window, save the settings. Runs once, however the window is closed.
    void Form_QueryUnload();
    // Second part of the close: save the playlists, release everything, announce the end.
    void Form_Unload();

    // The settings-load step: every key in its read order. A stored value that should be a
    // number and is not ends the step; later keys keep the window's design values.
    void LoadSettings();
    // The save-settings step: every key in its write order.
    void SaveSettings();
    // What the close saves, the window left open: the settings, the tab set and the playlist
    // shown (the session manager asks for it before a logout).
    void SaveForSessionEnd();

    // The analyser board painted anew for its present width: its background picture stretched
    // over the whole board and kept for the analyser's frames, then the program's name on it.
    void RepaintBoard();

    // True once the close has begun.
    bool Closing() const { return closing_; }

private:
    void createFolders();
    void paintBands();
    void stretchBoardPicture();
    void setPointers();
    void printBoardName();

    frmMainCentr& window_;
    bool closing_ = false;
    bool activated_ = false;  // the first activation has run
};
