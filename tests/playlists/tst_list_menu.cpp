// The playlist's context menu and looks on a real main window in a temporary program folder:
// removing rows and moving their files to a real trash folder, clearing the playing and another
// playlist, the menu's entries, the zebra and picture looks, the colours and bold text with their
// dialogs answered at the boundary, and the look's settings, bad ones included.

#include "CmdBtn.h"
#include "INI.h"
#include "ImmutableFolders.h"
#include "ListAppearance.h"
#include "ListContextMenu.h"
#include "MainWindowState.h"
#include "ModalAnswer.h"
#include "PlaylistTabs.h"
#include "StartedWindow.h"
#include "TempProgramFolder.h"
#include "frmMainCentr.h"
#include "ucHyperListNG.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Reads the settings file itself, not the window's state, so a test sees what has been written so
// far. The fallback text marks a key that was never written, as after a cancelled picture dialog.
QString ListSetting(const QString& key) {
    return INI::ReadSetting(ProgramFolder::SettingsPath(), QStringLiteral("x_list"), key, QStringLiteral("<absent>"));
}

// Answers every message box while it lives: a question with `answer`, a message with OK. The
// texts of the messages (not the questions) are kept.
class MessageBoxes {
public:
    // A message box blocks the menu call that opened it, so the answer has to come from a timer
    // running in the box's own event loop. The object must therefore exist before that call. The
    // timer is a member, so the polling ends with the object.
    explicit MessageBoxes(QMessageBox::StandardButton answer) : answer_(answer) {
        QObject::connect(&poll_, &QTimer::timeout, [this] { answerShown(); });
        poll_.start(10);
    }
    int questions = 0;
    QStringList told;

private:
    // Tells a question from a message by its buttons: a box that has the `answer_` button is a
    // question, and any other box is taken as a message and must have an OK button.
    void answerShown() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // No modal window, another kind of dialog or a box not yet on screen is left alone; the
        // next tick looks again.
        if (!box || !box->isVisible())
            return;
        if (QAbstractButton* button = box->button(answer_)) {
            ++questions;
            button->click();
        } else {
            // The text is kept before the click that closes the box.
            told << box->text();
            box->button(QMessageBox::Ok)->click();
        }
    }

    QMessageBox::StandardButton answer_;
    QTimer poll_;
};

