// Renaming playlists on a real main window in a temporary program folder: the name rules, the
// name-entry panel typed into with real key events, the tab menu's folder name, and the playlist
// files renamed with their tabs (never over another file, never a tab without its file).

#include "ImmutableFolders.h"
#include "MainWindowState.h"
#include "ModalAnswer.h"
#include "PlaylistFile.h"
#include "PlaylistNameEntry.h"
#include "PlaylistNaming.h"
#include "PlaylistTabs.h"
#include "StartedWindow.h"
#include "TabItem.h"
#include "TabManager.h"
#include "TabStripSurface.h"
#include "TempProgramFolder.h"
#include "frmMainCentr.h"
#include "ucHyperListNG.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QtTest>

#include <memory>

namespace {

// The caption goes into the path unchanged, so this finds a file only for captions already fit to
// be file names.
QString PlaylistPath(const QString& caption) { return ProgramFolder::PlayListFolder() + "/" + caption + ".datl"; }

// A missing or unreadable file gives the same empty array as an empty one, so a caller comparing
// contents has to rule out emptiness first.
QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Counts and closes the "введите другое имя" messages while it lives.
class Refusals {
public:
    // A modal message runs its own event loop and holds up the test. The timer still ticks inside
    // that loop, so the object must exist before the action that may raise a message.
    Refusals() {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                // The text is taken before the click, since the box may not outlive its own
                // closing.
                texts << box->text();
                box->button(QMessageBox::Ok)->click();
            }
        });
        poll_.start(10);
    }
    // One entry per closed message, in order. Tests compare the whole list, so a message shown
    // twice fails as surely as a missing one.
    QStringList texts;

private:
    // Declared after texts and so destroyed before it: the connection ends with the timer, and no
    // tick can reach a dead list.
    QTimer poll_;
};

}  // namespace

// Qt Test runs init() and cleanup() around each test function and each data row, so no row sees
// tabs or files left by another.
class TestPlaylistNaming : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void firstFreeVariant_data();
    void firstFreeVariant();
    void reservedNames_data();
    void reservedNames();
    void forbiddenKeysAreSwallowedAndPastesRefused();
    void reservedNameKeepsThePanelOpen();
    void applyingRenamesTabAndFile();
    void namesOfOtherTabsAndStrayFilesAreNotTaken();
    void aFailedRenameChangesNothing();
    void folderNameInTheTabMenu_data();
    void folderNameInTheTabMenu();
    void leftPressOnTheStripClosesThePanel();

private:
    void addTab(const QString& caption);
    void apply(const QString& typed);
    frmMainCentr& w() { return *window_; }
    PlaylistTabs& tabs() { return *window_->Tabs(); }
    PlaylistNameEntry& names() { return tabs().Names(); }

    // The window is declared after the folder, so default destruction also takes the window down
    // first.
    std::unique_ptr<TempProgramFolder> program_;
    std::unique_ptr<frmMainCentr> window_;
};

// The folder has to be in place before the window starts, because the start reads its settings and
// playlists from there.
void TestPlaylistNaming::init() {
    program_ = std::make_unique<TempProgramFolder>();
    window_ = StartMainWindow();
    QVERIFY(window_);
    QVERIFY(window_->Tabs());
}

void TestPlaylistNaming::cleanup() {
    window_.reset();
    program_.reset();
}

// Does not promise to select the new tab; tests that need it selected do so themselves, with
// positions counted from 1.
void TestPlaylistNaming::addTab(const QString& caption) { tabs().Strip().InsertItem(caption); }

// Opens the panel for the selected tab, types nothing but `typed` and applies it.
void TestPlaylistNaming::apply(const QString& typed) {
    names().NameListTxt_Click();
    // setText sends no key events, so the filtering of typed keys plays no part in tests that go
    // through here.
    names().Text1().setText(typed);
    names().ImgTxtOk_Click(1);
}

void TestPlaylistNaming::firstFreeVariant_data() {
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("expected");
    QTest::newRow("free") << QStringList{} << "Rock";
    QTest::newRow("Rock taken") << QStringList{"Rock"} << "Rock - 1";
    QTest::newRow("Rock and Rock - 1 taken") << QStringList{"Rock", "Rock - 1"} << "Rock - 2";
    // The case rule comes from the test's own predicate: QStringList::contains is case-sensitive,
    // so "rock" does not block "Rock".
    QTest::newRow("another case is another name") << QStringList{"rock"} << "Rock";
}

