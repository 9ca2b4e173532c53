// The playlist control with a real view on the offscreen platform: its row operations, the
// events that clicks and keys raise, scrolling, and saving and loading playlist files in a
// temporary folder.

#include "ListFixture.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// A file that cannot be opened reads as "<missing>", which keeps it apart from an empty file,
// whose bytes are an empty array.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Opening with WriteOnly truncates what was there. The QFile closes when it goes out of scope, so
// the bytes are flushed before the control under test opens the same path.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Builds one record of a playlist file: fields with byte 1 between them and none after the last,
// so an empty field shows as two separators in a row.
QByteArray soh(const QByteArrayList& fields) { return fields.join('\x01'); }
// Joins records with byte 0 between them and none at the end. The separator must stay a char: as
// the string literal "\0" it would convert to an empty separator and the records would run
// together.
QByteArray nul(const QByteArrayList& records) { return records.join('\0'); }

// The error reports as "operation:number".
QStringList errors(const QSignalSpy& spy) {
    // The first argument of a report is the operation's name and the second its number, so a
    // refused ItemAdd reads "ItemAdd:9".
    QStringList out;
    for (const QList<QVariant>& report : spy)
        out << report[0].toString() + ':' + QString::number(report[1].toInt());
    return out;
}

// Takes the first argument of each recorded event in the order raised. That is the row for the
// item events and the column for eHColumnClick.
QList<int> rowsOf(const QSignalSpy& spy) {
    QList<int> out;
    for (const QList<QVariant>& event : spy)
        out << event[0].toInt();
    return out;
}
}  // namespace

// Qt Test runs the slots in the order declared here and feeds each one the table from the slot of
// the same name with _data added. Each test builds its own ListFixture, so no rows, selection or
// flags carry over between them.
class TestHyperList : public QObject {
    Q_OBJECT
private slots:
    void itemAddOnlyAppends();
    void subItemsAddChecksTheColumn_data();
    void subItemsAddChecksTheColumn();
    void removingRows_data();
    void removingRows();
    void cellsReadAndWrite();
    void rowClicksRaiseTheirEvents();
    void selectionRaisesItemClickOnlyForRowsWithoutState();
    void headerClicksAreReportedWhileItemsSorted();
    void spaceAndEscape();
    void takingTheFocusSelectsTheTopRow();
    void visibleRowsAndScrolling();
    void viewFillsTheControlAndTakesTheFocusWhenAsked();
    void saveWritesTheLayoutByteForByte();
    void unchangedListWritesNothing();
    void emptiedListDeletesItsFileAndStaysMarked();
    void failedWriteLeavesTheListMarked_data();
    void failedWriteLeavesTheListMarked();
    void roundTripKeepsRowsCurrentRowAndScroll_data();
    void roundTripKeepsRowsCurrentRowAndScroll();
    void badFilesLoadWhatTheyCan_data();
    void badFilesLoadWhatTheyCan();
};

// A new row is accepted only at the index equal to the present count. With two rows in place, 5
// would leave a gap and 0 is taken: both calls return false, report number 9 and leave the rows as
// they were.
void TestHyperList::itemAddOnlyAppends() {
    ListFixture f;
    // The spy is attached before the first ItemAdd, so the final comparison also proves that the
    // two successful calls report nothing.
    QSignalSpy failures(&f.list, &ucHyperListNG::eHErrCond);
    QVERIFY(f.list.ItemAdd(0, "0", "first", 0, 3));
    QVERIFY(f.list.ItemAdd(1, "1", "second", 1, 3));
    QVERIFY(!f.list.ItemAdd(5, "5", "gap", 0, 3));
    QVERIFY(!f.list.ItemAdd(0, "0", "over the first", 0, 3));
    QCOMPARE(f.titles(), QStringList({"first", "second"}));
    QCOMPARE(f.list.ItemIcon(1), 1);
    QCOMPARE(errors(failures), QStringList({"ItemAdd:9", "ItemAdd:9"}));
}

