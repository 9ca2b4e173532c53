// Toolbar button 4 on a real main window in a temporary program folder: the folder dialog is
// answered at its boundary, then a real folder tree is scanned into the shown list while the
// interface is locked; the stop button or the window's close ends the scan; a cancelled dialog
// changes nothing.

#include "CmdBtn.h"
#include "FolderDialog.h"
#include "FolderScanController.h"
#include "Fixtures.h"
#include "ModalAnswer.h"
#include "PlaylistFiles.h"
#include "PlaybackController.h"
#include "PlaylistTabs.h"
#include "StartedWindow.h"
#include "TabItem.h"
#include "TabManager.h"
#include "TempProgramFolder.h"
#include "TiledPicture.h"
#include "frmMainCentr.h"
#include "ucHyperListNG.h"

#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {
// Answers the next folder dialog with `folder`, through the dialog's own acceptance.
std::unique_ptr<ModalAnswer<QFileDialog>> choose(const QString& folder, std::function<void(QFileDialog*)> seen = {}) {
    return std::make_unique<ModalAnswer<QFileDialog>>([=](QFileDialog* dialog) {
        if (seen)
            seen(dialog);
        dialog->setDirectory(folder);
        static_cast<QDialog*>(dialog)->accept();
    });
}

// Empty files at these paths under `root` (their folders made first).
void makeFiles(const QString& root, const QStringList& names) {
    for (const QString& name : names) {
        const QString path = root + '/' + name;
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}

QStringList pathsInList(ucHyperListNG& list) {
    QStringList paths;
    for (int row = 0; row < list.Count(); ++row)
        paths << list.SubItemText(row, 3);
    return paths;
}

// The interface as a scan leaves or finds it: tab band, list, panel, transport, scan controls.
struct Locks {
    bool tabBand, list, panel, play, previous, next, stopButton;
    static Locks Of(frmMainCentr& w) {
        FolderScanController& scan = *w.FolderScan();
        return {w.PicTabList->isEnabled(), w.ucHyperListNG1->isVisible(), w.PicBootBar->isVisible(),
                w.BotPlayStop->isEnabled(), w.CmdTopBootList[0]->isEnabled(), w.CmdTopBootList[1]->isEnabled(),
                scan.ScanDirStop->isVisible()};
    }
    bool operator==(const Locks&) const = default;
};
const Locks Unlocked{true, true, true, true, true, true, false};
const Locks LockedForScan{false, false, false, false, false, false, true};

// A left click on the stop button, delivered through the event loop as the window system would.
void postClick(CmdBtn* button) {
    auto* caption = button->findChild<QLabel*>(QStringLiteral("BTNCaption"));
    const QPointF at(3, 3);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(caption, new QMouseEvent(type, at, caption->mapToGlobal(at), Qt::LeftButton,
                                                             type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                                             Qt::NoModifier));
}

// A started main window in a program folder of its own, and a music folder of empty files that
// the next folder dialog is answered with.
struct ScanSetup {
    explicit ScanSetup(const QStringList& files) : window(StartMainWindow()) { makeFiles(music.path(), files); }
    FolderScanController& scan() { return *window->FolderScan(); }
    ucHyperListNG& list() { return *window->ucHyperListNG1; }
    // `handle` runs for every file the scanner meets, after the window's own handler.
    void onFile(std::function<void(const QString&)> handle) {
        QObject::connect(&scan().sc(), &ScanDrive::GetFile, &scan(), [handle](const QString& name) { handle(name); });
    }

    TempProgramFolder program;
    std::unique_ptr<frmMainCentr> window;
    QTemporaryDir music;
};
}  // namespace

class TestFolderScan : public QObject {
    Q_OBJECT
private slots:
    void scanReplacesTheListWithSupportedFiles();
    void fileRemovedDuringTheScanIsSkipped();
    void playbackStopsForTheScan();
    void interruptedScan_data();
    void interruptedScan();
    void cancelledDialogChangesNothing();
};

void TestFolderScan::scanReplacesTheListWithSupportedFiles() {
    ScanSetup setup({"a.mp3", "b.txt", "c.s3m", "日本.ogg", ".hidden.mp3", "Песни/d.WAV", "Песни/e.jpg"});
    QVERIFY(setup.window);
    frmMainCentr& window = *setup.window;
    setup.list().ItemAdd(0, QString(), QStringLiteral("old row"), 0, 0);
    setup.list().Izmenenie = false;
    window.BotPlayStop->SetCaption(QStringLiteral("Pause"));
    window.state.CurrentIndex = 3;  // of the playlist shown before
    QString title;
    const auto answer = choose(setup.music.path(), [&](QFileDialog* dialog) { title = dialog->windowTitle(); });
    QList<Locks> duringScan;
    QStringList shown;
    setup.onFile([&](const QString&) {
        duringScan << Locks::Of(window);
        shown << setup.scan().LabScanDir->text();
    });

    QVERIFY(window.SearchFolderForFiles());

    QVERIFY(answer->seen());
    QCOMPARE(title, FILE_Dialog_Scan::FolderDialogTitle);
    QCOMPARE(duringScan.size(), 6);  // every file is met; the list takes the supported ones
    for (const Locks& locks : duringScan)
        QVERIFY(locks == LockedForScan);
    QCOMPARE(shown, (QStringList{"a.mp3", "a.mp3", "c.s3m", "日本.ogg", "d.WAV", "d.WAV"}));
    QVERIFY(Locks::Of(window) == Unlocked);
    QCOMPARE(window.BotPlayStop->Caption(), QStringLiteral("Play"));
    QVERIFY(setup.list().Izmenenie);
    QCOMPARE(window.state.CurrentIndex, 0);
    const QDir music(setup.music.path());
    QCOMPARE(pathsInList(setup.list()), (QStringList{music.filePath("a.mp3"), music.filePath("c.s3m"),
                                                     music.filePath("日本.ogg"), music.filePath("Песни/d.WAV")}));
    QCOMPARE(setup.list().ItemIcon(0), 1);
}

