// Where the settings and playlists live: in the program folder of a portable copy, in the user's
// own folders for an installed copy whose program folder nobody may write.
#include "ImmutableFolders.h"
#include "ProgramFolder.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class TestProgramFolder : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup() { ProgramFolder::UseFolder(QString()); }
    void folderChoice_data();
    void folderChoice();

private:
    QTemporaryDir home_;
};

void TestProgramFolder::initTestCase() {
    qputenv("XDG_CONFIG_HOME", home_.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", home_.filePath(QStringLiteral("data")).toUtf8());
}

void TestProgramFolder::folderChoice_data() {
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("hasData");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<bool>("portable");
    QTest::newRow("writable, first start") << false << false << false << true;
    QTest::newRow("writable, used before") << false << true << false << true;
    QTest::newRow("read-only, first start") << true << false << false << false;
    // A portable copy made read-only keeps its files where they are; saving there then fails, and
    // the user is told.
    QTest::newRow("read-only, used before") << true << true << false << true;
    // Installed, and run once by root, who can write the folder and made a Data folder there.
    QTest::newRow("installed, writable") << false << true << true << false;
}

void TestProgramFolder::folderChoice() {
    QFETCH(bool, readOnly);
    QFETCH(bool, hasData);
    QFETCH(bool, marked);
    QFETCH(bool, portable);
    const QTemporaryDir program;
    if (hasData)
        QVERIFY(QDir(program.path()).mkdir(QStringLiteral("Data")));
    QFile marker(program.filePath(QLatin1String(ProgramFolder::InstalledMarker)));
    QVERIFY(!marked || marker.open(QIODevice::WriteOnly));
    const ImmutableFolders immutable(readOnly ? QStringList{program.path()} : QStringList());
    if (readOnly && !immutable.Held())
        QSKIP("the folder cannot be made read-only here (chattr needs root)");
    ProgramFolder::UseFolder(program.path());

    QCOMPARE(ProgramFolder::IsPortable(), portable);
    const QString data = portable ? program.filePath(QStringLiteral("Data")) : home_.filePath(QStringLiteral("config/zarno"));
    const QString lists = portable ? program.filePath(QStringLiteral("Data/PlayList"))
                                   : home_.filePath(QStringLiteral("data/zarno/PlayList"));
    QCOMPARE(ProgramFolder::DataFolder(), data);
    QCOMPARE(ProgramFolder::SettingsPath(), data + QStringLiteral("/Zarno.dati"));
    QCOMPARE(ProgramFolder::PlayListFolder(), lists);
    QCOMPARE(ProgramFolder::PlugInsFolder(), program.path() + QStringLiteral("/PlugIns"));
}

QTEST_GUILESS_MAIN(TestProgramFolder)
#include "tst_program_folder.moc"
