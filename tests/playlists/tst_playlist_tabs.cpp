// The playlist tabs on the main window, in a temporary program folder on the offscreen platform:
// the tab set read at start and written at shut-down, switching by clicks on the strip, closing
// tabs with their files, and captions that must never lead outside the play-list folder.

#include "EntryRoutine.h"
#include "INI.h"
#include "MainWindowLifecycle.h"
#include "MainWindowState.h"
#include "ModalAnswer.h"
#include "PlaylistFile.h"
#include "PlaylistTabs.h"
#include "TabItem.h"
#include "TabManager.h"
#include "TabStripSurface.h"
#include "TempProgramFolder.h"
#include "TiledPicture.h"
#include "StartedWindow.h"
#include "frmMainCentr.h"
#include "ucHyperListNG.h"

#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {
const QString Section = QStringLiteral("NameTabSection");

QString playlistPath(const QString& caption) { return ProgramFolder::PlayListFolder() + "/" + caption + ".datl"; }

// A playlist file of `rows` rows titled "<caption> <n>" with paths "/music/<caption>/<n>.mp3".
void writePlaylist(const QString& path, const QString& caption, int rows, int current = 0) {
    std::vector<clsListItem> items(rows);
    for (int n = 0; n < rows; ++n) {
        items[n].SetText(QStringLiteral("%1 %2").arg(caption).arg(n));
        items[n].SubItems(std::vector<QString>{QString(), QString(), QStringLiteral("/music/%1/%2.mp3").arg(caption).arg(n)});
    }
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(PlaylistFile::Compose(items, current, 0));
}

int rowsInFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? int(PlaylistFile::Parse(file.readAll()).rows.size()) : -1;
}

QString setting(const QString& key) {
    return INI::ReadSetting(ProgramFolder::SettingsPath(), Section, key, QStringLiteral("<absent>"));
}

// The settings file holding this "NameTabSection".
void writeTabSection(const QStringList& lines) {
    QVERIFY(TempProgramFolder::WriteSettings(("[NameTabSection]\r\n" + lines.join("\r\n") + "\r\n").toUtf8()));
}

QStringList captions(TabManager& strip) {
    QStringList out;
    for (TabItem* tab : strip.Items().NewEnum())
        out << tab->Caption();
    return out;
}

QStringList tags(TabManager& strip) {
    QStringList out;
    for (TabItem* tab : strip.Items().NewEnum())
        out << tab->tag.toString();
    return out;
}

// A point of the surface over `item` (a tab or the close button), found by hit testing.
QPoint pointOver(TabManager& strip, const TabItem* item) {
    for (int x = 0; x < 4000; ++x)
        if (strip.Hittest(x, 10) == item)
            return QPoint(x + 2, 10);
    return QPoint(-1, -1);
}

TabItem* closeButton(TabManager& strip) {
    for (int x = 4000; x >= 0; --x)
        if (TabItem* item = strip.Hittest(x, 10); item && item->Index() == 0)
            return item;
    return nullptr;
}

void click(QWidget* surface, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mousePress(surface, button, Qt::NoModifier, at);
    QTest::mouseRelease(surface, button, Qt::NoModifier, at);
}

// Clicks the tab at `position`, then the close button, which closes the selected tab.
void closeTab(frmMainCentr& window, int position) {
    TabManager& strip = window.Tabs()->Strip();
    click(&window.Tabs()->Surface(), pointOver(strip, strip.Items().item(position)));
    TabItem* button = closeButton(strip);
    QVERIFY(button);
    click(&window.Tabs()->Surface(), pointOver(strip, button));
}
}  // namespace

class TestPlaylistTabs : public QObject {
    Q_OBJECT
private slots:
    void startUpTabSet_data();
    void startUpTabSet();
    void clickingTabsSwitchesPlaylists();
    void closingTabs_data();
    void closingTabs();
    void closingTheTabThatSuppliedTheTrackRestartsPlayback_data();
    void closingTheTabThatSuppliedTheTrackRestartsPlayback();
    void shutDownWritesTheTabSet();
    void closeDuringTheFirstSwitchKeepsThePlaylists();
    void closingTheHelpWindowKeepsTheSelectedTab();
    void captionsNeverLeaveThePlaylistFolder();
    void switchingBetweenLargePlaylists();
};

