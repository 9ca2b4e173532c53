// The folder scanner on real folder trees in a temporary folder: the order of its events, what it
// leaves out, links that lead back up the tree, stopping, folders it cannot list, and the volumes
// the all-volumes scan walks.

#include "MountedVolumes.h"
#include "ScanDrive.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace {
// Creates each entry under `root`: a name ending in "/" is a folder, any other an empty file
// (its folders made first).
void makeTree(const QString& root, const QStringList& entries) {
    for (const QString& entry : entries) {
        const QString path = root + '/' + entry;
        if (entry.endsWith('/')) {
            QVERIFY(QDir().mkpath(path));
            continue;
        }
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}

void makeLink(const QString& target, const QString& link) { QVERIFY(QFile::link(target, link)); }

// Records a scanner's events as "file:<name>@<folder>", "folder:<folder>" and "drive:<root>",
// folders relative to `root` ("." for the root itself). `onEvent` runs after each one.
class EventLog {
public:
    EventLog(ScanDrive& scanner, const QString& root) : root_(root) {
        QObject::connect(&scanner, &ScanDrive::GetFile, [this](const QString& name, const QString& folder) {
            add("file:" + name + "@" + relative(folder));
        });
        QObject::connect(&scanner, &ScanDrive::GetFolder, [this](const QString& folder) { add("folder:" + relative(folder)); });
        QObject::connect(&scanner, &ScanDrive::GetDrive, [this](const QString& drive) { add("drive:" + drive); });
    }
    QStringList events;
    std::function<void()> onEvent;

private:
    QString relative(const QString& folder) const { return QDir(root_).relativeFilePath(folder); }
    void add(const QString& event) {
        events << event;
        if (onEvent)
            onEvent();
    }
    QString root_;
};

// A scanner set to walk `root`, its events logged.
struct Scan {
    explicit Scan(const QString& root) : log(scanner, root) {
        scanner.Init();
        scanner.SetScanPath(root);
    }
    ScanDrive scanner;
    EventLog log;
};

// The tree of the order cases: names whose case-sensitive order differs from the
// case-insensitive one ("C" before "a", "Z" before "m"), a Cyrillic name, and a nested folder.
const QStringList OrderTree = {"b.mp3", "a.mp3", "C.txt", "Песня.mp3", "Z/c.ogg", "m/d.wav", "m/deep/e.mp3", "m/empty/"};
}  // namespace

class TestScanDrive : public QObject {
    Q_OBJECT
private slots:
    void eventOrder_data();
    void eventOrder();
    void hiddenAndSpecialEntriesAreLeftOut();
    void linksBackUpTheTreeAreNotFollowedAgain();
    void stopEndsTheScan_data();
    void stopEndsTheScan();
    void foldersThatCannotBeListedAreSkipped_data();
    void foldersThatCannotBeListedAreSkipped();
    void scanStartedFromAHandlerIsRefused();
    void scanPath_data();
    void scanPath();
    void scanPathIgnoredBeforeInit();
    void allVolumesScanReportsEachVolume();
    void allVolumesScanLeavesKernelTreesOut();
    void scannableVolumes_data();
    void scannableVolumes();
};

void TestScanDrive::eventOrder_data() {
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<int>("needScan");
    QTest::addColumn<QStringList>("expected");

    const QStringList files = {"file:a.mp3@.", "file:b.mp3@.", "file:C.txt@.", "file:Песня.mp3@."};
    const QStringList everything = files + QStringList{"folder:m", "file:d.wav@m", "folder:m/deep", "file:e.mp3@m/deep",
                                                       "folder:m/empty", "folder:Z", "file:c.ogg@Z"};
    const QStringList filesOnly = files + QStringList{"file:d.wav@m", "file:e.mp3@m/deep", "file:c.ogg@Z"};
    const QStringList foldersOnly = {"folder:m", "folder:m/deep", "folder:m/empty", "folder:Z"};
    QTest::newRow("7: folders and files") << OrderTree << 7 << everything;
    QTest::newRow("6: folders and files") << OrderTree << 6 << everything;
    QTest::newRow("5: files only") << OrderTree << 5 << filesOnly;
    QTest::newRow("3: folders only") << OrderTree << 3 << foldersOnly;
    QTest::newRow("4: nothing") << OrderTree << 4 << QStringList();
    QTest::newRow("empty folder") << QStringList() << 7 << QStringList();
}

// Depth first, a folder's files in case-insensitive order before its subfolders, each subfolder
// walked completely before the next.
void TestScanDrive::eventOrder() {
    QFETCH(QStringList, tree);
    QFETCH(int, needScan);
    QFETCH(QStringList, expected);
    QTemporaryDir root;
    makeTree(root.path(), tree);
    Scan scan(root.path());

    scan.scanner.DoScan(needScan);

    QCOMPARE(scan.log.events, expected);
    QCOMPARE(scan.scanner.ScanMode(), needScan);
    QVERIFY(!scan.scanner.Scanning());
}