void TestPlaylistNaming::firstFreeVariant() {
    QFETCH(QStringList, taken);
    QFETCH(QString, expected);
    QString wanted = QStringLiteral("Rock");
    // DubolTab answers twice: it returns the free name and also writes it into its first argument,
    // which the next line checks.
    QCOMPARE(PlaylistNaming::DubolTab(wanted, [&](const QString& name) { return taken.contains(name); }), expected);
    QCOMPARE(wanted, expected);
    QString full = QStringLiteral("Rock");
    // With every name taken the search gives up after " - 450" and returns an empty string, yet
    // the argument keeps the last variant tried. Only the return value tells success from failure.
    QCOMPARE(PlaylistNaming::DubolTab(full, [](const QString&) { return true; }), QString());
    QCOMPARE(full, QStringLiteral("Rock - 450"));
}

void TestPlaylistNaming::reservedNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("reserved");
    // The empty name counts as reserved too, and letter case makes no difference.
    for (const char* name : {"", "com3", "Com3", "LPT9", "nul", "CON", "aux", "PrN"})
        QTest::newRow(name[0] ? name : "empty") << QString::fromLatin1(name) << true;
    // The whole name must match: CONSOLE and con.txt pass although they begin with CON, and COM
    // takes a single digit from 1 to 9.
    for (const char* name : {"COM10", "COM0", "CONSOLE", "rock", "con.txt"})
        QTest::newRow(name) << QString::fromLatin1(name) << false;
}

void TestPlaylistNaming::reservedNames() {
    QFETCH(QString, name);
    QFETCH(bool, reserved);
    QCOMPARE(PlaylistNaming::IsReservedName(name), reserved);
}

void TestPlaylistNaming::forbiddenKeysAreSwallowedAndPastesRefused() {
    names().NameListTxt_Click();
    QLineEdit& box = names().Text1();
    box.clear();
    // Seven keys are sent; "/", "<" and "|" are dropped one by one and the four letters stay.
    QTest::keyClicks(&box, QStringLiteral("a/b<c|d"));
    QCOMPARE(box.text(), QStringLiteral("abcd"));
    for (const QString& pasted : {QStringLiteral("x:y"), QStringLiteral("tab\there")}) {
        const Refusals refusals;
        box.clear();
        // insert() delivers the text in one piece, as a paste does. It is refused whole: "x:y"
        // leaves an empty box, not "xy".
        box.insert(pasted);
        QCOMPARE(box.text(), QString());
        QCOMPARE(refusals.texts, QStringList{PlaylistNaming::RefusedName});  // once
    }
    QVERIFY(names().PicVvodTxt().isVisible());
}

void TestPlaylistNaming::reservedNameKeepsThePanelOpen() {
    const QString before = tabs().SelectedCaption();
    const Refusals refusals;
    // Every character here is allowed, so the name gets past the typing filter and is caught only
    // when applied.
    apply(QStringLiteral("cOm3"));
    QCOMPARE(refusals.texts, QStringList{PlaylistNaming::RefusedName});
    QCOMPARE(names().Text1().text(), QString());
    QVERIFY(names().PicVvodTxt().isVisible());
    QCOMPARE(tabs().SelectedCaption(), before);
}

// The selected tab's own caption counts as taken; the saved file moves with the name.
void TestPlaylistNaming::applyingRenamesTabAndFile() {
    w().AddTrackRow(0, QStringLiteral("/music/a.mp3"));
    w().ucHyperListNG1->Izmenenie = true;
    w().SavePlayList();
    const QString old = tabs().SelectedCaption();
    const QByteArray saved = Bytes(PlaylistPath(old));
    // Without this check a save that wrote nothing would let the final comparison pass on two
    // empty arrays.
    QVERIFY(!saved.isEmpty());
    apply(old);
    const QString renamed = old + QStringLiteral(" - 1");
    QCOMPARE(tabs().SelectedCaption(), renamed);
    QCOMPARE(names().Text1().text(), renamed);  // the user sees the final name
    QVERIFY(!names().PicVvodTxt().isVisible());
    QCOMPARE(w().state.CurrentListName, renamed);
    QVERIFY(!QFile::exists(PlaylistPath(old)));
    QCOMPARE(Bytes(PlaylistPath(renamed)), saved);
    // A playlist never saved has no file: the name changes all the same.
    addTab(QStringLiteral("Fresh"));
    tabs().Strip().Items().item(2)->SetSelected(true);
    apply(QStringLiteral("Brand new"));
    QCOMPARE(tabs().SelectedCaption(), QStringLiteral("Brand new"));
    // A name no file could carry (10,000 characters) is refused; the panel stays open.
    const Refusals refusals;
    apply(QString(10000, QLatin1Char('n')));
    QCOMPARE(refusals.texts, QStringList{PlaylistNaming::RefusedName});
    QCOMPARE(tabs().SelectedCaption(), QStringLiteral("Brand new"));
    QVERIFY(names().PicVvodTxt().isVisible());
}