void TestPlaylistTabs::startUpTabSet_data() {
    QTest::addColumn<QStringList>("section");  // empty: no settings file at all
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("selected");

    const QStringList abc{"Count=3", "Name1=A", "Name2=B", "Name3=C"};
    QTest::newRow("first start") << QStringList() << QStringList{"Defolt List"} << 1;
    QTest::newRow("three tabs") << abc << QStringList{"A", "B", "C"} << 1;
    QTest::newRow("missing name") << QStringList{"Count=3", "Name1=A", "Name3=C"}
                                  << QStringList{"A", "Defolt List", "C"} << 1;
    QTest::newRow("SectTab 7 of 3") << abc + QStringList{"SectTab=7"} << QStringList{"A", "B", "C"} << 3;
    QTest::newRow("SectTab 0") << abc + QStringList{"SectTab=0"} << QStringList{"A", "B", "C"} << 1;
    QTest::newRow("SectTab leading digits") << abc + QStringList{"SectTab=2x"} << QStringList{"A", "B", "C"} << 2;
    QTest::newRow("Count not a number") << QStringList{"Count=lots", "Name1=A"} << QStringList{"Defolt List"} << 1;
    QTest::newRow("duplicate captions") << QStringList{"Count=3", "Name1=A", "Name2=A", "Name3=A"}
                                        << QStringList{"A", "A 2", "A 3"} << 1;
    QStringList many{"A"};
    for (int n = 1; n < PlaylistTabs::MaxTabs; ++n)
        many << (n == 1 ? QStringLiteral("Defolt List") : QStringLiteral("Defolt List %1").arg(n));
    QTest::newRow("huge Count") << QStringList{"Count=99999999", "Name1=A"} << many << 1;
    QTest::newRow("unsafe captions") << QStringList{"Count=4", "Name1=../../x", "Name2=a\\b", "Name3=..", "Name4="}
                                     << QStringList{".._.._x", "a_b", "Defolt List", "Defolt List 2"} << 1;
}

// The strip shows what the settings hold (made safe and distinct), the stored tab is selected
// and its playlist shown, and the close writes the same consistent set back.
void TestPlaylistTabs::startUpTabSet() {
    QFETCH(QStringList, section);
    QFETCH(QStringList, expected);
    QFETCH(int, selected);
    TempProgramFolder folder;
    if (!section.isEmpty())
        writeTabSection(section);
    writePlaylist(playlistPath(expected[selected - 1]), expected[selected - 1], 2, 1);

    auto window = StartMainWindow();
    QVERIFY(window);
    TabManager& strip = window->Tabs()->Strip();
    QCOMPARE(captions(strip), expected);
    QStringList positions;
    for (int n = 1; n <= expected.size(); ++n)
        positions << QString::number(n);
    QCOMPARE(tags(strip), positions);
    QCOMPARE(window->Tabs()->SelActivTab(), selected);
    QCOMPARE(window->state.CurrentListName, expected[selected - 1]);
    QCOMPARE(window->ucHyperListNG1->Count(), 2);
    QCOMPARE(window->state.CurrentIndex, 1);
    QCOMPARE(window->state.CurrentTrackPath, QStringLiteral("/music/%1/1.mp3").arg(expected[selected - 1]));

    window->close();
    QCOMPARE(setting("Count"), QString::number(expected.size()));
    QCOMPARE(setting("SectTab"), QString::number(selected));
    for (int n = 1; n <= expected.size(); ++n)
        QCOMPARE(setting(QStringLiteral("Name%1").arg(n)), expected[n - 1]);
}