// Answers a colour dialog with `color`, or cancels it when the colour is invalid, as a default
// QColor() is. Callers hold the result in a block around the call that opens the dialog.
std::unique_ptr<ModalAnswer<QColorDialog>> chooseColor(QColor color) {
    return std::make_unique<ModalAnswer<QColorDialog>>([=](QColorDialog* dialog) {
        if (color.isValid()) {
            dialog->setCurrentColor(color);
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
}

}  // namespace

// Qt Test calls init and cleanup around each data row and each plain test, so every run has a new
// window, program folder and media folder. Most tests fill the list, set PopupRow or the playback
// state by hand, call the menu's handlers directly, then compare the list, the state and the
// settings file.
class TestListMenu : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void removingARowKeepsTheCurrentTrack_data();
    void removingARowKeepsTheCurrentTrack();
    void movedRowsKeepTheCurrentTrack_data();
    void movedRowsKeepTheCurrentTrack();
    void trashTakesTheFileAndItsRecord();
    void trashLeavesRowAndFileWhenDeclinedOrRefused();
    void trashOfAMissingFileRemovesTheRow();
    void clearingThePlayingListStopsIt();
    void clearingAnotherListLeavesPlaybackAlone();
    void menuEntriesAndNoMenuOnAnEmptyList();
    void pictureAndZebraLooks();
    void coloursAndBoldText();
    void badLookSettingsTakeTheirDefaults();

private:
    void fill(int rows);
    // Like list(), usable only while window_ is set; a test that resets the window must start
    // another before calling either.
    frmMainCentr& w() { return *window_; }
    ucHyperListNG& list() { return *window_->ucHyperListNG1; }

    // Declared in this order so that destruction, which runs in reverse, takes the window before
    // the folders, as cleanup does.
    std::unique_ptr<QTemporaryDir> media_;
    std::unique_ptr<TempProgramFolder> program_;
    std::unique_ptr<frmMainCentr> window_;
};

// The program folder comes before the window, which reads its settings from there at start. If the
// check fails, Qt Test does not run the test function, so no test meets a null window.
void TestListMenu::init() {
    media_ = std::make_unique<QTemporaryDir>();
    program_ = std::make_unique<TempProgramFolder>();
    window_ = StartMainWindow();
    QVERIFY(window_);
}

// The window goes first, while the folders it may still use exist.
void TestListMenu::cleanup() {
    window_.reset();
    program_.reset();
    media_.reset();
}

// Rows for files that exist (their contents are no audio: rows name them all the same).
void TestListMenu::fill(int rows) {
    for (int i = 0; i < rows; ++i) {
        // Spaces, quotes, a dollar sign and a semicolon make the name one that careless quoting or
        // encoding would break; the trash record test relies on this.
        const QString path = media_->filePath(QStringLiteral("track %1 $(x);'q'.mp3").arg(i));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not audio");
        file.close();
        // The current count as the index appends the row. The path can be read back from column 3.
        w().AddTrackRow(list().Count(), path);
    }
}

// Removing a row at or above the current one lowers the index by one: 5 becomes 4 for removed row
// 2 and for row 5 itself. A row below leaves it at 5. Row 0, removed while current, gives -1.
void TestListMenu::removingARowKeepsTheCurrentTrack_data() {
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("expected");
    QTest::newRow("a row above") << 5 << 2 << 4;
    QTest::newRow("a row below") << 5 << 7 << 5;
    QTest::newRow("the current row") << 5 << 5 << 4;
    QTest::newRow("row 0 while current") << 0 << 0 << -1;
}

void TestListMenu::removingARowKeepsTheCurrentTrack() {
    QFETCH(int, current);
    QFETCH(int, removed);
    QFETCH(int, expected);
    fill(8);
    // Taken before the removal, since afterwards the same row number names the next track.
    const QString removedPath = list().SubItemText(removed, 3);
    w().state.CurrentIndex = current;
    // Cleared so that the check below proves the removal itself marks the list as changed.
    list().Izmenenie = false;
    // Stands in for the right click: the menu's handler acts on the row kept here.
    w().ListMenu().PopupRow = removed;
    w().ListMenu().MenuItem_Click(ListContextMenu::RemoveFromPlaylist);
    QCOMPARE(list().Count(), 7);
    QCOMPARE(w().state.CurrentIndex, expected);
    QVERIFY(list().Izmenenie);
    QVERIFY(QFile::exists(removedPath));  // only the row goes
    for (int row = 0; row < list().Count(); ++row)
        QVERIFY(list().SubItemText(row, 3) != removedPath);
    w().ShowTrackInfo(w().state.CurrentIndex);  // a current row of -1 shows nothing
    w().BotPlayStop_Click();  // the first play starts the current row, row 0 for -1
    // The files hold no audio, so this checks which row was chosen, not that it plays: 4 stays 4
    // and -1 becomes 0.
    QCOMPARE(w().state.CurrentIndex, std::max(expected, 0));
}

// With row 3 current, a row going from 1 to 4 leaves a gap above it, so it becomes 2; one coming
// from 6 to 3 pushes it down to 4. The current row itself takes the target's index, and a move
// from 5 to 7 doesn't touch it.
void TestListMenu::movedRowsKeepTheCurrentTrack_data() {
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("expected");
    QTest::newRow("from above to below") << 3 << 1 << 4 << 2;
    QTest::newRow("from below to above") << 3 << 6 << 3 << 4;
    QTest::newRow("the current row") << 3 << 3 << 0 << 0;
    QTest::newRow("elsewhere") << 3 << 5 << 7 << 3;
}

void TestListMenu::movedRowsKeepTheCurrentTrack() {
    QFETCH(int, current);
    QFETCH(int, source);
    QFETCH(int, target);
    QFETCH(int, expected);
    fill(8);
    w().state.CurrentIndex = current;
    // Emitted by hand in place of a mouse drag; the check is on CurrentIndex, not on the order of
    // the rows.
    emit list().eHItemDragDrop(source, target);
    QCOMPARE(w().state.CurrentIndex, expected);
}

// The freedesktop.org trash of a temporary XDG_DATA_HOME: the file under files/, its record
// under info/ with the original path and the deletion date.
void TestListMenu::trashTakesTheFileAndItsRecord() {
    QTemporaryDir data;
    // Set before the menu call, so that the file goes to this test's own trash and not to the
    // user's.
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    fill(3);
    const QString path = list().SubItemText(1, 3);
    w().ListMenu().PopupRow = 1;
    const MessageBoxes yes(QMessageBox::Yes);
    w().ListMenu().MenuItem_Click(ListContextMenu::MoveFileToTrash);
    // Unset before the checks, because a failed check returns at once and would leave the variable
    // set for later tests.
    qunsetenv("XDG_DATA_HOME");
    QCOMPARE(yes.questions, 1);
    QVERIFY(yes.told.isEmpty());
    QVERIFY(!QFile::exists(path));
    QCOMPARE(list().Count(), 2);
    // The trash is new, so no earlier file of the same name can force a different one.
    const QString name = QFileInfo(path).fileName();
    QVERIFY(QFile::exists(data.filePath(QStringLiteral("Trash/files/") + name)));
    QFile info(data.filePath(QStringLiteral("Trash/info/") + name + QStringLiteral(".trashinfo")));
    QVERIFY(info.open(QIODevice::ReadOnly));
    const QString record = QString::fromUtf8(info.readAll());
    QVERIFY2(record.startsWith(QStringLiteral("[Trash Info]")), qPrintable(record));
    // The path is percent-encoded except for its slashes: the file name ends up as
    // track%201%20%24%28x%29%3B%27q%27.mp3.
    QVERIFY2(record.contains(QStringLiteral("Path=") + QString::fromUtf8(QUrl::toPercentEncoding(path, "/"))),
             qPrintable(record));
    // Just the day is compared, as the time of day can't be known beforehand.
    QVERIFY(record.contains(QStringLiteral("DeletionDate=") + QDate::currentDate().toString(Qt::ISODate)));
}

void TestListMenu::trashLeavesRowAndFileWhenDeclinedOrRefused() {
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    fill(2);
    const QString path = list().SubItemText(0, 3);
    w().ListMenu().PopupRow = 0;
    {
        // The block ends this object before the one answering Yes is made; with both alive, either
        // could answer the second question.
        const MessageBoxes no(QMessageBox::No);
        w().ListMenu().MenuItem_Click(ListContextMenu::MoveFileToTrash);
        QCOMPARE(no.questions, 1);
        QVERIFY(no.told.isEmpty());
    }
    QVERIFY(QFile::exists(path));
    QCOMPARE(list().Count(), 2);

    // Declared after `data`, so it is destroyed first, while the folder still exists.
    const ImmutableFolders sealed({data.path()});  // no trash folder can be made there
    if (!sealed.Held()) {
        qunsetenv("XDG_DATA_HOME");
        QSKIP("chattr +i is not available here");
    }
    const MessageBoxes yes(QMessageBox::Yes);
    w().ListMenu().MenuItem_Click(ListContextMenu::MoveFileToTrash);
    qunsetenv("XDG_DATA_HOME");
    // The question is still asked and answered with Yes; the refusal then shows as one message
    // naming the file, and both row and file stay.
    QCOMPARE(yes.questions, 1);
    QCOMPARE(yes.told.size(), 1);
    QVERIFY2(yes.told[0].contains(path), qPrintable(yes.told[0]));
    QVERIFY(QFile::exists(path));
    QCOMPARE(list().Count(), 2);
}

void TestListMenu::trashOfAMissingFileRemovesTheRow() {
    fill(2);
    // Deleted behind the window's back, so the row still names a file that is gone.
    QFile::remove(list().SubItemText(1, 3));
    w().ListMenu().PopupRow = 1;
    const MessageBoxes ok(QMessageBox::Yes);
    w().ListMenu().MenuItem_Click(ListContextMenu::MoveFileToTrash);
    // The notice has no Yes button, so it is answered with OK and its text kept.
    QCOMPARE(ok.told, QStringList{QStringLiteral("  Файл не найден  ")});
    QCOMPARE(list().Count(), 1);
    QVERIFY(list().Izmenenie);
}

void TestListMenu::clearingThePlayingListStopsIt() {
    fill(4);
    w().state.CurrentIndex = 2;
    // The shown tab's tag makes this list the playing one. The rest of the playing state is also
    // set by hand; no stream is opened.
    w().state.PlayingTabTag = w().Tabs()->mActivTabTag();
    w().state.CurrentTrackPath = list().SubItemText(2, 3);
    w().setWindowTitle(w().state.CurrentTrackPath + QStringLiteral(" - Zarno"));
    w().BotPlayStop->SetCaption(QStringLiteral("Pause"));
    w().ListMenu().PopupRow = 1;
    w().ListMenu().MenuItem_Click(ListContextMenu::ClearPlaylist);
    QCOMPARE(list().Count(), 0);
    QVERIFY(list().Izmenenie);
    // Clearing resets the index to 0, unlike removing row 0 while it is current, which gives -1.
    QCOMPARE(w().state.CurrentIndex, 0);
    QCOMPARE(w().state.StreamHandle, 0u);
    QCOMPARE(w().BotPlayStop->Caption(), QStringLiteral("Play"));
    QCOMPARE(w().windowTitle(), QStringLiteral("Zarno"));
    QVERIFY(w().state.CurrentTrackPath.isEmpty());
}

void TestListMenu::clearingAnotherListLeavesPlaybackAlone() {
    fill(4);
    w().state.CurrentIndex = 2;
    // A tag other than the shown tab's: the playing track belongs to another playlist.
    w().state.PlayingTabTag = QStringLiteral("99");
    w().setWindowTitle(QStringLiteral("elsewhere - Zarno"));
    w().BotPlayStop->SetCaption(QStringLiteral("Pause"));
    w().ListMenu().MenuItem_Click(ListContextMenu::ClearPlaylist);
    QCOMPARE(list().Count(), 0);
    // The index stays at 2 although the shown list is now empty, since it counts rows of the
    // playlist that is playing.
    QCOMPARE(w().state.CurrentIndex, 2);
    QCOMPARE(w().BotPlayStop->Caption(), QStringLiteral("Pause"));
    QCOMPARE(w().windowTitle(), QStringLiteral("elsewhere - Zarno"));
}

void TestListMenu::menuEntriesAndNoMenuOnAnEmptyList() {
    QMenu& menu = w().ListMenu().SHPopupMenu();
    // Entries are found by object name, so this table fixes both the names and the captions; a
    // missing entry is reported by its name.
    const std::pair<const char*, const char*> entries[] = {
        {"MenuItem(0)", "Удалить из плейлиста"},       {"MenuItem(1)", "Удалить выбранный файл в корзину"},
        {"MenuItem(2)", "Отчистить плейлист"},         {"MenuItem(3)", "Открыть папку с этим файлом"},
        {"MenuListFonPicture", "Изображение"},         {"MenuListFonPictureFile", "Выбрать изображение"},
        {"MenuListFonZebra", "Зебра"},                 {"menuColorBold", "Жирный текст"},
        {"menuColorText", "Цвет текста"},              {"menuColorBac", "Цвет фона"},
        {"mnuCollin1", "Первая полоска"},              {"mnuCollin2", "Вторая полоска"},
        {"mnuCollin3", "Выделенное"}};
    for (const auto& [name, caption] : entries) {
        auto* action = menu.findChild<QAction*>(QLatin1String(name));
        QVERIFY2(action, name);
        QCOMPARE(action->text(), QString::fromUtf8(caption));
    }
    const std::pair<const char*, const char*> submenus[] = {
        {"MenuItem(5)", "Вид фона"}, {"mnuSep2", "Цвет текста и фона"}, {"mnuSep4", "Цвет зебры"}};
    for (const auto& [name, caption] : submenus)
        QCOMPARE(menu.findChild<QMenu*>(QLatin1String(name))->title(), QString::fromUtf8(caption));

    // A value the signal below would not give: had the handler taken row 0 from the empty list,
    // the 7 would be gone.
    w().ListMenu().PopupRow = 7;
    emit list().eHIPopupMenu(0);  // the list is empty
    QVERIFY(!menu.isVisible());
    QCOMPARE(w().ListMenu().PopupRow, 7);
    fill(3);
    emit list().eHIPopupMenu(2);
    QTRY_VERIFY(menu.isVisible());
    QCOMPARE(w().ListMenu().PopupRow, 2);
    menu.close();
}

void TestListMenu::pictureAndZebraLooks() {
    const QString picture = media_->filePath(QStringLiteral("fon.png"));
    QImage tile(4, 4, QImage::Format_RGB32);
    tile.fill(Qt::darkCyan);
    QVERIFY(tile.save(picture));
    fill(3);
    QVERIFY(w().state.ZebraOn);  // the default look
    QVERIFY(list().CustomDraw());
    {
        // Cancelling must neither change the look nor write a path.
        const auto cancel = std::make_unique<ModalAnswer<QFileDialog>>([](QFileDialog* d) { d->reject(); });
        w().ListLook().MenuListFonPictureFile_Click();
    }
    QVERIFY(w().state.ZebraOn);
    QCOMPARE(ListSetting(QStringLiteral("PathFon")), QStringLiteral("<absent>"));
    {
        const auto choose = std::make_unique<ModalAnswer<QFileDialog>>([&](QFileDialog* d) {
            d->selectFile(picture);
            // The path is also typed into the name field of Qt's own file dialog, a child that a
            // native dialog would not have. The cast is needed because accept() is protected in
            // QFileDialog but public in QDialog.
            d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(picture);
            static_cast<QDialog*>(d)->accept();
        });
        w().ListLook().MenuListFonPictureFile_Click();
    }
    QCOMPARE(ListSetting(QStringLiteral("PathFon")), picture);  // written at once
    // The two looks exclude each other: a picture turns the zebra and the custom drawing off and
    // the alpha bar on, and choosing the zebra reverses all of it.
    QVERIFY(!w().state.ZebraOn);
    QVERIFY(list().HasBackgroundPicture());
    QVERIFY(list().AlphaBarActive());
    QVERIFY(!list().CustomDraw());
    w().ListLook().MenuListFonZebra_Click();
    QVERIFY(w().state.ZebraOn);
    QVERIFY(!list().HasBackgroundPicture());
    QVERIFY(!list().AlphaBarActive());
    QVERIFY(list().CustomDraw());
    w().close();  // the look is saved at close
    QCOMPARE(ListSetting(QStringLiteral("fon")), QStringLiteral("1"));
}

void TestListMenu::coloursAndBoldText() {
    fill(2);
    const long stripe1 = w().state.StripeColor1;
    {
        const auto cancel = chooseColor(QColor());
        w().ListLook().mnuCollin2_Click();
    }
    QCOMPARE(w().state.StripeColor1, stripe1);
    {
        const auto pick = chooseColor(QColor(0x11, 0x22, 0x33));
        // The entries and the state are numbered crosswise: this second-stripe handler sets
        // StripeColor1 and the list's back colour, while mnuCollin1_Click sets StripeColor2.
        w().ListLook().mnuCollin2_Click();
    }
    QCOMPARE(w().state.StripeColor1, 0x332211L);  // kept as 0x00BBGGRR
    QCOMPARE(list().BackColor(), 0x332211);
    {
        const auto pick = chooseColor(QColor(0x44, 0x55, 0x66));
        w().ListLook().mnuCollin1_Click();
    }
    QCOMPARE(w().state.StripeColor2, 0x665544L);
    {
        const auto pick = chooseColor(QColor(0x01, 0x02, 0x03));
        w().ListLook().menuColorText_Click();
    }
    QCOMPARE(list().ForeColor(), 0x030201);

    QVERIFY(!w().ListLook().BoldText());
    w().ListLook().menuColorBold_Click();
    QVERIFY(list().font().bold());
    // Bold is written at the click, as -1 for on and 0 for off, whereas the colours are read back
    // after the close.
    QCOMPARE(ListSetting(QStringLiteral("LTBold")), QStringLiteral("-1"));
    w().ListLook().menuColorBold_Click();
    QVERIFY(!list().font().bold());
    QCOMPARE(ListSetting(QStringLiteral("LTBold")), QStringLiteral("0"));

    w().close();
    // The colours are stored in decimal: 0x332211 is 51*65536 + 34*256 + 17 = 3351057. In the same
    // way 0x665544 gives 6706500 and 0x030201 gives 197121.
    QCOMPARE(ListSetting(QStringLiteral("LISTCOL1")), QStringLiteral("3351057"));
    QCOMPARE(ListSetting(QStringLiteral("LISTCOL2")), QStringLiteral("6706500"));
    QCOMPARE(ListSetting(QStringLiteral("LISTCOLT")), QStringLiteral("197121"));
}

void TestListMenu::badLookSettingsTakeTheirDefaults() {
    // Settings are read at start, so the window from init has to go and a second one start on the
    // file written here.
    window_.reset();
    // The bad colours cover text, a negative number and numbers too large: 16777216 is 0x1000000,
    // one past the highest 24-bit colour.
    QVERIFY(TempProgramFolder::WriteSettings("[x_list]\r\nfon=picture\r\nPathFon=/no/such/picture.bmp\r\n"
                                             "LISTCOL1=text\r\nLISTCOL2=99999999\r\nLISTCOL3=-5\r\n"
                                             "LISTCOLT=x\r\nLISTCOLF=16777216\r\nLTBold=yes\r\n"));
    window_ = StartMainWindow();
    QVERIFY(window_);
    QVERIFY(!w().state.ZebraOn);  // anything but "1" is the picture look
    QVERIFY(!list().HasBackgroundPicture());  // the picture is missing: the list's colour shows
    QCOMPARE(w().state.StripeColor1, ListAppearance::DefaultStripe1);
    QCOMPARE(w().state.StripeColor2, ListAppearance::DefaultStripe2);
    QCOMPARE(w().state.HighlightColor, ListAppearance::DefaultHighlight);
    // The default text colour, 0xC0C0C0 in hex, a grey that reads the same in either byte order.
    QCOMPARE(list().ForeColor(), 12632256);
    QCOMPARE(list().BackColor(), 4607311);
    // Bold is saved as -1 or 0; the word "yes" does not turn it on.
    QVERIFY(!w().ListLook().BoldText());
}

// Makes the application object and runs the slots. The moc include after it is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestListMenu)
#include "tst_list_menu.moc"
