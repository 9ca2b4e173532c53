// The entry routine in-process, on the offscreen platform, in a temporary program folder.

#include "EntryRefusal.h"
#include "ImmutableFolders.h"
#include "SingleInstance.h"
#include "TempProgramFolder.h"
#include "frmMainCentr.h"

#include <QDir>
#include <QMessageBox>
#include <QtTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

class TestEntry : public QObject {
    Q_OBJECT
private slots:
    void secondCopyIsRefusedAndLeavesTheSettingsAlone();
    void runningCopyHoldsTheLockUntilItEnds();
    void lockHoldsWhateverTheFolderPermissions_data();
    void lockHoldsWhateverTheFolderPermissions();
    void killedCopyLeavesNoLock();
    void storedWindowStateIsRestored_data();
    void storedWindowStateIsRestored();
};

void TestEntry::secondCopyIsRefusedAndLeavesTheSettingsAlone() {
    TempProgramFolder folder;
    // The file is compared byte for byte at the end, so even a rewrite with the same values in
    // another layout would fail.
    const QByteArray settings("[ColumnWidth]\r\n4=0\r\n5=900\r\n[x_list]\r\nPanelInfo=219\r\n");
    QVERIFY(TempProgramFolder::WriteSettings(settings));
    // Plays the running copy. It must live until the end of the function, since the entry routine
    // has to find the lock taken.
    SingleInstance running(ProgramFolder::Path());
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
    QVERIFY(!SingleInstance(ProgramFolder::Path()).IsFirst());

    QSignalSpy ended(started.window.get(), &frmMainCentr::Ended);
    // The count is checked without running an event loop, so Ended must be emitted before close()
    // returns.
    started.window->close();
    QCOMPARE(ended.count(), 1);
    QVERIFY(QFile::exists(ProgramFolder::SettingsPath()));
    // Assigning an empty result destroys the window and whatever else the start returned. Only
    // then is the lock expected to be free, not as soon as the window closes.
    started = EntryResult();
    QVERIFY(SingleInstance(ProgramFolder::Path()).IsFirst());
}

// A read-only Data folder, or a read-only program folder, still keeps a second copy out.
void TestEntry::lockHoldsWhateverTheFolderPermissions_data() {
    QTest::addColumn<bool>("programFolderToo");
    QTest::newRow("Data read-only") << false;
    QTest::newRow("program folder read-only") << true;
}

void TestEntry::lockHoldsWhateverTheFolderPermissions() {
    QFETCH(bool, programFolderToo);
    TempProgramFolder folder;
    // Made beforehand, because Data could not be created inside a program folder that is already
    // immutable.
    QVERIFY(QDir().mkpath(ProgramFolder::DataFolder()));
    QStringList readOnly{ProgramFolder::DataFolder()};
    if (programFolderToo)
        readOnly << ProgramFolder::Path();
    // Immutable flags are used because root, which chattr needs, is not stopped by ordinary
    // permission bits. Declared after `folder`, this object goes first; an immutable folder could
    // not be deleted.
    const ImmutableFolders immutable(readOnly);
    if (!immutable.Held())
        QSKIP("folders cannot be made immutable here (chattr needs root and ext4 or similar)");
    const SingleInstance first(ProgramFolder::Path());
    QVERIFY(first.IsFirst());
    QVERIFY(!SingleInstance(ProgramFolder::Path()).IsFirst());
}

// The kernel drops the lock of a copy that was killed.
void TestEntry::killedCopyLeavesNoLock() {
    TempProgramFolder folder;
    int ready[2];
    QVERIFY(pipe(ready) == 0);
    const pid_t copy = fork();
    QVERIFY(copy >= 0);
    if (copy == 0) {
        // The child takes the lock and only then writes its byte, so the parent's blocking read
        // returns when the lock is held. '1' says that the child was first.
        const SingleInstance held(ProgramFolder::Path());
        const char state = held.IsFirst() ? '1' : '0';
        [[maybe_unused]] const ssize_t written = write(ready[1], &state, 1);
        // Keeps the child alive with the lock until SIGKILL, which runs no destructors, so nothing
        // in the program can release the lock.
        pause();
        _exit(0);
    }
    char state = 0;
    QCOMPARE(read(ready[0], &state, 1), ssize_t(1));
    QCOMPARE(state, '1');
    QVERIFY(!SingleInstance(ProgramFolder::Path()).IsFirst());
    kill(copy, SIGKILL);
    // kill() only sends the signal. Waiting until the child has ended keeps the last check from
    // running while it still holds the lock.
    QCOMPARE(waitpid(copy, nullptr, 0), copy);
    close(ready[0]);
    close(ready[1]);
    QVERIFY(SingleInstance(ProgramFolder::Path()).IsFirst());
}

void TestEntry::storedWindowStateIsRestored_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<Qt::WindowStates>("expected");
    QTest::newRow("normal") << QByteArray("0") << Qt::WindowStates(Qt::WindowNoState);
    QTest::newRow("minimised") << QByteArray("1") << Qt::WindowStates(Qt::WindowMinimized);
    QTest::newRow("maximised") << QByteArray("2") << Qt::WindowStates(Qt::WindowMaximized);
    // Numbers without a window state and text that is no number both give a normal window.
    QTest::newRow("out of range") << QByteArray("7") << Qt::WindowStates(Qt::WindowNoState);
    QTest::newRow("not a number") << QByteArray("max") << Qt::WindowStates(Qt::WindowNoState);
}

void TestEntry::storedWindowStateIsRestored() {
    QFETCH(QByteArray, stored);
    QFETCH(Qt::WindowStates, expected);
    TempProgramFolder folder;
    // Key 4 is the only setting stored. In the "maximised" row the file reads 4=2 under
    // [ColumnWidth], and the window must report Qt::WindowMaximized.
    QVERIFY(TempProgramFolder::WriteSettings("[ColumnWidth]\r\n4=" + stored + "\r\n"));
    EntryResult started = RunEntryRoutine();
    QVERIFY(started.window);
    QCOMPARE(started.window->windowState(), expected);
}

// The entry routine creates its widgets in this process, so a full QApplication is needed.
QTEST_MAIN(TestEntry)
#include "tst_entry.moc"
