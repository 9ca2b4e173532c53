// The entry routine in-process, on the offscreen platform, in a temporary program folder.

#include "EntryRefusal.h"
#include "SingleInstance.h"
#include "TempProgramFolder.h"
#include "frmMainCentr.h"

#include <QDir>
#include <QMessageBox>
#include <QtTest>

class TestEntry : public QObject {
    Q_OBJECT
private slots:
    void secondCopyIsRefusedAndLeavesTheSettingsAlone();
    void runningCopyHoldsTheLockUntilItEnds();
    void storedWindowStateIsRestored_data();
    void storedWindowStateIsRestored();
};

void TestEntry::secondCopyIsRefusedAndLeavesTheSettingsAlone() {
    TempProgramFolder folder;
    const QByteArray settings("[ColumnWidth]\r\n4=0\r\n5=900\r\n[x_list]\r\nPanelInfo=219\r\n");
    QVERIFY(TempProgramFolder::WriteSettings(settings));
    SingleInstance running(ProgramFolder::DataFolder());
    QVERIFY(running.IsFirst());

    const EntryRefusal refusal = RunEntryExpectingRefusal();
    QVERIFY(refusal.messageShown);
    QCOMPARE(refusal.message, QStringLiteral("Программа уже запущена!"));
    QCOMPARE(refusal.buttons, QMessageBox::Ok);
    QVERIFY(!refusal.windowCreated);
    QCOMPARE(TempProgramFolder::SettingsBytes(), settings);
}

void TestEntry::runningCopyHoldsTheLockUntilItEnds() {
    TempProgramFolder folder;
    EntryResult started = RunEntryRoutine();
    QVERIFY(started.window);
    QVERIFY(started.window->isVisible());
    QVERIFY(!SingleInstance(ProgramFolder::DataFolder()).IsFirst());

    QSignalSpy ended(started.window.get(), &frmMainCentr::Ended);
    started.window->close();
    QCOMPARE(ended.count(), 1);
    QVERIFY(QFile::exists(ProgramFolder::SettingsPath()));
    started = EntryResult();
    QVERIFY(SingleInstance(ProgramFolder::DataFolder()).IsFirst());
}

void TestEntry::storedWindowStateIsRestored_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<Qt::WindowStates>("expected");
    QTest::newRow("normal") << QByteArray("0") << Qt::WindowStates(Qt::WindowNoState);
    QTest::newRow("minimised") << QByteArray("1") << Qt::WindowStates(Qt::WindowMinimized);
    QTest::newRow("maximised") << QByteArray("2") << Qt::WindowStates(Qt::WindowMaximized);
    QTest::newRow("out of range") << QByteArray("7") << Qt::WindowStates(Qt::WindowNoState);
    QTest::newRow("not a number") << QByteArray("max") << Qt::WindowStates(Qt::WindowNoState);
}

void TestEntry::storedWindowStateIsRestored() {
    QFETCH(QByteArray, stored);
    QFETCH(Qt::WindowStates, expected);
    TempProgramFolder folder;
    QVERIFY(TempProgramFolder::WriteSettings("[ColumnWidth]\r\n4=" + stored + "\r\n"));
    EntryResult started = RunEntryRoutine();
    QVERIFY(started.window);
    QCOMPARE(started.window->windowState(), expected);
}

QTEST_MAIN(TestEntry)
#include "tst_entry.moc"
