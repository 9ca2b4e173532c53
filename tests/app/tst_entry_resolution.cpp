// The entry routine on a screen of 120 logical dots per inch with Qt's scaling switched off: the
// program refuses to start before it creates anything.

#include "EntryRefusal.h"
#include "TempProgramFolder.h"
#include "frmMainCentr.h"

#include <QTemporaryFile>
#include <QtTest>

class TestEntryResolution : public QObject {
    Q_OBJECT
private slots:
    void unsupportedResolutionIsRefused();
};

void TestEntryResolution::unsupportedResolutionIsRefused() {
    QCOMPARE(qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchX()), 120);
    TempProgramFolder folder;
    const EntryRefusal refusal = RunEntryExpectingRefusal();
    QVERIFY(refusal.messageShown);
    QCOMPARE(refusal.message,
             QStringLiteral("Программа на данный момент не может работать с нестандартным параметром монитора 120 !"));
    QCOMPARE(refusal.buttons, QMessageBox::Ok);
    QVERIFY(!refusal.windowCreated);
    QVERIFY2(!QDir(ProgramFolder::DataFolder()).exists(), "nothing is created before the checks pass");
}

// The offscreen platform reads its screens from a file named in the platform argument.
int main(int argc, char* argv[]) {
    QTemporaryFile screens;
    if (!screens.open())
        return 1;
    screens.write(R"({"screens": [{"name": "s", "x": 0, "y": 0, "width": 1280, "height": 1024,
                     "logicalDpi": 120, "logicalBaseDpi": 96, "dpr": 1}]})");
    screens.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    TestEntryResolution test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_entry_resolution.moc"
