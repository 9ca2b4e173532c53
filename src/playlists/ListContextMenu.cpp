/*
 * Builds the playlist's context menu and keeps the current row's number in step with the list as
 * rows are moved or removed. A right click stores the row and opens the menu; the chosen entry
 * later runs a command on that stored row, or hands over to ListAppearance for the looks. Commands
 * identify their track by its path, read once at the start, because row numbers can shift while a
 * message is open. Playback is given up only where a command needs the file or clears the playlist
 * being played.
 */
#include "ListContextMenu.h"

#include "CmdBtn.h"
#include "GuardedStep.h"
#include "ListAppearance.h"
#include "MainWindowState.h"
#include "ModAPI.h"
#include "ModAPIDialogs.h"
#include "PlaylistRow.h"
#include "ProgramName.h"
#include "TrackStream.h"
#include "ZebraLook.h"
#include "ucHyperListNG.h"

#include <QCursor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QDir>
#include <QMimeData>
#include <QMenu>
#include <QMessageBox>
#include <QUrl>

namespace {

const QString FileNotFound = QStringLiteral("  Файл не найден  ");
const QString FileInUse = QStringLiteral("Невозможно удалить файл он открыт другой программой");
QString TrashFailed(const QString& path) {
    return QStringLiteral("Не удалось переместить файл в корзину:\n%1\nФайл остался на месте.")
        .arg(QDir::toNativeSeparators(path));
}

}  // namespace

ListContextMenu::ListContextMenu(const Controls& controls, MainWindowState& state, ListAppearance& look, Host host)
    : c_(controls), state_(state), look_(look), host_(std::move(host)), menu_(new QMenu(&controls.window)) {
    buildMenu();
    connect(&c_.list, &ucHyperListNG::eHItemClick, this, &ListContextMenu::eHItemClick);
    connect(&c_.list, &ucHyperListNG::eHIPopupMenu, this, &ListContextMenu::eHIPopupMenu);
    connect(&c_.list, &ucHyperListNG::eHItemDragDrop, this, &ListContextMenu::eHItemDragDrop);
    // The lambda drops the signal's two arguments, which the handler has no use for.
    connect(&c_.list, &ucHyperListNG::DataFilesDragDrop, this, [this] { DataFilesDragDrop(); });
}

ListContextMenu::~ListContextMenu() = default;