void TestPlaylistNaming::namesOfOtherTabsAndStrayFilesAreNotTaken() {
    addTab(QStringLiteral("Rock"));
    apply(QStringLiteral("Rock"));
    QCOMPARE(tabs().SelectedCaption(), QStringLiteral("Rock - 1"));
    addTab(QStringLiteral("Rock - 2"));
    tabs().Strip().Items().item(3)->SetSelected(true);
    // The three tabs now hold Rock, Rock - 1 and Rock - 2, and the selected tab's own caption
    // counts as taken, so the first free variant is number 3.
    apply(QStringLiteral("Rock"));
    QCOMPARE(tabs().SelectedCaption(), QStringLiteral("Rock - 3"));  // Rock - 2 is another tab's
    // A playlist file no tab owns keeps its rows: the name takes the next variant instead.
    QVERIFY(QDir().mkpath(ProgramFolder::PlayListFolder()));
    QFile stray(PlaylistPath(QStringLiteral("Jazz")));
    QVERIFY(stray.open(QIODevice::WriteOnly));
    stray.write("someone's rows");
    // Closing flushes the buffered bytes, so the file is complete on disk before the rename looks
    // at the folder.
    stray.close();
    apply(QStringLiteral("Jazz"));
    QCOMPARE(tabs().SelectedCaption(), QStringLiteral("Jazz - 1"));
    QCOMPARE(Bytes(PlaylistPath(QStringLiteral("Jazz"))), QByteArray("someone's rows"));
}

void TestPlaylistNaming::aFailedRenameChangesNothing() {
    w().AddTrackRow(0, QStringLiteral("/music/a.mp3"));
    w().ucHyperListNG1->Izmenenie = true;
    w().SavePlayList();
    const QString old = tabs().SelectedCaption();
    // Sealed only after the save, which still has to write there. An immutable folder refuses
    // renames even to root, whom plain permissions would not stop.
    const ImmutableFolders sealed({ProgramFolder::PlayListFolder()});
    if (!sealed.Held())
        QSKIP("chattr +i is not available here");
    QVERIFY(!tabs().RenameSelected(QStringLiteral("Elsewhere")));
    QCOMPARE(tabs().SelectedCaption(), old);
    QVERIFY(QFile::exists(PlaylistPath(old)));
}

void TestPlaylistNaming::folderNameInTheTabMenu_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("shown");  // empty: NameListDir hidden
    QTest::newRow("top of the disk") << "/a.mp3" << "";
    QTest::newRow("nested folder") << "/music/Jazz/x.ogg" << "Jazz - 1";  // a tab Jazz exists
    // Unlike a pasted name, a folder name is not refused for its characters: each forbidden one
    // becomes an underscore.
    QTest::newRow("forbidden characters") << "/music/a:b|c/x.ogg" << "a_b_c";
    QTest::newRow("an ampersand") << "/music/AC&DC/x.ogg" << "AC&DC";
    QTest::newRow("a device name") << "/music/con/x.ogg" << "";
    QTest::newRow("empty list") << "" << "";
}

void TestPlaylistNaming::folderNameInTheTabMenu() {
    QFETCH(QString, path);
    QFETCH(QString, shown);
    addTab(QStringLiteral("Jazz"));
    if (!path.isEmpty())
        w().AddTrackRow(0, path);
    // Set by hand for the empty list as well, where index 0 points at no row and the menu must
    // cope.
    w().state.CurrentIndex = 0;
    names().OpenTabMenu(QPoint(10, 10));
    QTRY_VERIFY(names().mnuPop().isVisible());
    names().mnuPop().close();
    // An action's isVisible() reports its own flag, not whether the menu is on screen, so it can
    // be read after the menu has closed.
    QCOMPARE(names().NameListDir().isVisible(), !shown.isEmpty());
    if (shown.isEmpty())
        return;
    // A single "&" in menu text marks a shortcut letter, so AC&DC must appear as AC&&DC, while the
    // tab caption set below keeps one.
    QCOMPARE(names().NameListDir().text(), QString(shown).replace(QLatin1Char('&'), QStringLiteral("&&")));
    names().NameListDir().trigger();
    QCOMPARE(tabs().SelectedCaption(), shown);
}

void TestPlaylistNaming::leftPressOnTheStripClosesThePanel() {
    names().NameListTxt_Click();
    // Checked first, as otherwise the last line would also pass for a panel that never opened.
    QVERIFY(names().PicVvodTxt().isVisible());
    QTest::mouseClick(w().findChild<TabStripSurface*>(), Qt::LeftButton, {}, QPoint(2, 2));
    QVERIFY(!names().PicVvodTxt().isVisible());
}

QTEST_MAIN(TestPlaylistNaming)
#include "tst_playlist_naming.moc"
