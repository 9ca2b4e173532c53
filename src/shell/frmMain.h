#pragma once
// The mini-player's window: the face alone, kept in the desktop's panel from its load to its
// close. The main window builds it, calls Form_Load to open it and closes it to end it.

#include "TreeControl.h"

#include <QWidget>

class frmMain : public QWidget {
    Q_OBJECT
public:
    static constexpr int RefreshIntervalMs = 200;

    // Builds the hidden window with its face at the top left corner; the face sends every
    // command to `host` and follows the channel in `state`.
    frmMain(TreeControl::Host host, MainWindowState& state, QWidget* parent = nullptr);
    ~frmMain() override;

    // Puts the window into the panel, shows it and starts the face's refresh.
    void Form_Load();

    TreeControl* TreeControl1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Unload();
};