void TestPlaylistTabs::clickingTabsSwitchesPlaylists() {
    TempProgramFolder folder;
    writeTabSection({"Count=3", "Name1=A", "Name2=B", "Name3=C"});
    writePlaylist(playlistPath("A"), "A", 2);
    writePlaylist(playlistPath("B"), "B", 3, 2);
    auto window = StartMainWindow();
    QVERIFY(window);
    TabManager& strip = window->Tabs()->Strip();
    QWidget* surface = &window->Tabs()->Surface();
    ucHyperListNG& list = *window->ucHyperListNG1;
    QCOMPARE(window->state.CurrentListName, QStringLiteral("A"));

    click(surface, pointOver(strip, strip.Items().item(2)));
    QCOMPARE(window->state.CurrentListName, QStringLiteral("B"));
    QCOMPARE(window->Tabs()->SelActivTab(), 2);
    QCOMPARE(window->Tabs()->mActivTabTag(), QStringLiteral("2"));
    QCOMPARE(list.Count(), 3);
    QCOMPARE(window->state.CurrentIndex, 2);
    QCOMPARE(window->state.CurrentTrackPath, QStringLiteral("/music/B/2.mp3"));
    QCOMPARE(list.ItemIcon(2), 1);

    // A changed list goes to its own file when it is left.
    list.ItemAdd(3, QString(), QStringLiteral("added"), 0, 0);
    list.Izmenenie = true;
    click(surface, pointOver(strip, strip.Items().item(3)));
    QCOMPARE(rowsInFile(playlistPath("B")), 4);
    QCOMPARE(window->state.CurrentListName, QStringLiteral("C"));
    QCOMPARE(list.Count(), 0);

    // Another button over a tab opens the tab menu instead of switching.
    click(surface, pointOver(strip, strip.Items().item(1)), Qt::RightButton);
    QCOMPARE(window->state.CurrentListName, QStringLiteral("C"));

    // Clicking the tab already shown saves nothing and reloads nothing.
    click(surface, pointOver(strip, strip.Items().item(2)));
    QVERIFY(QFile::remove(playlistPath("B")));
    list.Izmenenie = true;
    click(surface, pointOver(strip, strip.Items().item(2)));
    QCOMPARE(list.Count(), 4);
    QVERIFY(!QFile::exists(playlistPath("B")));
}

void TestPlaylistTabs::closingTabs_data() {
    QTest::addColumn<int>("closed");
    QTest::addColumn<QStringList>("remaining");
    QTest::addColumn<QString>("shown");  // also the selected tab's caption; empty when none
    QTest::addColumn<int>("shownRows");

    QTest::newRow("first") << 1 << QStringList{"B", "C"} << "B" << 2;
    QTest::newRow("middle") << 2 << QStringList{"A", "C"} << "A" << 1;
    QTest::newRow("last") << 3 << QStringList{"A", "B"} << "B" << 2;
}

// The neighbour is selected and shown, and the closed tab's file is gone.
void TestPlaylistTabs::closingTabs() {
    QFETCH(int, closed);
    QFETCH(QStringList, remaining);
    QFETCH(QString, shown);
    QFETCH(int, shownRows);
    TempProgramFolder folder;
    writeTabSection({"Count=3", "Name1=A", "Name2=B", "Name3=C"});
    writePlaylist(playlistPath("A"), "A", 1);
    writePlaylist(playlistPath("B"), "B", 2);
    writePlaylist(playlistPath("C"), "C", 3);
    auto window = StartMainWindow();
    QVERIFY(window);
    const QString closedCaption = window->Tabs()->Strip().Items().item(closed)->Caption();

    closeTab(*window, closed);
    QCOMPARE(captions(window->Tabs()->Strip()), remaining);
    QVERIFY(window->Tabs()->Strip().SelectedItem());
    QCOMPARE(window->Tabs()->Strip().SelectedItem()->Caption(), shown);
    QCOMPARE(window->state.CurrentListName, shown);
    QCOMPARE(window->ucHyperListNG1->Count(), shownRows);
    QVERIFY(!QFile::exists(playlistPath(closedCaption)));
    for (const QString& caption : remaining)
        QVERIFY(QFile::exists(playlistPath(caption)));
}