// Hidden files and folders, pipes and broken links are not reported; a link to a file is.
void TestScanDrive::hiddenAndSpecialEntriesAreLeftOut() {
    QTemporaryDir root;
    makeTree(root.path(), {"visible.mp3", ".hidden.mp3", ".hiddendir/inside.mp3"});
    QCOMPARE(::mkfifo(QFile::encodeName(root.path() + "/pipe.mp3").constData(), 0600), 0);
    makeLink(root.path() + "/nowhere.mp3", root.path() + "/broken.mp3");
    makeLink(root.path() + "/visible.mp3", root.path() + "/linked.mp3");
    Scan scan(root.path());

    scan.scanner.DoScan(7);

    QCOMPARE(scan.log.events, (QStringList{"file:linked.mp3@.", "file:visible.mp3@."}));
}

// Links to the folder itself, to a folder above and to a folder already walked would make the
// walk endless or repeat it: each folder is entered once. A link leaving the tree is followed.
void TestScanDrive::linksBackUpTheTreeAreNotFollowedAgain() {
    QTemporaryDir root, outside;
    makeTree(root.path(), {"a/x.mp3"});
    makeTree(outside.path(), {"y.mp3"});
    makeLink(root.path(), root.path() + "/a/up");
    makeLink(root.path() + "/a", root.path() + "/a/self");
    makeLink(outside.path(), root.path() + "/b");
    makeLink(root.path() + "/a", root.path() + "/c");
    Scan scan(root.path());

    scan.scanner.DoScan(7);

    QCOMPARE(scan.log.events, (QStringList{"folder:a", "file:x.mp3@a", "folder:b", "file:y.mp3@b"}));
}

void TestScanDrive::stopEndsTheScan_data() {
    QTest::addColumn<bool>("throughEventLoop");
    QTest::newRow("inside the first GetFile") << false;
    QTest::newRow("posted, as a click arrives") << true;
}

// A stop asked in the first file's handler, or arriving through the event loop the scan runs
// while it walks, ends the scan with no further event; the next scan starts afresh.
void TestScanDrive::stopEndsTheScan() {
    QFETCH(bool, throughEventLoop);
    QTemporaryDir root;
    makeTree(root.path(), OrderTree);
    Scan scan(root.path());
    scan.log.onEvent = [&] {
        if (scan.log.events.size() != 1)
            return;
        if (throughEventLoop)
            QMetaObject::invokeMethod(&scan.scanner, [&] { scan.scanner.StopScan(); }, Qt::QueuedConnection);
        else
            scan.scanner.StopScan();
    };

    scan.scanner.DoScan(7);
    QCOMPARE(scan.log.events, QStringList{"file:a.mp3@."});
    QVERIFY(scan.scanner.StopRequested());

    scan.log.onEvent = nullptr;
    scan.scanner.DoScan(7);
    QCOMPARE(scan.log.events.size(), 1 + 11);
    QVERIFY(!scan.scanner.StopRequested());
}

void TestScanDrive::foldersThatCannotBeListedAreSkipped_data() {
    QTest::addColumn<bool>("removedDuringScan");
    QTest::newRow("no permission") << false;
    QTest::newRow("removed after its parent was listed") << true;
}