// A file deleted after its folder was read (here while the file before it is handled) gets no row.
void TestFolderScan::fileRemovedDuringTheScanIsSkipped() {
    ScanSetup setup({"a.mp3", "b.mp3", "c.mp3"});
    QVERIFY(setup.window);
    const QDir music(setup.music.path());
    const auto answer = choose(music.path());
    setup.onFile([&](const QString& name) {
        if (name == QStringLiteral("a.mp3"))
            QFile::remove(music.filePath(QStringLiteral("b.mp3")));
    });

    QVERIFY(setup.window->SearchFolderForFiles());

    QCOMPARE(pathsInList(setup.list()), (QStringList{music.filePath("a.mp3"), music.filePath("c.mp3")}));
}

// A playing track is stopped and its channel freed before the list is cleared, and the progress
// step stays stopped, so it cannot start a row of the list being filled.
void TestFolderScan::playbackStopsForTheScan() {
    ScanSetup setup({"a.mp3"});
    QVERIFY(setup.window);
    frmMainCentr& window = *setup.window;
    QTemporaryDir songs;
    const QString song = songs.filePath(QStringLiteral("song.mod"));
    QVERIFY(Fixtures::WriteTrackerModule(song, Fixtures::TrackerFormat::Mod, Fixtures::ModuleSpec()));
    window.AddTrackRow(0, song);
    window.ucHyperListNG1_eHItemDblClick(0);
    QCOMPARE(window.ChannelState(), 1);
    QVERIFY(window.Playback().ProgressRunning());
    const auto answer = choose(setup.music.path());
    QList<bool> playingDuringScan;
    setup.onFile([&](const QString&) {
        playingDuringScan << (window.state.StreamHandle != 0 || window.Playback().ProgressRunning());
    });

    QVERIFY(window.SearchFolderForFiles());

    QCOMPARE(playingDuringScan, QList<bool>{false});
    QCOMPARE(window.state.StreamHandle, 0u);
    QVERIFY(!window.Playback().ProgressRunning());
    QCOMPARE(window.BotPlayStop->Caption(), QStringLiteral("Play"));
}

void TestFolderScan::interruptedScan_data() {
    QTest::addColumn<bool>("closeWindow");
    QTest::newRow("stop button") << false;
    QTest::newRow("window closed") << true;
}

// A click on the stop button, or the window's close (whose shut-down stops the scan), arriving
// while the first file is handled: that file is the last one listed, and the scan unwinds as
// after a whole scan.
void TestFolderScan::interruptedScan() {
    QFETCH(bool, closeWindow);
    ScanSetup setup({"a.mp3", "b.mp3", "sub/c.mp3"});
    QVERIFY(setup.window);
    frmMainCentr& window = *setup.window;
    const auto answer = choose(setup.music.path());
    int filesMet = 0;
    setup.onFile([&](const QString&) {
        if (++filesMet > 1)
            return;
        if (closeWindow)
            QMetaObject::invokeMethod(&window, &QWidget::close, Qt::QueuedConnection);
        else
            postClick(setup.scan().ScanDirStop);
    });
    QSignalSpy ended(&window, &frmMainCentr::Ended);

    QVERIFY(window.SearchFolderForFiles());

    QCOMPARE(filesMet, 1);
    QVERIFY(setup.scan().sc().StopRequested());
    QCOMPARE(pathsInList(setup.list()), QStringList{setup.music.filePath("a.mp3")});
    QCOMPARE(setup.list().ItemIcon(0), 1);
    QCOMPARE(ended.size(), closeWindow ? 1 : 0);
    if (!closeWindow)
        QVERIFY(Locks::Of(window) == Unlocked);
}

// Cancelling leaves the list, its changed flag and the interface as they were; a strip without
// tabs has got its default tab all the same.
void TestFolderScan::cancelledDialogChangesNothing() {
    ScanSetup setup({});
    QVERIFY(setup.window);
    TabManager& strip = setup.window->Tabs()->Strip();
    strip.RemoveAll(false);
    QCOMPARE(strip.Items().Count(), 0);
    setup.list().ItemAdd(0, QString(), QStringLiteral("kept"), 0, 0);
    setup.list().Izmenenie = false;
    setup.scan().LabScanDir->setText(QStringLiteral("from the last scan"));
    ModalAnswer<QFileDialog> answer([](QFileDialog* dialog) { dialog->reject(); });

    QVERIFY(!setup.window->SearchFolderForFiles());

    QVERIFY(answer.seen());
    QCOMPARE(setup.list().Count(), 1);
    QCOMPARE(setup.list().ItemText(0), QStringLiteral("kept"));
    QVERIFY(!setup.list().Izmenenie);
    QVERIFY(Locks::Of(*setup.window) == Unlocked);
    QCOMPARE(setup.scan().LabScanDir->text(), QString());
    QCOMPARE(strip.Items().Count(), 1);
    TabItem* tab = strip.Items().item(1);
    QCOMPARE(tab->Caption(), QString::fromLatin1(PlaylistFiles::DefaultCaption));
    QCOMPARE(tab->tag.toInt(), 1);
    QVERIFY(tab->Selected());
}

QTEST_MAIN(TestFolderScan)
#include "tst_folder_scan.moc"