// The fixture has columns 0 to 3, and row 0 starts with "/old.mp3" in column 3, so a refused call
// must leave that text. The refusals differ: a column past the last is silent, while a missing row
// or column 0 raises a report.
void TestHyperList::subItemsAddChecksTheColumn_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("subItem");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("stored");  // what column 3 of row 0 reads afterwards
    QTest::addColumn<QStringList>("reports");
    QTest::newRow("last column") << 0 << 3 << true << "new" << QStringList();
    QTest::newRow("column past the last: nothing stored, nothing reported")
        << 0 << 4 << false << "/old.mp3" << QStringList();
    QTest::newRow("row that does not exist") << 2 << 3 << false << "/old.mp3" << QStringList{"SubItemsAdd:9"};
    QTest::newRow("column 0 is no sub-item") << 0 << 0 << false << "/old.mp3" << QStringList{"SubItemsAdd:9"};
}

void TestHyperList::subItemsAddChecksTheColumn() {
    QFETCH(int, row);
    QFETCH(int, subItem);
    QFETCH(bool, result);
    QFETCH(QString, stored);
    QFETCH(QStringList, reports);
    ListFixture f;
    f.add("title", "artist", "1:00", "/old.mp3");
    QSignalSpy failures(&f.list, &ucHyperListNG::eHErrCond);
    QCOMPARE(f.list.SubItemsAdd(row, subItem, "new"), result);
    QCOMPARE(f.list.SubItemText(0, 3), stored);
    // Guards the title: a call with sub-item 0 must not write over column 0.
    QCOMPARE(f.list.ItemText(0), QStringLiteral("title"));
    QCOMPARE(errors(failures), reports);
}

// An index past the end fails when there are rows, but removing row 0 from an empty list counts as
// success.
void TestHyperList::removingRows_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("remove");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("first of three") << 3 << 0 << true << QStringList{"Track 1", "Track 2"};
    QTest::newRow("middle of three") << 3 << 1 << true << QStringList{"Track 0", "Track 2"};
    QTest::newRow("last of three") << 3 << 2 << true << QStringList{"Track 0", "Track 1"};
    QTest::newRow("the only row") << 1 << 0 << true << QStringList();
    QTest::newRow("past the end") << 3 << 3 << false << QStringList{"Track 0", "Track 1", "Track 2"};
    QTest::newRow("from an empty list") << 0 << 0 << true << QStringList();
}

// Row n starts as "Track n" with the path "/music/n.mp3". After the removal, the number cut from a
// title with mid(6) tells which path must still stand beside it: "Track 2" needs "/music/2.mp3".
void TestHyperList::removingRows() {
    QFETCH(int, rows);
    QFETCH(int, remove);
    QFETCH(bool, result);
    QFETCH(QStringList, left);
    ListFixture f;
    f.addNumbered(rows);
    QCOMPARE(f.list.ItemRemove(remove), result);
    QCOMPARE(f.titles(), left);
    QCOMPARE(f.list.Count(), left.size());
    // The view reads its rows from the model, so the model's count must agree with the control's
    // own or the view would show rows that are gone.
    QCOMPARE(f.view()->model()->rowCount(), left.size());
    // The sub-items moved with their rows.
    for (int row = 0; row < left.size(); ++row)
        QCOMPARE(f.list.SubItemText(row, 3), "/music/" + left[row].mid(6) + ".mp3");
}

