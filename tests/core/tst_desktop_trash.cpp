// The desktop trash on a temporary XDG_DATA_HOME: a file and its record, a name already used in
// the trash (by a record or by a stray file) never replaced, and a trash folder that is a link
// refused with the file left where it was.

#include "DesktopTrash.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Ends the whole run through qFatal when the file cannot be written, since a test without its
// input would prove nothing.
QString Touch(const QString& path, const QByteArray& content) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// A file that cannot be opened reads as empty, so a comparison with expected text fails for a
// missing file too.
QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Each test gets two fresh temporary folders: one holds the trash, the other the files to be
// thrown away. init points XDG_DATA_HOME at the first, which must happen before any Move, and
// trash() names the "Trash" folder below it.
class TestDesktopTrash : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void usedNamesAreNeverReplaced();
    void aLinkedTrashFolderIsRefused();

private:
    std::unique_ptr<QTemporaryDir> data_, files_;
    QString trash() const { return data_->filePath(QStringLiteral("Trash")); }
};

void TestDesktopTrash::init() {
    data_ = std::make_unique<QTemporaryDir>();
    files_ = std::make_unique<QTemporaryDir>();
    qputenv("XDG_DATA_HOME", data_->path().toUtf8());
}

void TestDesktopTrash::cleanup() { qunsetenv("XDG_DATA_HOME"); }

void TestDesktopTrash::usedNamesAreNeverReplaced() {
    QVERIFY(QDir().mkpath(trash() + QStringLiteral("/files")));
    QVERIFY(QDir().mkpath(trash() + QStringLiteral("/info")));
    // The name is taken in files but free in info, so looking at the records alone would not show
    // the clash.
    Touch(trash() + QStringLiteral("/files/song.mp3"), "stray, without a record");
    const QString first = Touch(files_->filePath(QStringLiteral("song.mp3")), "first");
    QVERIFY(DesktopTrash::Move(first));
    QCOMPARE(Bytes(trash() + QStringLiteral("/files/song.mp3")), QByteArray("stray, without a record"));
    QCOMPARE(Bytes(trash() + QStringLiteral("/files/song.mp3.2")), QByteArray("first"));
    QVERIFY(!QFile::exists(trash() + QStringLiteral("/info/song.mp3.trashinfo")));  // its record went again
    // The record keeps the full original path, percent-encoded except for its slashes.
    QVERIFY(Bytes(trash() + QStringLiteral("/info/song.mp3.2.trashinfo")).contains("Path=" + QUrl::toPercentEncoding(first, "/")));
    // The first Move freed this path. In the trash song.mp3 and song.mp3.2 are now taken, so this
    // file must become song.mp3.3.
    const QString second = Touch(files_->filePath(QStringLiteral("song.mp3")), "second");
    QVERIFY(DesktopTrash::Move(second));
    QCOMPARE(Bytes(trash() + QStringLiteral("/files/song.mp3.3")), QByteArray("second"));
    QCOMPARE(Bytes(trash() + QStringLiteral("/files/song.mp3.2")), QByteArray("first"));
}

void TestDesktopTrash::aLinkedTrashFolderIsRefused() {
    QTemporaryDir elsewhere;
    QVERIFY(QFile::link(elsewhere.path(), trash()));
    const QString file = Touch(files_->filePath(QStringLiteral("keep.mp3")), "mine");
    QVERIFY(!DesktopTrash::Move(file));
    QCOMPARE(Bytes(file), QByteArray("mine"));
    // An empty link target shows that no files or info folder was made through the link before the
    // refusal.
    QVERIFY(QDir(elsewhere.path()).isEmpty());
}

QTEST_GUILESS_MAIN(TestDesktopTrash)
#include "tst_desktop_trash.moc"