// A folder that cannot be listed is reported (it was met) but nothing in it or below it; the
// walk goes on with its next sibling.
void TestScanDrive::foldersThatCannotBeListedAreSkipped() {
    QFETCH(bool, removedDuringScan);
    QTemporaryDir root;
    makeTree(root.path(), {"a/x.mp3", "b/y.mp3", "b/below/z.mp3", "c/w.mp3"});
    const QString blocked = root.path() + "/b";
    Scan scan(root.path());
    if (removedDuringScan) {
        scan.log.onEvent = [&] {
            if (scan.log.events.last() == "file:x.mp3@a")
                QDir(blocked).removeRecursively();
        };
    } else {
        if (::geteuid() == 0)
            QSKIP("permissions do not bind the superuser");
        QVERIFY(QFile::setPermissions(blocked, QFileDevice::Permissions()));
    }

    scan.scanner.DoScan(7);
    QFile::setPermissions(blocked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QCOMPARE(scan.log.events, (QStringList{"folder:a", "file:x.mp3@a", "folder:b", "folder:c", "file:w.mp3@c"}));
}

// A handler may run the event loop, and with it the command that started the scan: a second
// scan inside the first one does not start.
void TestScanDrive::scanStartedFromAHandlerIsRefused() {
    QTemporaryDir root;
    makeTree(root.path(), {"a.mp3", "b.mp3"});
    Scan scan(root.path());
    scan.log.onEvent = [&] { scan.scanner.DoScan(7); };

    scan.scanner.DoScan(7);

    QCOMPARE(scan.log.events, (QStringList{"file:a.mp3@.", "file:b.mp3@."}));
}

void TestScanDrive::scanPath_data() {
    QTest::addColumn<QString>("given");  // "<root>" stands for a real temporary folder
    QTest::addColumn<QString>("expected");

    QTest::newRow("folder") << "<root>/music" << "<root>/music";
    QTest::newRow("trailing separator") << "<root>/music/" << "<root>/music";
    QTest::newRow("dot-dot inside") << "<root>/music/../music" << "<root>/music";
    QTest::newRow("filesystem root") << "/" << "/";
    QTest::newRow("empty: all volumes") << "" << "";
    QTest::newRow("relative path") << "music" << "";
    QTest::newRow("missing folder") << "<root>/missing" << "";
    QTest::newRow("a file") << "<root>/music/a.mp3" << "";
}

// A path that is not an absolute path to a folder leaves the scan path empty.
void TestScanDrive::scanPath() {
    QFETCH(QString, given);
    QFETCH(QString, expected);
    QTemporaryDir root;
    makeTree(root.path(), {"music/a.mp3"});
    ScanDrive scanner;
    scanner.Init();
    scanner.SetScanPath(root.path() + "/music");

    scanner.SetScanPath(given.replace("<root>", root.path()));

    QCOMPARE(scanner.ScanPath(), expected.replace("<root>", root.path()));
}

void TestScanDrive::scanPathIgnoredBeforeInit() {
    QTemporaryDir root;
    ScanDrive scanner;
    scanner.SetScanPath(root.path());
    QCOMPARE(scanner.ScanPath(), QString());
    scanner.Init();
    scanner.SetScanPath(root.path());
    QCOMPARE(scanner.ScanPath(), root.path());
}

// Without a scan path every scannable volume is walked, each announced first. Stopping in the
// first announcement keeps the test from walking the machine.
void TestScanDrive::allVolumesScanReportsEachVolume() {
    const QStringList roots = MountedVolumes::ScannableRoots();
    QVERIFY(!roots.isEmpty());
    ScanDrive scanner;
    scanner.Init();
    EventLog log(scanner, "/");
    log.onEvent = [&] { scanner.StopScan(); };

    scanner.DoScan(7);

    QCOMPARE(log.events, QStringList{"drive:" + roots.first()});
    for (const QString& volume : roots)
        QVERIFY2(!volume.startsWith("/proc") && !volume.startsWith("/sys") && !volume.startsWith("/dev"), qPrintable(volume));
}

// The kernel's trees sit below "/" as well; walking "/" must not enter them. The walk meets the
// top-level folders in order of name, so stopping at "/etc" has shown whether "/dev" was entered.
void TestScanDrive::allVolumesScanLeavesKernelTreesOut() {
    if (MountedVolumes::ScannableRoots().value(0) != "/" || !QFileInfo("/dev").isDir() || !QFileInfo("/etc").isDir())
        QSKIP("needs \"/\" as the first scannable volume, with /dev and /etc below it");
    ScanDrive scanner;
    scanner.Init();
    QStringList folders;
    QObject::connect(&scanner, &ScanDrive::GetFolder, [&](const QString& folder) {
        folders << folder;
        if (folder == "/etc")
            scanner.StopScan();
    });

    scanner.DoScan(3);  // drives and folders, no files

    QVERIFY(folders.contains("/etc"));
    for (const QString& folder : folders)
        QVERIFY2(folder != "/dev" && !folder.startsWith("/dev/"), qPrintable(folder));
}

void TestScanDrive::scannableVolumes_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("root");
    QTest::addColumn<bool>("scannable");

    QTest::newRow("root file system") << "ext4" << "/" << true;
    QTest::newRow("container root") << "overlay" << "/" << true;
    QTest::newRow("usb stick under /run/media") << "vfat" << "/run/media/user/STICK" << true;
    QTest::newRow("network share") << "cifs" << "/mnt/music" << true;
    QTest::newRow("proc") << "proc" << "/proc" << false;
    QTest::newRow("cgroup below /sys") << "cgroup2" << "/sys/fs/cgroup" << false;
    QTest::newRow("memory: /run") << "tmpfs" << "/run" << false;
    QTest::newRow("snap image") << "squashfs" << "/snap/core/1" << false;
    QTest::newRow("anything below /dev") << "ext4" << "/dev/odd" << false;
    QTest::newRow("a folder named like /dev") << "ext4" << "/devices" << true;
}

void TestScanDrive::scannableVolumes() {
    QFETCH(QString, type);
    QFETCH(QString, root);
    QFETCH(bool, scannable);
    QCOMPARE(MountedVolumes::IsScannable(type, root), scannable);
}

QTEST_GUILESS_MAIN(TestScanDrive)
#include "tst_scandrive.moc"