// Covers reading, writing, icons and resizing on two rows: one with all its sub-items and one made
// by ItemAdd alone.
void TestHyperList::cellsReadAndWrite() {
    ListFixture f;
    // The path has 7 + 300 + 4 = 311 characters, more than the 255 that SubItemText gives back.
    // The letter takes two bytes in UTF-8, so a limit counted in such bytes would cut at another
    // place.
    const QString longPath = "/music/" + QString(300, QChar(0x0436)) + ".mp3";
    f.add("long", "a", "1:00", longPath);
    f.list.ItemAdd(1, "1", "bare", 0, 3);
    QSignalSpy failures(&f.list, &ucHyperListNG::eHErrCond);

    QCOMPARE(f.list.SubItemText(0, 3), longPath.left(255));
    // Column 0 is readable through SubItemText and gives the title, although SubItemsAdd refuses
    // to write it.
    QCOMPARE(f.list.SubItemText(0, 0), QStringLiteral("long"));
    QCOMPARE(f.list.SubItemText(1, 2), QString());  // a sub-item without storage reads empty
    QCOMPARE(f.list.SubItemText(1, 9), QString());
    QVERIFY(failures.isEmpty());

    // The first picture is larger than the 16 x 16 list icon and the second fits exactly, so the
    // two decorations below test both scaling and plain use.
    QPixmap ordinary(20, 20), current(16, 16);
    ordinary.fill(Qt::gray);
    current.fill(Qt::green);
    // Adding a picture returns its index, counted from 0, and that index is what a row's icon
    // number refers to.
    QCOMPARE(f.list.ImlSmallAddIcon(ordinary), 0);
    QCOMPARE(f.list.ImlSmallAddIcon(current), 1);
    f.list.SetSubItemText(1, 2, "4:20");
    f.list.SetItemText(1, "renamed");
    f.list.SetItemIcon(1, 1);
    const QImage shown = f.view()->model()->index(1, 0).data(Qt::DecorationRole).value<QPixmap>().toImage();
    QCOMPARE(shown.size(), QSize(16, 16));
    QCOMPARE(shown.pixelColor(8, 8), QColor(Qt::green));
    const QImage scaled = f.view()->model()->index(0, 0).data(Qt::DecorationRole).value<QPixmap>().toImage();
    QCOMPARE(scaled.size(), QSize(16, 16));
    QCOMPARE(f.list.SubItemText(1, 2), QStringLiteral("4:20"));
    // The same cell is read again through the model, because the view draws from there and must
    // see a change made through the control.
    QCOMPARE(f.view()->model()->index(1, 2).data().toString(), QStringLiteral("4:20"));
    QCOMPARE(f.list.ItemText(1), QStringLiteral("renamed"));
    QCOMPARE(f.list.ItemIcon(1), 1);

    // Reading a row that does not exist gives an empty text or icon 0 and a report. Icon 0 is also
    // a valid value, so the report is what tells the two apart. A missing column of an existing
    // row, read above, stays silent.
    QCOMPARE(f.list.ItemText(2), QString());
    QCOMPARE(f.list.SubItemText(-1, 1), QString());
    QCOMPARE(f.list.ItemIcon(7), 0);
    QCOMPARE(errors(failures), QStringList({"ItemText:9", "SubItemText:9", "ItemIcon:9"}));

    // Growing from two rows to four keeps the first two and appends rows with empty titles.
    QVERIFY(f.list.SetItemCount(4));
    QCOMPARE(f.titles(), QStringList({"long", "renamed", "", ""}));
    f.list.ClearList();
    QCOMPARE(f.list.Count(), 0);
    QCOMPARE(f.view()->model()->rowCount(), 0);
}

// Five rows do not fill the 300-pixel control, so a point 3 pixels above the viewport's bottom
// edge lies below the last row. The clicks on empty space depend on this.
void TestHyperList::rowClicksRaiseTheirEvents() {
    ListFixture f;
    f.addNumbered(5);
    QSignalSpy clicks(&f.list, &ucHyperListNG::eHItemClick);
    QSignalSpy doubleClicks(&f.list, &ucHyperListNG::eHItemDblClick);
    QSignalSpy popups(&f.list, &ucHyperListNG::eHIPopupMenu);
    QWidget* viewport = f.view()->viewport();

    QTest::mouseClick(viewport, Qt::LeftButton, {}, f.rowCentre(1));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, f.rowCentre(1));  // already selected: nothing new
    QTest::mouseClick(viewport, Qt::LeftButton, {}, f.rowCentre(2));
    QCOMPARE(rowsOf(clicks), QList<int>({1, 2}));
    // Selecting row 2 takes both the selection and the focus mark, and row 1 loses its selection.
    QVERIFY(f.list.ItemSelected(2) && f.list.ItemFocused(2) && !f.list.ItemSelected(1));

    QTest::mouseClick(viewport, Qt::RightButton, {}, f.rowCentre(4));
    QCOMPARE(rowsOf(popups), QList<int>({4}));
    QTest::mouseClick(viewport, Qt::RightButton, {}, QPoint(10, viewport->height() - 3));  // empty space
    QCOMPARE(popups.size(), 1);

    QTest::mouseDClick(viewport, Qt::LeftButton, {}, f.rowCentre(3));
    QCOMPARE(rowsOf(doubleClicks), QList<int>({3}));
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, QPoint(10, viewport->height() - 3));
    QCOMPARE(doubleClicks.size(), 1);
}

