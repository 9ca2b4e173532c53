// The album picture the desktop's media controls show, kept as one file in the user's cache.
#include "ArtCache.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

// Each test hands pictures to ArtCache::Store and judges the file URL it returns and the files
// then left in ArtCache::Folder. An empty string stands for no picture, and after a successful
// Store the folder holds one file. All tests share cache_ and the XDG_CACHE_HOME variable; init
// runs before each test function, sets the variable and clears the folder, so the tests do not
// depend on their order.
class TestArtCache : public QObject {
    Q_OBJECT
private slots:
    void init();
    void pictureIsStoredOnce_namedByTheTrack();
    void anotherTrackReplacesThePicture_andNoPictureLeavesNone();
    void anUnwritableCacheGivesNoPicture();

private:
    static QImage picture(const QColor& colour);
    // Hidden files count too, so a leftover with a dot name would also show.
    QStringList stored() const { return QDir(ArtCache::Folder()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir cache_;
};

void TestArtCache::init() {
    QVERIFY(cache_.isValid());
    // Set again for each test, because anUnwritableCacheGivesNoPicture leaves the variable
    // pointing at a plain file.
    qputenv("XDG_CACHE_HOME", cache_.path().toUtf8());
    QDir(ArtCache::Folder()).removeRecursively();
}

QImage TestArtCache::picture(const QColor& colour) {
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

void TestArtCache::pictureIsStoredOnce_namedByTheTrack() {
    const QString url = ArtCache::Store(QStringLiteral("/music/a.mp3"), picture(Qt::blue));
    const QString path = QUrl(url).toLocalFile();
    QVERIFY(path.startsWith(cache_.path() + QStringLiteral("/zarno/art/")));
    QCOMPARE(QImage(path).pixelColor(3, 3), QColor(Qt::blue));
    QCOMPARE(ArtCache::Store(QStringLiteral("/music/a.mp3"), picture(Qt::blue)), url);
    // The same picture for another track: only the path differs, so the URL must depend on it.
    QVERIFY(ArtCache::Store(QStringLiteral("/music/b.mp3"), picture(Qt::blue)) != url);
    QCOMPARE(stored().size(), 1);
}

void TestArtCache::anotherTrackReplacesThePicture_andNoPictureLeavesNone() {
    ArtCache::Store(QStringLiteral("/music/a.mp3"), picture(Qt::blue));
    const QString second = QUrl(ArtCache::Store(QStringLiteral("/music/b.mp3"), picture(Qt::green))).toLocalFile();
    QCOMPARE(stored(), QStringList{QFileInfo(second).fileName()});
    QCOMPARE(QImage(second).pixelColor(3, 3), QColor(Qt::green));
    // A null image stores nothing and also removes the picture of the track before.
    QCOMPARE(ArtCache::Store(QStringLiteral("/music/c.mp3"), QImage()), QString());
    QCOMPARE(stored(), QStringList());
}

void TestArtCache::anUnwritableCacheGivesNoPicture() {
    const QString blocker = cache_.filePath(QStringLiteral("file"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    qputenv("XDG_CACHE_HOME", blocker.toUtf8());  // a file where the cache folder should be
    QCOMPARE(ArtCache::Store(QStringLiteral("/music/a.mp3"), picture(Qt::blue)), QString());
}

// QImage needs no GUI application, so the test runs without a display.
QTEST_GUILESS_MAIN(TestArtCache)
#include "tst_art_cache.moc"