void ListContextMenu::buildMenu() {
    menu_->setObjectName(QStringLiteral("SHPopupMenu"));
    const auto item = [](QMenu* menu, const char* name, const QString& caption, auto handler) {
        QAction* action = menu->addAction(caption, handler);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    const auto submenu = [this](const char* name, const QString& caption) {
        QMenu* menu = menu_->addMenu(caption);
        menu->setObjectName(QLatin1String(name));
        return menu;
    };
    // The numbers in the object names MenuItem(0) to MenuItem(3) equal the Command values. 4 and 5
    // are the separator and a submenu, which run no command.
    item(menu_, "MenuItem(0)", QStringLiteral("Удалить из плейлиста"), [this] { MenuItem_Click(RemoveFromPlaylist); });
    item(menu_, "MenuItem(1)", QStringLiteral("Удалить выбранный файл в корзину"),
         [this] { MenuItem_Click(MoveFileToTrash); });
    item(menu_, "MenuItem(2)", QStringLiteral("Отчистить плейлист"), [this] { MenuItem_Click(ClearPlaylist); });
    item(menu_, "MenuItem(3)", QStringLiteral("Открыть папку с этим файлом"), [this] { MenuItem_Click(ShowInFolder); });
    menu_->addSeparator()->setObjectName(QStringLiteral("MenuItem(4)"));
    QMenu* background = submenu("MenuItem(5)", QStringLiteral("Вид фона"));
    item(background, "MenuListFonPicture", QStringLiteral("Изображение"), [this] { look_.MenuListFonPicture_Click(); });
    item(background, "MenuListFonPictureFile", QStringLiteral("Выбрать изображение"),
         [this] { look_.MenuListFonPictureFile_Click(); });
    item(background, "MenuListFonZebra", QStringLiteral("Зебра"), [this] { look_.MenuListFonZebra_Click(); });
    QMenu* colors = submenu("mnuSep2", QStringLiteral("Цвет текста и фона"));
    bold_ = item(colors, "menuColorBold", QStringLiteral("Жирный текст"), [this] { look_.menuColorBold_Click(); });
    bold_->setCheckable(true);
    item(colors, "menuColorText", QStringLiteral("Цвет текста"), [this] { look_.menuColorText_Click(); });
    item(colors, "menuColorBac", QStringLiteral("Цвет фона"), [this] { look_.menuColorBac_Click(); });
    QMenu* zebra = submenu("mnuSep4", QStringLiteral("Цвет зебры"));
    item(zebra, "mnuCollin1", QStringLiteral("Первая полоска"), [this] { look_.mnuCollin1_Click(); });
    item(zebra, "mnuCollin2", QStringLiteral("Вторая полоска"), [this] { look_.mnuCollin2_Click(); });
    item(zebra, "mnuCollin3", QStringLiteral("Выделенное"), [this] { look_.mnuCollin3_Click(); });
    // Bold can also be switched on outside this menu, by LoadBoldText at start, so the check mark
    // is taken from the look at each opening.
    connect(menu_, &QMenu::aboutToShow, this, [this] { bold_->setChecked(look_.BoldText()); });
}

void ListContextMenu::eHItemClick(int32_t lItem) {
    host_.ShowTrackInfo(lItem);
    // The panel is looked up by object name at each click; a window without one is simply passed
    // over.
    if (auto* namePanel = c_.window.findChild<QWidget*>(QStringLiteral("PicVvodTxt")))
        namePanel->hide();
    c_.list.SetFocus(true);
}

void ListContextMenu::eHIPopupMenu(int32_t lItem) {
    if (c_.list.Count() == 0)
        return;
    // popup() returns at once and the command runs later, so the row has to be stored before the
    // menu opens.
    PopupRow = lItem;
    menu_->popup(QCursor::pos());
}

void ListContextMenu::eHItemDragDrop(int32_t lSource, int32_t lTarget) {
    // A reference, so the branches below change the shared state itself. With current row 4,
    // moving row 1 to 6 shifts it up to 3, moving row 6 to 2 shifts it down to 5, and moving row 4
    // to 0 makes it 0. A move wholly above or below it changes nothing.
    int32_t& current = state_.CurrentIndex;
    if (lSource == current)
        current = lTarget;
    else if (lSource < current && current <= lTarget)
        --current;
    else if (lTarget <= current && current < lSource)
        ++current;
    ZebraLook::ApplyIfOn(c_.list, state_, current);
}

// Dropped files are added at the end of the list, so CurrentIndex still points at its track and
// only the row colours need renewing.
void ListContextMenu::DataFilesDragDrop() {
    ZebraLook::ApplyIfOn(c_.list, state_, state_.CurrentIndex);
    c_.list.ListRefresh(false);
}

// A failing step is skipped and the next one runs; the list keeps what the failing step left.
void ListContextMenu::MenuItem_Click(int index) {
    const QString path = c_.list.SubItemText(PopupRow, PlaylistRow::PathColumn);
    switch (index) {
    case RemoveFromPlaylist:
        // Removal and release are guarded separately, so trouble with the stream does not keep the
        // row in the list.
        RunGuarded([&] { releaseStreamIfLocked(path); });
        RunGuarded([&] { removePopupRow(path); });
        break;
    case MoveFileToTrash: RunGuarded([&] { moveFileToTrash(path); }); break;
    case ClearPlaylist: RunGuarded([&] { clearPlaylist(); }); break;
    case ShowInFolder: RunGuarded([&] { showInFolder(path); }); break;
    default: break;
    }
}

// The current row keeps its track: rows above it move up with it (removing row 0 while it is
// current leaves -1, so that the next track is row 0). Nothing happens when the row no longer
// holds `path` (the rows changed while the menu or a message was open).
void ListContextMenu::removePopupRow(const QString& path) {
    // The path is compared first, so ItemRemove is not even tried on a row that now holds another
    // track.
    if (c_.list.SubItemText(PopupRow, PlaylistRow::PathColumn) != path || !c_.list.ItemRemove(PopupRow))
        return;
    c_.list.Izmenenie = true;
    // With current row 5, removing row 2 gives 4 and the same track stays current. Removing row 5
    // itself also gives 4, so the track that followed it, now in row 5, comes next. Removing row 7
    // leaves 5.
    if (PopupRow <= state_.CurrentIndex)
        --state_.CurrentIndex;
    ZebraLook::ApplyIfOn(c_.list, state_, state_.CurrentIndex);
}

// The row goes only with its file: a declined confirmation or a file the trash cannot take
// leaves both where they are.
void ListContextMenu::moveFileToTrash(const QString& path) {
    if (!ModAPI::FileExists(path)) {
        warn(FileNotFound);
        // The file is gone already, so the row goes without any confirmation once the message is
        // closed.
        removePopupRow(path);
        return;
    }
    // Our own playback may be what locks the file, so it is released before the lock is tested. A
    // lock that remains belongs to someone else and ends the command.
    releaseStreamIfLocked(path);
    if (ModAPI::IsFileLocked(path)) {
        warn(FileInUse);
        return;
    }
    switch (ModAPI::MoveToTrash(path, true)) {
    case ModAPI::Recycling::Done: removePopupRow(path); break;
    case ModAPI::Recycling::Failed: warn(TrashFailed(path)); break;
    // The user said no, so there is nothing to report and the row stays.
    case ModAPI::Recycling::Declined: break;
    }
}

// Clearing the playlist that supplied the playing track stops it, and the window forgets it.
void ListContextMenu::clearPlaylist() {
    // When another tab's playlist is playing, clearing this one leaves the stream, the button and
    // the title as they are. Without a tab strip the active tag is empty, so the branch is taken
    // only if PlayingTabTag is empty too.
    if (host_.ActiveTabTag() == state_.PlayingTabTag) {
        state_.CurrentIndex = 0;
        TrackStream::Release(state_.StreamHandle);
        // With the path forgotten, releaseStreamIfLocked no longer takes this track for the one
        // being played.
        state_.CurrentTrackPath.clear();
        c_.playButton.SetCaption(QStringLiteral("Play"));
        c_.window.setWindowTitle(ProgramName);
    }
    c_.list.ClearList();
    c_.list.Izmenenie = true;
}

// The desktop's file manager with the file selected; where none answers on the session bus, the
// folder opens with the desktop's default handler. The path travels as a URI, never through a shell.
void ListContextMenu::showInFolder(const QString& path) {
    const QUrl file = QUrl::fromLocalFile(path);
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes a list of URIs and a startup id, left empty here. Full encoding turns a
    // space into %20 and Cyrillic letters into percent codes.
    call << QStringList{file.toString(QUrl::FullyEncoded)} << QString();
    const QUrl folder = QUrl::fromLocalFile(ModAPI::FolderPart(path));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        QDesktopServices::openUrl(folder);
        return;
    }
    // The call is asynchronous, so a slow file manager does not freeze the window. The watcher is
    // a child of this object and goes with it if no answer has come by then.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    // The folder is captured by value because this method has long returned when the answer
    // arrives.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [folder](QDBusPendingCallWatcher* done) {
        if (done->isError())
            QDesktopServices::openUrl(folder);
        // The watcher is still emitting its signal here, so it is deleted later, from the event
        // loop, and not on the spot.
        done->deleteLater();
    });
}

// Only our own playback of the file can be given up; another program's lock stays its own.
void ListContextMenu::releaseStreamIfLocked(const QString& path) {
    // The lock is tested only for the current track. A current track whose file is not locked
    // keeps its stream, so it can play on after its row is removed.
    if (path == state_.CurrentTrackPath && ModAPI::IsFileLocked(path))
        TrackStream::Release(state_.StreamHandle);
}

// Returns only once the message is closed, while the window's events go on running. Code that
// follows a warning must therefore check its row again, as removePopupRow does.
void ListContextMenu::warn(const QString& text) { QMessageBox::warning(&c_.window, ProgramName, text); }