// A row raises eHItemClick when it becomes selected having had neither the selection nor the
// focus mark, whoever selects it: the mouse, a key or the host.
void TestHyperList::selectionRaisesItemClickOnlyForRowsWithoutState() {
    // The row numbers follow the path of the selection: a click on 2, Down to 3, then End to 5,
    // the last of six rows.
    ListFixture f;
    f.addNumbered(6);
    QSignalSpy clicks(&f.list, &ucHyperListNG::eHItemClick);
    QTest::mouseClick(f.view()->viewport(), Qt::LeftButton, {}, f.rowCentre(2));
    QTest::keyClick(f.view(), Qt::Key_Down);
    QTest::keyClick(f.view(), Qt::Key_End);
    QCOMPARE(rowsOf(clicks), QList<int>({2, 3, 5}));

    // The focus mark has to be set before the selection. In the opposite order row 1 would have no
    // state when it became selected and would raise the event.
    f.list.SetItemFocused(1, true);
    f.list.SetItemSelected(1, true);  // it had the focus mark: nothing
    f.list.SetItemSelected(0, true);
    // Running the event loop before counting means an event delivered late would be caught too.
    QCoreApplication::processEvents();
    QCOMPARE(rowsOf(clicks), QList<int>({2, 3, 5, 0}));
    QVERIFY(f.list.ItemSelected(0) && !f.list.ItemSelected(1));
    f.list.SetItemSelected(0, false);
    QVERIFY(!f.list.ItemSelected(0));

    // Rows that move up when one is removed keep their states without raising anything.
    f.list.SetItemSelected(4, true);
    // Row 4 has just been selected and raised its event. Removing row 0 turns it into row 3, still
    // selected, and the list of events must end with 4 and hold no second entry for 3.
    f.list.ItemRemove(0);
    QCoreApplication::processEvents();
    QVERIFY(f.list.ItemSelected(3));
    QCOMPARE(rowsOf(clicks), QList<int>({2, 3, 5, 0, 4}));
}

void TestHyperList::headerClicksAreReportedWhileItemsSorted() {
    ListFixture f;
    f.addNumbered(3);
    QSignalSpy columns(&f.list, &ucHyperListNG::eHColumnClick);
    // This local spy hides the helper function errors() inside the test, so the reports are read
    // from the spy directly.
    QSignalSpy errors(&f.list, &ucHyperListNG::eHErrCond);
    QHeaderView* header = f.view()->header();
    // Clicks at the middle of a section, since a press near its edge would take hold of the resize
    // grip instead. The four columns of 120 pixels fit in the 500-pixel control, so each centre is
    // on screen.
    const auto clickColumn = [&](int column) {
        const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
    };
    // With ItemsSorted not yet set the click raises neither a column event nor an error, which is
    // why the counts below are two and not three.
    clickColumn(2);
    QVERIFY(columns.isEmpty());
    f.list.ItemsSorted = true;
    clickColumn(2);
    clickColumn(0);
    QCOMPARE(rowsOf(columns), QList<int>({2, 0}));
    // Reporting the click leaves the rows in their order; arranging them is up to whoever receives
    // the event.
    QCOMPARE(f.titles(), QStringList({"Track 0", "Track 1", "Track 2"}));
    QCOMPARE(errors.count(), 2);  // each click: the sort that is never made
    QCOMPARE(errors[0][0].toString(), QStringLiteral("Sort_Control"));
}

