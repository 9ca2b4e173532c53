// Files dropped on the playlist of a real main window, as a file manager drops them
// (text/uri-list in a real drop event): rows for the supported files in order at the end, folders
// walked, links back up the tree, vanished and non-local entries, DataFilesDragDrop once.

#include "ListFileDrops.h"
#include "StartedWindow.h"
#include "TempProgramFolder.h"
#include "frmMainCentr.h"
#include "ucHyperListNG.h"

#include <QMimeData>
#include <QSignalSpy>
#include <QTreeView>
#include <QtTest>

#include <memory>

namespace {

QString Touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write("no audio");
    return path;
}

}  // namespace

class TestFileDrops : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void supportedFilesBecomeRowsInOrder();
    void anUnsupportedFileAloneAddsNothing();
    void foldersAreWalkedAndMissingEntriesSkipped();
    void givenFilesAreCountedAndTheFirstAddedIsHanded();

private:
    void drop(const QList<QUrl>& urls);
    QStringList paths();

    QTemporaryDir media_;
    std::unique_ptr<TempProgramFolder> program_;
    std::unique_ptr<frmMainCentr> window_;
};

void TestFileDrops::init() {
    program_ = std::make_unique<TempProgramFolder>();
    window_ = StartMainWindow();
    QVERIFY(window_);
}

void TestFileDrops::cleanup() {
    window_.reset();
    program_.reset();
}

void TestFileDrops::drop(const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    QWidget* viewport = window_->ucHyperListNG1->findChild<QTreeView*>()->viewport();
    const QPoint at(20, 20);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &dropped);
    QTRY_VERIFY(!window_->FileDrops().Adding());
}

QStringList TestFileDrops::paths() {
    QStringList out;
    for (int row = 0; row < window_->ucHyperListNG1->Count(); ++row)
        out << window_->ucHyperListNG1->SubItemText(row, 3);
    return out;
}

void TestFileDrops::supportedFilesBecomeRowsInOrder() {
    ucHyperListNG& list = *window_->ucHyperListNG1;
    window_->AddTrackRow(0, Touch(media_.filePath(QStringLiteral("first.ogg"))));
    list.Izmenenie = false;
    QSignalSpy added(&list, &ucHyperListNG::DataFilesDragDrop);
    const QString a = Touch(media_.filePath(QStringLiteral("a.mp3")));
    const QString b = Touch(media_.filePath(QStringLiteral("b.txt")));
    const QString c = Touch(media_.filePath(QStringLiteral("c.S3M")));
    drop({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b), QUrl::fromLocalFile(c)});
    QCOMPARE(paths(), (QStringList{media_.filePath(QStringLiteral("first.ogg")), a, c}));
    QCOMPARE(list.SubItemText(1, 0), QStringLiteral("a.mp3"));  // no tag: the file name
    QCOMPARE(added.count(), 1);
    QVERIFY(list.Izmenenie);
}

void TestFileDrops::anUnsupportedFileAloneAddsNothing() {
    ucHyperListNG& list = *window_->ucHyperListNG1;
    list.Izmenenie = false;
    QSignalSpy added(&list, &ucHyperListNG::DataFilesDragDrop);
    drop({QUrl::fromLocalFile(Touch(media_.filePath(QStringLiteral("notes.txt"))))});
    QCOMPARE(list.Count(), 0);
    QCOMPARE(added.count(), 1);
    QVERIFY(list.Izmenenie);
}

// An album folder with a link back to its parent, a file gone since the drag and a web address.
void TestFileDrops::foldersAreWalkedAndMissingEntriesSkipped() {
    const QTemporaryDir parent;
    const QString album = parent.filePath(QStringLiteral("Album"));
    QStringList expected;
    for (int n = 0; n < 45; ++n)
        expected << Touch(QStringLiteral("%1/%2 song.mp3").arg(album).arg(n, 2, 10, QLatin1Char('0')));
    Touch(album + QStringLiteral("/cover.jpg"));
    QVERIFY(QFile::link(parent.path(), album + QStringLiteral("/up")));
    // Through the link the parent's own files come once, by the link's path; the album is not
    // walked again.
    Touch(parent.filePath(QStringLiteral("top.mp3")));
    expected << album + QStringLiteral("/up/top.mp3");
    QSignalSpy added(window_->ucHyperListNG1, &ucHyperListNG::DataFilesDragDrop);
    drop({QUrl::fromLocalFile(album), QUrl::fromLocalFile(media_.filePath(QStringLiteral("gone.mp3"))),
          QUrl(QStringLiteral("https://example.org/song.mp3"))});
    QCOMPARE(paths(), expected);
    QCOMPARE(added.count(), 1);
}

// Files given on the command line: what gave nothing is counted (a missing path, another type, a
// folder without a supported file); the first row added is handed over once it is in, also when
// it comes after the first slice of rows.
void TestFileDrops::givenFilesAreCountedAndTheFirstAddedIsHanded() {
    ucHyperListNG& list = *window_->ucHyperListNG1;
    for (int n = 0; n < ListFileDrops::RowsPerSlice + 5; ++n)
        window_->AddTrackRow(n, Touch(media_.filePath(QStringLiteral("old%1.mp3").arg(n))));
    const QString given = Touch(media_.filePath(QStringLiteral("given.flac")));
    const QString folder = media_.filePath(QStringLiteral("album"));
    const QString inFolder = Touch(folder + QStringLiteral("/song.it"));
    const QString empty = media_.filePath(QStringLiteral("nothing"));
    QVERIFY(QDir().mkpath(empty));
    QList<int32_t> handed;
    const int skipped = window_->FileDrops().FilesGiven(
        {media_.filePath(QStringLiteral("missing.mp3")), Touch(media_.filePath(QStringLiteral("notes.txt"))), given,
         empty, folder},
        [&](int32_t row) { handed << row; });
    QCOMPARE(skipped, 3);
    QTRY_VERIFY(!window_->FileDrops().Adding());
    QCOMPARE(handed, QList<int32_t>{ListFileDrops::RowsPerSlice + 5});
    QCOMPARE(paths().mid(handed.first()), (QStringList{given, inFolder}));
    QCOMPARE(window_->FileDrops().FilesGiven({media_.filePath(QStringLiteral("gone.ogg"))}, [&](int32_t row) { handed << row; }), 1);
    QCOMPARE(handed.size(), 1);
    QCOMPARE(list.Count(), ListFileDrops::RowsPerSlice + 7);
}

QTEST_MAIN(TestFileDrops)
#include "tst_file_drops.moc"