void TestPlaylistTabs::closingTheTabThatSuppliedTheTrackRestartsPlayback_data() {
    QTest::addColumn<QStringList>("closeOrder");  // captions closed in turn
    QTest::addColumn<int>("newTabAfter");         // closes before a tab "New" is added; -1 never
    QTest::addColumn<QString>("playingTag");
    QTest::addColumn<int>("restarts");
    QTest::addColumn<QString>("shown");

    QTest::newRow("closed tab supplied the track") << QStringList{"B"} << -1 << "2" << 1 << "A";
    QTest::newRow("another tab supplied it") << QStringList{"B"} << -1 << "3" << 0 << "A";
    // Tags are never renumbered: after A and C are gone a new tab is tagged 2, like B, so closing
    // B restarts playback although the new tab supplied the track.
    QTest::newRow("shared tag after closing tabs") << QStringList{"A", "C", "B"} << 2 << "2" << 1 << "New";
    QTest::newRow("last tab") << QStringList{"A", "B", "C"} << -1 << "3" << 1 << "";
}

// The controller on a bare band and list, with the host's playback restart recorded.
void TestPlaylistTabs::closingTheTabThatSuppliedTheTrackRestartsPlayback() {
    QFETCH(QStringList, closeOrder);
    QFETCH(int, newTabAfter);
    QFETCH(QString, playingTag);
    QFETCH(int, restarts);
    QFETCH(QString, shown);
    TempProgramFolder folder;
    QDir().mkpath(ProgramFolder::PlayListFolder());
    writeTabSection({"Count=3", "Name1=A", "Name2=B", "Name3=C"});
    for (const QString& caption : QStringList{"A", "B", "C", "New"})
        writePlaylist(playlistPath(caption), caption, 3, 1);
    QWidget band;
    band.resize(600, 48);
    ucHyperListNG list(&band);
    for (const QString& column : QStringList{"Title", "Artist", "Time", "Path"})
        list.ColumnAdd(list.ColumnCount(), column, 50, 0);
    MainWindowState state;
    int restarted = 0;
    QString pathAtRestart;
    PlaylistTabs tabs(&band, list, state, {[] { return true; }, {}, [&] {
                          ++restarted;
                          pathAtRestart = state.CurrentTrackPath;
                      }});
    tabs.FillFromSettings();
    tabs.Place();
    tabs.Resize(590);
    tabs.Activate();
    state.PlayingTabTag = playingTag;

    TabManager& strip = tabs.Strip();
    for (int n = 0; n < closeOrder.size(); ++n) {
        const QString& caption = closeOrder[n];
        // As the toolbar's new tab: tagged with the number of tabs after the insertion.
        if (n == newTabAfter) {
            TabItem* added = strip.InsertItem(QStringLiteral("New"));
            added->tag = strip.Items().Count();
        }
        TabItem* tab = nullptr;
        for (TabItem* item : strip.Items().NewEnum())
            if (item->Caption() == caption)
                tab = item;
        QVERIFY(tab);
        click(&tabs.Surface(), pointOver(strip, tab));
        QVERIFY(closeButton(strip));
        click(&tabs.Surface(), pointOver(strip, closeButton(strip)));
    }
    QCOMPARE(restarted, restarts);
    QCOMPARE(state.CurrentListName, shown);
    if (restarts)
        QCOMPARE(pathAtRestart, shown.isEmpty() ? QString() : QStringLiteral("/music/%1/1.mp3").arg(shown));
    if (shown.isEmpty()) {
        QCOMPARE(strip.Items().Count(), 0);
        QCOMPARE(list.Count(), 0);
        QCOMPARE(tabs.SelActivTab(), 0);
        QCOMPARE(tabs.mActivTabTag(), QString());
    }
}

// Tabs A, B of three stored, B selected and changed: the section is rewritten whole.
void TestPlaylistTabs::shutDownWritesTheTabSet() {
    TempProgramFolder folder;
    writeTabSection({"Count=3", "Name1=A", "Name2=B", "Name3=C", "SectTab=3"});
    writePlaylist(playlistPath("B"), "B", 2);
    auto window = StartMainWindow();
    QVERIFY(window);
    closeTab(*window, 3);
    QCOMPARE(window->state.CurrentListName, QStringLiteral("B"));
    window->ucHyperListNG1->ItemAdd(2, QString(), QStringLiteral("added"), 0, 0);
    window->ucHyperListNG1->Izmenenie = true;

    window->close();
    QCOMPARE(setting("Count"), QStringLiteral("2"));
    QCOMPARE(setting("SectTab"), QStringLiteral("2"));
    QCOMPARE(setting("Name1"), QStringLiteral("A"));
    QCOMPARE(setting("Name2"), QStringLiteral("B"));
    QCOMPARE(setting("Name3"), QStringLiteral("<absent>"));
    QCOMPARE(rowsInFile(playlistPath("B")), 3);
    QVERIFY(!QFile::exists(playlistPath("A")));
}