// The control taking the focus selects its top visible row; keeping it changes nothing.
void TestHyperList::takingTheFocusSelectsTheTopRow() {
    ListFixture f;
    f.addNumbered(60);
    // Ten visible rows out of 60 leave enough to scroll, so the top visible row can differ from
    // row 0 and a selection of row 0 would be noticed.
    f.fitRows(10);
    f.view()->scrollTo(f.view()->model()->index(20, 0), QAbstractItemView::PositionAtTop);
    QCoreApplication::processEvents();
    const int top = f.list.RowTopIndex();
    QVERIFY(top > 0);
    // The focus is dropped first so that the next SetFocus is a real change and not a repeat.
    f.view()->clearFocus();
    f.list.SetFocus(true);
    // The selection is there as soon as SetFocus returns, while the keyboard focus comes later and
    // has to be waited for. The second SetFocus must follow that wait, or it would not test a
    // control that already has the focus.
    QVERIFY(f.list.ItemSelected(top));
    QTRY_VERIFY(f.list.Focus());
    f.list.SetItemSelected(top + 3, true);
    f.list.SetFocus(true);  // already has it
    QVERIFY(f.list.ItemSelected(top + 3));
    QVERIFY(!f.list.ItemSelected(top));
}

// Space only repaints (it selects nothing); Esc hands the keyboard back to the window.
void TestHyperList::spaceAndEscape() {
    ListFixture f;
    f.addNumbered(4);
    QTreeView* view = f.view();
    view->setFocus();
    QTRY_VERIFY(view->hasFocus());
    // Making a row current also selects it, so the selection is then cleared to leave a current
    // row without one. That is the state in which an item view's own handling of Space would
    // select the row.
    view->setCurrentIndex(view->model()->index(2, 0));
    view->selectionModel()->clearSelection();
    QTest::keyClick(view, Qt::Key_Space);
    QVERIFY(!view->selectionModel()->isRowSelected(2, {}));
    QTest::keyClick(view, Qt::Key_Escape);
    QVERIFY(!view->hasFocus());
}

void TestHyperList::visibleRowsAndScrolling() {
    ListFixture f;
    f.addNumbered(100);
    // fitRows adds half a row of height, so 20.5 rows fit and both counts must leave out the one
    // that is cut.
    f.fitRows(20);
    QCOMPARE(f.list.VisibleItemCount(), 20);
    QCOMPARE(f.list.RowsPerPage(), 20);
    QCOMPARE(f.list.RowTopIndex(), 0);
    QSignalSpy failures(&f.list, &ucHyperListNG::eHErrCond);
    QVERIFY(f.list.ItemEnsureVisible(60));
    // Row 60 may land anywhere in the view: with 20 whole rows visible, a top row from 41 to 60
    // passes.
    const int top = f.list.RowTopIndex();
    QVERIFY2(top <= 60 && 60 <= top + 19, qPrintable(QString::number(top)));
    // With 100 rows the last index is 99. Index 100 is refused with a report and not clamped, and
    // the view does not move.
    QVERIFY(!f.list.ItemEnsureVisible(100));
    QCOMPARE(f.list.RowTopIndex(), top);
    QCOMPARE(errors(failures), QStringList{"ItemEnsureVisible:9"});
}

void TestHyperList::viewFillsTheControlAndTakesTheFocusWhenAsked() {
    ListFixture f;
    f.list.resize(321, 123);
    // The view covers the control's whole rectangle without a margin, here 321 x 123 at the
    // origin, and follows a resize at once.
    QCOMPARE(f.view()->geometry(), f.list.rect());
    f.list.activateWindow();
    // A widget gets the keyboard focus only in an active window, so without this wait the focus
    // checks below could fail by timing.
    QVERIFY(QTest::qWaitForWindowActive(&f.list));
    f.list.SetFocus(false);
    QTRY_VERIFY(!f.list.Focus());
    f.list.SetFocus(true);
    QVERIFY2(!f.list.Focus(), "the focus moves only after the current event");
    QTRY_VERIFY(f.list.Focus());
    QVERIFY(f.view()->hasFocus());
}

