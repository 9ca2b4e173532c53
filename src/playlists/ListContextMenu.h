#pragma once
// The playlist's context menu SHPopupMenu and the window's answers to the list's events: a
// click shows the row's information, a right click on a row opens the menu for it (PopupRow),
// and rows moved or dropped keep CurrentIndex on its track. The menu removes a row, moves its
// file to the desktop's trash, clears the playlist, shows the file in the file manager, and
// offers the looks of ListAppearance.

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

class CmdBtn;
class ListAppearance;
class QAction;
class QMenu;
class QWidget;
class ucHyperListNG;
struct MainWindowState;

class ListContextMenu : public QObject {
    Q_OBJECT
public:
    // The commands of MenuItem_Click.
    enum Command { RemoveFromPlaylist = 0, MoveFileToTrash = 1, ClearPlaylist = 2, ShowInFolder = 3 };

    // The controls the menu works on, under the main window's names for them.
    struct Controls {
        QWidget& window;      // owns the menu and the messages; holds the name-entry panel
        ucHyperListNG& list;  // ucHyperListNG1
        CmdBtn& playButton;   // BotPlayStop
    };
    // What the menu asks of other concerns.
    struct Host {
        std::function<void(int32_t)> ShowTrackInfo;  // the information panel shows a row
        std::function<QString()> ActiveTabTag;       // the selected tab's tag; empty without a strip
    };

    ListContextMenu(const Controls& controls, MainWindowState& state, ListAppearance& look, Host host);
    ~ListContextMenu() override;

    // The menu, with its entries under their design names as object names.
    QMenu& SHPopupMenu() { return *menu_; }
    // The row the menu was last opened on.
    int32_t PopupRow = 0;

    void eHItemClick(int32_t lItem);
    // Opens the menu at the pointer for `lItem`; nothing when the list has no rows.
    void eHIPopupMenu(int32_t lItem);
    // The list moved row `lSource` to `lTarget`.
    void eHItemDragDrop(int32_t lSource, int32_t lTarget);
    // The list added dropped files itself.
    void DataFilesDragDrop();
    // Runs command `index` on PopupRow.
    void MenuItem_Click(int index);

private:
    void buildMenu();
    void removePopupRow(const QString& path);
    void moveFileToTrash(const QString& path);
    void clearPlaylist();
    void showInFolder(const QString& path);
    void releaseStreamIfLocked(const QString& path);
    void warn(const QString& text);

    Controls c_;
    MainWindowState& state_;
    ListAppearance& look_;
    Host host_;
    QMenu* menu_;
    QAction* bold_ = nullptr;
};
