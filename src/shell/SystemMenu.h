#pragma once
// The main window's system menu: the system's own commands (restore, move, size, minimise,
// maximise, close) and, once AppendProgramCommands ran, the program's three. Choosing an entry
// sends a SystemCommandEvent to the window.

#include <QMenu>

class SystemMenu : public QMenu {
    Q_OBJECT
public:
    explicit SystemMenu(QWidget* window);

    // Appends a separator, "to the taskbar", "to the tray", a separator and "about".
    void AppendProgramCommands();
    // Enables the system entries that fit the window's state, then shows the menu at `where`.
    void ShowAt(const QPoint& where);

private:
    QAction* addCommand(const QString& caption, int command);

    QWidget* window_;
    QAction* restore_ = nullptr;
    QAction* move_ = nullptr;
    QAction* size_ = nullptr;
    QAction* minimize_ = nullptr;
    QAction* maximize_ = nullptr;
};