// Fixes the file format: fields parted by byte 1, records by byte 0, Cyrillic text as single
// Windows-1251 bytes. The last record carries two more fields, the current row and the last
// visible row, closed by a line break.
void TestHyperList::saveWritesTheLayoutByteForByte() {
    QTemporaryDir folder;
    const QString path = folder.filePath("Defolt List.datl");
    ListFixture f;
    f.add("One", "Artist A", "3:07", "/m/one.mp3");
    f.add(QStringLiteral("Два"), QStringLiteral("Б"), "0:05", QStringLiteral("/m/два.ogg"));
    f.add("Three", "", "10:00", "/m/three.flac");
    f.fitRows(20);
    QCOMPARE(f.list.RowTopIndex(), 0);
    // A save writes nothing while this flag is clear, and adding rows does not set it, so the test
    // sets it as the host must.
    f.list.Izmenenie = true;
    QVERIFY(f.list.SaveListArray(path, 1, false));
    QVERIFY(!f.list.Izmenenie);
    // The first field is 0 in all three records, so it is not the row number. The closing "19" is
    // the top row 0 plus 20 visible rows less one, taken from the height of the view and not from
    // the three rows present.
    QCOMPARE(readFile(path), nul({soh({"0", "One", "Artist A", "3:07", "/m/one.mp3"}),
                                  soh({"0", "\xC4\xE2\xE0", "\xC1", "0:05", "/m/\xE4\xE2\xE0.ogg"}),
                                  soh({"0", "Three", "", "10:00", "/m/three.flac", "1", "19\r\n"})}));

    // Loading it asks for row 19, which does not exist: nothing scrolls and nothing fails.
    ListFixture loaded;
    QSignalSpy failures(&loaded.list, &ucHyperListNG::eHErrCond);
    // The result of loading is the current row stored in the file, here the 1 that was passed to
    // the save.
    QCOMPARE(loaded.list.LoadFileListArray(path), 1);
    QCOMPARE(loaded.titles(), QStringList({"One", QStringLiteral("Два"), "Three"}));
    QCOMPARE(loaded.list.RowTopIndex(), 0);
    QVERIFY(failures.isEmpty());
}

// With the Izmenenie flag clear the save returns false and leaves the disk alone, whether or not
// the file exists.
void TestHyperList::unchangedListWritesNothing() {
    QTemporaryDir folder;
    const QString path = folder.filePath("list.datl");
    ListFixture f;
    f.addNumbered(2);
    QVERIFY(!f.list.SaveListArray(path, 0, false));
    QVERIFY(!QFile::exists(path));
    // The second half puts a file in place first, to show that an unchanged list does not
    // overwrite it either.
    QVERIFY(writeFile(path, "old"));
    QVERIFY(!f.list.SaveListArray(path, 0, false));
    QCOMPARE(readFile(path), QByteArray("old"));
}

// Saving an empty list that is marked as changed deletes the file instead of writing an empty one.
// It returns false, so a caller cannot read false as proof that the file on disk is untouched.
void TestHyperList::emptiedListDeletesItsFileAndStaysMarked() {
    QTemporaryDir folder;
    const QString path = folder.filePath("list.datl");
    ListFixture f;
    f.list.Izmenenie = true;
    // The second pass does not set the flag again: it works because the first save left it set,
    // and so the file put back is deleted as well.
    for (int attempt = 0; attempt < 2; ++attempt) {
        QVERIFY(writeFile(path, "0\x01old\x01\x01\x01\r\n"));
        QVERIFY(!f.list.SaveListArray(path, 0, false));
        QVERIFY(!QFile::exists(path));
        QVERIFY(f.list.Izmenenie);
    }
    QVERIFY(!f.list.SaveListArray(folder.filePath("never written.datl"), 0, false));  // a missing file is fine
}