// A close that arrives while the start selects the saved tab (a signal, a logout) frees the tab
// strip inside the switch's event round: the switch must stop there, and the playlists stay.
void TestPlaylistTabs::closeDuringTheFirstSwitchKeepsThePlaylists() {
    TempProgramFolder folder;
    writeTabSection({"Count=2", "Name1=A", "Name2=B", "SectTab=2"});
    writePlaylist(playlistPath("A"), "A", 2);
    writePlaylist(playlistPath("B"), "B", 3);
    auto window = CreateShownMainWindow();
    QVERIFY(window);
    QMetaObject::invokeMethod(window.get(), &QWidget::close, Qt::QueuedConnection);

    window->SelActivTab();
    QVERIFY2(!window->Tabs(), "the close did not come inside the switch");
    QCOMPARE(setting("Count"), QStringLiteral("2"));
    QCOMPARE(setting("SectTab"), QStringLiteral("2"));
    QCOMPARE(rowsInFile(playlistPath("A")), 2);
    QCOMPARE(rowsInFile(playlistPath("B")), 3);
}

void TestPlaylistTabs::closingTheHelpWindowKeepsTheSelectedTab() {
    TempProgramFolder folder;
    writeTabSection({"Count=3", "Name1=A", "Name2=B", "Name3=C", "SectTab=1"});
    auto window = StartMainWindow();
    QVERIFY(window);
    TabManager& strip = window->Tabs()->Strip();
    click(&window->Tabs()->Surface(), pointOver(strip, strip.Items().item(3)));
    QCOMPARE(setting("SectTab"), QStringLiteral("1"));
    ModalAnswer<QDialog> close([](QDialog* help) { help->reject(); });
    window->ShowHelp();
    QVERIFY(close.seen());
    QCOMPARE(setting("SectTab"), QStringLiteral("3"));
}

// A hand-edited caption pointing outside is neither read nor deleted there.
void TestPlaylistTabs::captionsNeverLeaveThePlaylistFolder() {
    TempProgramFolder folder;
    writeTabSection({"Count=2", "Name1=../../x", "Name2=B"});
    const QString outside = ProgramFolder::PlayListFolder() + "/../../x.datl";
    writePlaylist(outside, "x", 4);
    auto window = StartMainWindow();
    QVERIFY(window);
    QCOMPARE(window->ucHyperListNG1->Count(), 0);
    closeTab(*window, 1);
    QVERIFY(QFile::exists(outside));
    window->close();
    QCOMPARE(setting("Count"), QStringLiteral("1"));
    QCOMPARE(setting("Name1"), QStringLiteral("B"));
}

// Switching back and forth between two changed playlists of 10,000 rows: save, load, show.
void TestPlaylistTabs::switchingBetweenLargePlaylists() {
    TempProgramFolder folder;
    writeTabSection({"Count=2", "Name1=A", "Name2=B"});
    writePlaylist(playlistPath("A"), "A", 10000);
    writePlaylist(playlistPath("B"), "B", 10000);
    auto window = StartMainWindow();
    QVERIFY(window);
    PlaylistTabs& tabs = *window->Tabs();
    std::vector<qint64> times;
    for (int n = 0; n < 10; ++n) {
        window->ucHyperListNG1->Izmenenie = true;
        const QString target = n % 2 ? QStringLiteral("A") : QStringLiteral("B");
        QElapsedTimer timer;
        timer.start();
        tabs.SwitchPlaylist(target);
        times.push_back(timer.nsecsElapsed());
        QCOMPARE(window->ucHyperListNG1->Count(), 10000);
    }
    std::sort(times.begin(), times.end());
    qInfo("switch between two 10,000-row playlists: median %.1f ms", times[times.size() / 2] / 1e6);
}

QTEST_MAIN(TestPlaylistTabs)
#include "tst_playlist_tabs.moc"