// A write that fails leaves the old file as it was and the list marked as changed, so the next
// save tries again instead of losing the changes.
void TestHyperList::failedWriteLeavesTheListMarked_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("folder missing") << "missing/list.datl" << false;
    // On Unix a read-only file in a writable folder can still be replaced by renaming another over
    // it. The case therefore also demands that a save respects the old file's own permissions.
    QTest::newRow("file read-only") << "list.datl" << true;
}

void TestHyperList::failedWriteLeavesTheListMarked() {
    QFETCH(QString, name);
    QFETCH(bool, readOnly);
    QTemporaryDir folder;
    const QString path = folder.filePath(name);
    if (readOnly) {
        QVERIFY(writeFile(path, "old"));
        // The permissions are taken away after the old content is written, because writeFile
        // itself needs write access.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser));
    }
    ListFixture f;
    f.addNumbered(3);
    f.list.Izmenenie = true;
    QVERIFY(!f.list.SaveListArray(path, 0, false));
    QVERIFY(f.list.Izmenenie);
    // The old bytes must be intact in the one case, and in the other no file may have appeared.
    QCOMPARE(readFile(path), readOnly ? QByteArray("old") : QByteArray("<missing>"));
}

// The first byte shows which encoding was chosen: '0' is the first field of the first record in
// Windows-1251, and EF opens the UTF-8 byte order mark.
void TestHyperList::roundTripKeepsRowsCurrentRowAndScroll_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("path");
    QTest::addColumn<char>("firstByte");
    QTest::newRow("Windows-1251 texts") << QStringLiteral("Ёлка «№1»") << QStringLiteral("/музыка/ёлка.mp3") << '0';
    // Letters Windows-1251 lacks would come back as '?' and lose the file: UTF-8 keeps them.
    QTest::newRow("letters of other scripts") << QStringLiteral("Ωμέγα") << QStringLiteral("/音乐/Ωμέγα ёж.flac") << '\xEF';
}

void TestHyperList::roundTripKeepsRowsCurrentRowAndScroll() {
    QFETCH(QString, title);
    QFETCH(QString, path);
    QFETCH(char, firstByte);
    QTemporaryDir folder;
    const QString file = folder.filePath("list.datl");
    ListFixture saved;
    saved.addNumbered(100);
    // The special texts go into row 7, away from the start of the file, so the encoding has to be
    // chosen from the whole list and not from its first record.
    saved.list.SetItemText(7, title);
    saved.list.SetSubItemText(7, 3, path);
    saved.fitRows(20);
    saved.list.ItemEnsureVisible(60);
    // The file stores the last visible row and not the top one. It is worked out before the save,
    // as top + 19 for the 20 rows that fit.
    const int lastVisible = saved.list.RowTopIndex() + 19;
    saved.list.Izmenenie = true;
    QVERIFY(saved.list.SaveListArray(file, 7, false));
    QCOMPARE(readFile(file).at(0), firstByte);

    ListFixture loaded;
    // The second list gets the same height, so that its 20 visible rows can be compared with the
    // saved position.
    loaded.fitRows(20);
    loaded.list.Izmenenie = true;
    QCOMPARE(loaded.list.LoadFileListArray(file), 7);
    QVERIFY(loaded.list.Izmenenie);  // loading leaves the flag alone
    QCOMPARE(loaded.titles(), saved.titles());
    QCOMPARE(loaded.list.SubItemText(7, 3), path);
    // The last record also holds the current row and the scroll position. Its path must come back
    // without them.
    QCOMPARE(loaded.list.SubItemText(99, 3), QStringLiteral("/music/99.mp3"));
    QCOMPARE(loaded.list.ItemIcon(7), 0);
    const int top = loaded.list.RowTopIndex();
    // The stored row has to be within the 20 visible ones; where exactly it lands is left open.
    QVERIFY2(top <= lastVisible && lastVisible <= top + 19, qPrintable(QString::number(top)));
}

// A result of -1 means that the returned row is not checked. title0 is compared as a prefix, so an
// empty one says nothing about the title.
void TestHyperList::badFilesLoadWhatTheyCan_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("title0");
    const QByteArray three = nul({soh({"0", "A", "a", "1:00", "/a"}), soh({"0", "B", "b", "2:00", "/b"}),
                                  soh({"0", "C", "c", "3:00", "/c", "2", "19\r\n"})});
    QByteArray garbage(256 * 1024, Qt::Uninitialized);
    // The fixed seed gives the same bytes on each run, so a failure can be repeated. The size is a
    // multiple of 4, so filling by 32-bit words leaves no byte unset.
    QRandomGenerator random(7);
    random.fillRange(reinterpret_cast<quint32*>(garbage.data()), garbage.size() / 4);
    QTest::newRow("missing file") << QByteArray("<no file>") << 0 << 0 << "";
    QTest::newRow("empty file") << QByteArray() << 0 << 0 << "";
    // Each NUL parts two records, so the number of rows is the count of NULs plus one, whatever
    // lies between them.
    QTest::newRow("binary garbage") << garbage << int(garbage.count('\0')) + 1 << -1 << "";
    QTest::newRow("no separators") << QByteArray("C:\\Music\\song.mp3\r\n") << 1 << 0 << "";
    // One NUL parts two empty records, and each becomes a row.
    QTest::newRow("NUL-only record") << QByteArray(1, '\0') << 2 << 0 << "";
    QTest::newRow("10 MB of one line") << QByteArray(10 << 20, 'x') << 1 << 0 << "";
    QTest::newRow("10 MB title") << "0\x01" + QByteArray(10 << 20, 'x') << 1 << 0 << "xxx";
    // The file names row 5 as current, but with a single row the load returns 0.
    QTest::newRow("single row keeps no current row") << soh({"0", "A", "a", "1:00", "/a", "5", "9\r\n"}) << 1 << 0 << "A";
    QTest::newRow("whole file") << three << 3 << 2 << "A";
    // The cut falls just before the second record's duration. Track A is whole and B keeps its
    // title and artist, which makes two rows; the current row stood at the end of the lost part,
    // so the result is 0.
    QTest::newRow("truncated in the middle of a record") << three.left(three.indexOf("2:00")) << 2 << 0 << "A";
}

void TestHyperList::badFilesLoadWhatTheyCan() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, rows);
    QFETCH(int, result);
    QFETCH(QString, title0);
    QTemporaryDir folder;
    const QString path = folder.filePath("list.datl");
    // The marker bytes stand for no file at all, so nothing is written and the load meets a
    // missing path. The four rows added below must be gone even then.
    if (bytes != "<no file>")
        QVERIFY(writeFile(path, bytes));
    ListFixture f;
    f.addNumbered(4);  // whatever was shown before goes
    QElapsedTimer clock;
    clock.start();
    const int loaded = f.list.LoadFileListArray(path);
    // A generous limit that passes on a slow machine but catches a parser whose time grows out of
    // proportion on the 10 MB lines.
    QVERIFY2(clock.elapsed() < 10000, "loading took more than 10 s");
    QCOMPARE(f.list.Count(), rows);
    if (result >= 0)
        QCOMPARE(loaded, result);
    if (rows > 0) {
        QCOMPARE(f.list.ItemText(0).left(title0.size()), title0);
        // The 255-character limit on reading holds for column 0 too, which matters for the 10 MB
        // title.
        QVERIFY(f.list.SubItemText(0, 0).size() <= 255);
    }
}

// The macro's main creates the QApplication that the widgets need. The class with Q_OBJECT is
// defined in this source file, so its moc output has to be included after it, or the program would
// not link.
QTEST_MAIN(TestHyperList)
#include "tst_hyperlist.moc"
