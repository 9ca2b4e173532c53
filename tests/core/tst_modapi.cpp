/*
 * Exercises the ModAPI helpers and FileShareLock on real files, all kept in one temporary folder
 * that initTestCase prepares before the other slots run. Tests with a matching _data slot run once
 * per row of its table. Lock tests start a LockingProcess, check what this process sees while the
 * child holds the file, and check again after its release. Dialog tests create a ModalAnswer
 * before calling ModAPI, because the call returns only after the dialog is closed; its lambda
 * gives the answer and copies out what the dialog showed.
 */
#include "FileShareLock.h"
#include "ModAPI.h"
#include "ModAPIDialogs.h"
#include "ModalAnswer.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// A short write counts as failure, just like a failed open. It ends the run with qFatal because
// QVERIFY returns without a value and so cannot be used in a function that returns a QString. The
// file is closed on return, so the content is on disk before the caller uses the path.
QString WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Another process holding a lock on a file. It prints "locked" once the lock is taken and keeps
// it until its standard input is closed.
class LockingProcess {
public:
    bool Start(const QString& program, const QStringList& arguments) {
        process_.start(program, arguments);
        QByteArray output;
        // Output can arrive in pieces, such as "loc" and then "ked", so it is collected until the
        // whole word is there. The ten seconds apply to each wait, not to the whole start.
        while (!output.contains("locked")) {
            if (!process_.waitForReadyRead(10000))
                return false;
            output += process_.readAllStandardOutput();
        }
        return true;
    }
    bool Release() {
        // End of input makes the child's blocking read return, so it exits and the system drops
        // its lock. Waiting for the exit matters: isFileLocked_heldByAnotherProcess probes the
        // file directly afterwards and expects it free.
        process_.closeWriteChannel();
        return process_.waitForFinished(10000);
    }

private:
    // Destroying a QProcess kills a child that is still running, so a check that fails before
    // Release() does not leave the started program behind.
    QProcess process_;
};

}  // namespace

class TestModAPI : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void pathParts_data();
    void pathParts();
    void lastPart_data();
    void lastPart();

    void fileExists();

    void fileShareLock();
    void isFileLocked_unlockedFiles();
    void isFileLocked_heldByThisProcess();
    void isFileLocked_heldByAnotherProcess_data();
    void isFileLocked_heldByAnotherProcess();

    void recycleFile_withoutConfirmation();
    void recycleFile_confirmation_data();
    void recycleFile_confirmation();
    void recycleFile_missingFile();

    void pickColor_customSlotsHoldConsolePalette_data();
    void pickColor_customSlotsHoldConsolePalette();
    void pickColor_fillsCustomSlotsOncePerRun();
    void pickColor_data();
    void pickColor();

    void readTextFile();

private:
    QString Path(const QString& name) const { return root_.filePath(name); }
    // Trash/files below XDG_DATA_HOME is where the freedesktop trash keeps the content; the
    // matching record of origin is in Trash/info.
    QString TrashedPath(const QString& name) const {
        return root_.filePath(QStringLiteral("data/Trash/files/") + name);
    }

    // Files and the trash share one temporary folder, so the move to the trash stays on one
    // file system.
    QTemporaryDir root_;
};

void TestModAPI::initTestCase() {
    QVERIFY(root_.isValid());
    QVERIFY(QDir(root_.path()).mkpath(QStringLiteral("data")));
    // Must be set before the first recycling, or the files would go to the real trash of whoever
    // runs the tests.
    qputenv("XDG_DATA_HOME", QFile::encodeName(Path(QStringLiteral("data"))));
}

// Each row feeds one path to five helpers. The parent folder name needs a separator on both sides
// of it or at its start: "/a/x.mp3" gives "a", while "a/x.mp3" gives an empty name.
void TestModAPI::pathParts_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("parentFolder");
    QTest::addColumn<QString>("withSlash");
    QTest::addColumn<QString>("extension");

    QTest::newRow("full path") << "/music/Album/Track.MP3"
                               << "Track.MP3" << "/music/Album/" << "Album"
                               << "/music/Album/Track.MP3/" << "mp3";
    QTest::newRow("three parts") << "/a/x.mp3" << "x.mp3" << "/a/" << "a" << "/a/x.mp3/" << "mp3";
    QTest::newRow("file in root") << "/x.mp3" << "x.mp3" << "/" << "" << "/x.mp3/" << "mp3";
    QTest::newRow("relative, two parts") << "a/x.mp3" << "x.mp3" << "a/" << "" << "a/x.mp3/"
                                         << "mp3";
    QTest::newRow("no separator") << "x.Ogg" << "x.Ogg" << "" << "" << "x.Ogg/" << "ogg";
    // Nothing follows the last separator, so the file name is empty and the folder is the whole
    // path. With no dot anywhere, the extension is the whole path in lower case.
    QTest::newRow("trailing separator") << "/music/Album/" << "" << "/music/Album/" << "Album"
                                        << "/music/Album/" << "/music/album/";
    QTest::newRow("dots in folder name") << "/a.b/c.d/C.MP3" << "C.MP3" << "/a.b/c.d/" << "c.d"
                                         << "/a.b/c.d/C.MP3/" << "mp3";
    // The extension is whatever follows the last dot of the whole path, not of the file name, so
    // the dot in "a.b" yields "b/readme".
    QTest::newRow("dot only in folder name") << "/a.b/README" << "README" << "/a.b/" << "a.b"
                                             << "/a.b/README/" << "b/readme";
    QTest::newRow("no dot") << "/Music/TRACK" << "TRACK" << "/Music/" << "Music"
                            << "/Music/TRACK/" << "/music/track";
    QTest::newRow("two dots") << "/m/x.tar.GZ" << "x.tar.GZ" << "/m/" << "m" << "/m/x.tar.GZ/"
                              << "gz";
    QTest::newRow("empty") << "" << "" << "" << "" << "/" << "";
    QTest::newRow("Cyrillic") << "/Музыка/Альбом/Песня.FLAC"
                              << "Песня.FLAC" << "/Музыка/Альбом/" << "Альбом"
                              << "/Музыка/Альбом/Песня.FLAC/" << "flac";
    // Lower-casing has to work on Unicode letters, not only on ASCII.
    QTest::newRow("Cyrillic, no dot") << "/Музыка/ПЕСНЯ" << "ПЕСНЯ" << "/Музыка/" << "Музыка"
                                      << "/Музыка/ПЕСНЯ/" << "/музыка/песня";
}

void TestModAPI::pathParts() {
    QFETCH(QString, path);
    QTEST(ModAPI::FileNamePart(path), "fileName");
    QTEST(ModAPI::FolderPart(path), "folder");
    QTEST(ModAPI::ParentFolderName(path), "parentFolder");
    QTEST(ModAPI::WithTrailingSlash(path), "withSlash");
    QTEST(ModAPI::ExtensionLower(path), "extension");
}

void TestModAPI::lastPart_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("expected");

    QTest::newRow("several parts") << "a|b|c" << "|" << "c";
    QTest::newRow("no separator in text") << "abc" << "|" << "abc";
    QTest::newRow("ends with separator") << "a|b|" << "|" << "";
    // A single ":" does not split when the separator is "::", so the parts are "a", "b:c" and "d".
    QTest::newRow("long separator") << "a::b:c::d" << "::" << "d";
    QTest::newRow("separator is case-sensitive") << "aXbxc" << "X" << "bxc";
    QTest::newRow("empty text") << "" << "|" << "";
    // An empty separator yields an empty result, unlike a separator that is not found, which
    // yields the whole text.
    QTest::newRow("empty separator") << "a|b" << "" << "";
    QTest::newRow("Cyrillic") << "один, два, три" << ", " << "три";
}

void TestModAPI::lastPart() {
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QTEST(ModAPI::LastPart(text, separator), "expected");
}

// A folder counts as existing too, while an empty path does not.
void TestModAPI::fileExists() {
    const QString file = WriteFile(Path(QStringLiteral("exists.mp3")), "x");
    QVERIFY(ModAPI::FileExists(file));
    QVERIFY(ModAPI::FileExists(root_.path()));
    QVERIFY(!ModAPI::FileExists(Path(QStringLiteral("missing.mp3"))));
    QVERIFY(!ModAPI::FileExists(QString()));
}

void TestModAPI::fileShareLock() {
    const QString file = WriteFile(Path(QStringLiteral("shared.mp3")), "x");
    {
        // The block ends both locks before the flock program asks for an exclusive one; otherwise
        // it would wait and Start() would time out.
        const FileShareLock first(file);
        const FileShareLock second(file);
        QVERIFY(first.IsHeld());
        QVERIFY2(second.IsHeld(), "two shared locks on one file must not exclude each other");
    }
    QVERIFY(!FileShareLock(Path(QStringLiteral("missing.mp3"))).IsHeld());

    LockingProcess locker;
    // The flock program runs the shell only after it has the lock, so "locked" cannot be printed
    // too early.
    QVERIFY(locker.Start(QStringLiteral("flock"),
                         {file, QStringLiteral("sh"), QStringLiteral("-c"),
                          QStringLiteral("echo locked; exec cat")}));
    QVERIFY2(!FileShareLock(file).IsHeld(), "a file another process holds exclusively is not shared");
    QVERIFY(locker.Release());
}

void TestModAPI::isFileLocked_unlockedFiles() {
    QVERIFY(!ModAPI::IsFileLocked(Path(QStringLiteral("missing.mp3"))));
    QVERIFY(!ModAPI::IsFileLocked(root_.path()));
    const QString file = WriteFile(Path(QStringLiteral("plain.mp3")), "x");
    QVERIFY(!ModAPI::IsFileLocked(file));
    QVERIFY2(!ModAPI::IsFileLocked(file), "the first probe must release what it took");
}

// A lock counts even when the asking process holds it itself, so a true result does not prove that
// another program is using the file.
void TestModAPI::isFileLocked_heldByThisProcess() {
    const QString file = WriteFile(Path(QStringLiteral("playing.mp3")), "x");
    {
        const FileShareLock playing(file);
        QVERIFY(playing.IsHeld());
        QVERIFY(ModAPI::IsFileLocked(file));
    }
    QVERIFY(!ModAPI::IsFileLocked(file));
}

void TestModAPI::isFileLocked_heldByAnotherProcess_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");  // "{file}" stands for the locked file

    // With exec, cat takes the place of the shell and ends as soon as its input is closed, which
    // is what Release() relies on.
    const QStringList holdUntilStdinCloses = {QStringLiteral("sh"), QStringLiteral("-c"),
                                              QStringLiteral("echo locked; exec cat")};
    QTest::newRow("flock, exclusive")
        << "flock" << QStringList{QStringLiteral("{file}")} + holdUntilStdinCloses;
    // A probe that asked only for a shared lock would succeed here and miss the holder.
    QTest::newRow("flock, shared")
        << "flock" << QStringList{QStringLiteral("-s"), QStringLiteral("{file}")} + holdUntilStdinCloses;
    // On local Linux file systems flock locks and POSIX record locks do not see each other, so
    // this row covers a case the flock rows cannot. The file is opened with 'r+' because an
    // exclusive record lock needs a writable descriptor.
    QTest::newRow("POSIX record lock")
        << "python3"
        << QStringList{QStringLiteral("-c"),
                       QStringLiteral("import fcntl, sys\n"
                                      "f = open(sys.argv[1], 'r+')\n"
                                      "fcntl.lockf(f, fcntl.LOCK_EX)\n"
                                      "print('locked', flush=True)\n"
                                      "sys.stdin.read()\n"),
                       QStringLiteral("{file}")};
}

void TestModAPI::isFileLocked_heldByAnotherProcess() {
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    if (QStandardPaths::findExecutable(program).isEmpty())
        QSKIP("the locking program is not installed");

    const QString file = WriteFile(Path(QStringLiteral("locked-elsewhere.mp3")), "x");
    // Works on the local copy made by QFETCH and replaces the placeholder wherever it stands, as
    // its position differs between rows.
    arguments.replaceInStrings(QStringLiteral("{file}"), file);
    LockingProcess locker;
    QVERIFY(locker.Start(program, arguments));
    QVERIFY(ModAPI::IsFileLocked(file));
    QVERIFY(locker.Release());
    QVERIFY(!ModAPI::IsFileLocked(file));
}

void TestModAPI::recycleFile_withoutConfirmation() {
    const QString name = QStringLiteral("Песня без вопроса.mp3");
    const QString file = WriteFile(Path(name), "audio");
    // If a question did appear, it would be rejected and noticed through seen(), so the test would
    // fail rather than hang.
    const ModalAnswer<QMessageBox> noQuestion([](QMessageBox* box) { box->reject(); });

    QVERIFY(ModAPI::RecycleFile(file, false, true));
    QVERIFY(!noQuestion.seen());
    QVERIFY(!QFile::exists(file));
    QFile trashed(TrashedPath(name));
    QVERIFY(trashed.open(QIODevice::ReadOnly));
    QCOMPARE(trashed.readAll(), QByteArray("audio"));
    QVERIFY2(QFile::exists(Path(QStringLiteral("data/Trash/info/") + name + ".trashinfo")),
             "the trash must know where the file came from, so it can be restored");
}

void TestModAPI::recycleFile_confirmation_data() {
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("recycled");

    QTest::newRow("yes") << QMessageBox::Yes << true;
    QTest::newRow("no") << QMessageBox::No << false;
}

void TestModAPI::recycleFile_confirmation() {
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, recycled);
    // The row name keeps the files apart, as "asked-yes.mp3" and "asked-no.mp3", so a file trashed
    // by one row cannot satisfy the check of the other.
    const QString name = QStringLiteral("asked-%1.mp3").arg(QTest::currentDataTag());
    const QString file = WriteFile(Path(name), "audio");

    QString title;
    QString text;
    // Runs while RecycleFile is still waiting for the answer. Title and text are copied here
    // because the box cannot be relied on after the call returns.
    const ModalAnswer<QMessageBox> user([&](QMessageBox* box) {
        title = box->windowTitle();
        text = box->text();
        box->button(answer)->click();
    });

    QCOMPARE(ModAPI::RecycleFile(file, true, false), recycled);
    QVERIFY(user.seen());
    QCOMPARE(title, QStringLiteral("Подтверждение удаления файла"));
    QCOMPARE(text, QStringLiteral("Вы действительно хотите переместить \"%1\" в корзину?").arg(name));
    // The file must be in exactly one of the two places: in the trash after "yes", at its old path
    // after "no".
    QCOMPARE(QFile::exists(file), !recycled);
    QCOMPARE(QFile::exists(TrashedPath(name)), recycled);
}

// Uses the same flags that bring up the question in recycleFile_confirmation, so a missing file
// must be noticed before the user is asked.
void TestModAPI::recycleFile_missingFile() {
    const ModalAnswer<QMessageBox> noQuestion([](QMessageBox* box) { box->reject(); });
    QVERIFY(!ModAPI::RecycleFile(Path(QStringLiteral("missing.mp3")), true, false));
    QVERIFY(!noQuestion.seen());
}

// Slot numbers add up from 1 for blue, 2 for green, 4 for red and 8 for bright: 6 is 4 + 2, dark
// yellow, and 14 is 8 + 4 + 2, bright yellow. The greys break the pattern: slot 7 is 0xC0 per
// channel, lighter than slot 8 with 0x80.
void TestModAPI::pickColor_customSlotsHoldConsolePalette_data() {
    QTest::addColumn<int>("slot");
    QTest::addColumn<QColor>("color");

    QTest::newRow("0 black") << 0 << QColor(0x00, 0x00, 0x00);
    QTest::newRow("1 dark blue") << 1 << QColor(0x00, 0x00, 0x80);
    QTest::newRow("4 dark red") << 4 << QColor(0x80, 0x00, 0x00);
    QTest::newRow("6 dark yellow") << 6 << QColor(0x80, 0x80, 0x00);
    QTest::newRow("7 light grey") << 7 << QColor(0xC0, 0xC0, 0xC0);
    QTest::newRow("8 dark grey") << 8 << QColor(0x80, 0x80, 0x80);
    QTest::newRow("9 blue") << 9 << QColor(0x00, 0x00, 0xFF);
    QTest::newRow("14 yellow") << 14 << QColor(0xFF, 0xFF, 0x00);
    QTest::newRow("15 white") << 15 << QColor(0xFF, 0xFF, 0xFF);
}

void TestModAPI::pickColor_customSlotsHoldConsolePalette() {
    QFETCH(int, slot);
    QFETCH(QColor, color);

    QColor shown;
    const ModalAnswer<QColorDialog> user([&](QColorDialog* dialog) {
        shown = dialog->customColor(slot);
        dialog->reject();
    });
    // Cancelling returns -1, which no colour can equal, since 0x00BBGGRR values are never
    // negative.
    QCOMPARE(ModAPI::PickColor(nullptr, 0, true), -1L);
    QVERIFY(user.seen());
    QCOMPARE(shown, color);
}

void TestModAPI::pickColor_fillsCustomSlotsOncePerRun() {
    // This first call makes sure the slots have been filled, whether or not another test did so
    // before, so the test also works when run alone.
    const ModalAnswer<QColorDialog> first([](QColorDialog* dialog) { dialog->reject(); });
    ModAPI::PickColor(nullptr, 0, true);
    QVERIFY(first.seen());

    const QColor usersColor(0x12, 0x34, 0x56);
    // Custom colours are static in QColorDialog and outlive each dialog. Filling the slots again
    // on the second call would overwrite this one.
    QColorDialog::setCustomColor(3, usersColor);
    const ModalAnswer<QColorDialog> second([](QColorDialog* dialog) { dialog->reject(); });
    ModAPI::PickColor(nullptr, 0, true);
    QVERIFY(second.seen());
    QCOMPARE(QColorDialog::customColor(3), usersColor);
}

void TestModAPI::pickColor_data() {
    QTest::addColumn<bool>("accept");
    QTest::addColumn<long>("expected");

    // The colour picked in pickColor() is red 0x12, green 0x34, blue 0x56; with red in the lowest
    // byte that becomes 0x00563412.
    QTest::newRow("accepted") << true << 0x00563412L;
    QTest::newRow("cancelled") << false << -1L;
}

void TestModAPI::pickColor() {
    QFETCH(bool, accept);
    QFETCH(long, expected);

    QColor initial;
    const ModalAnswer<QColorDialog> user([&](QColorDialog* dialog) {
        // Has to be read before the next line replaces the colour the dialog opened with.
        initial = dialog->currentColor();
        dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
        accept ? dialog->accept() : dialog->reject();
    });
    // 0x00336699 splits into blue 0x33, green 0x66 and red 0x99, so the dialog must open with
    // QColor(0x99, 0x66, 0x33).
    QCOMPARE(ModAPI::PickColor(nullptr, 0x00336699L, false), expected);
    QVERIFY(user.seen());
    QCOMPARE(initial, QColor(0x99, 0x66, 0x33));  // 0x00BBGGRR
}

void TestModAPI::readTextFile() {
    // Mixes "\n" and "\r\n" to show that line ends come back unchanged, and Cyrillic to show that
    // the bytes are decoded as UTF-8.
    const QString text = QStringLiteral("Привет, мир\nвторая строка\r\n");
    const QString file = WriteFile(Path(QStringLiteral("readme.txt")), text.toUtf8());
    QCOMPARE(ModAPI::ReadTextFile(file), text);
    // A missing file and a folder both give an empty string, so the result alone does not tell
    // them from an empty file.
    QCOMPARE(ModAPI::ReadTextFile(Path(QStringLiteral("missing.txt"))), QString());
    QCOMPARE(ModAPI::ReadTextFile(root_.path()), QString());
}

// The message boxes and colour dialogs need the QApplication that this macro creates.
QTEST_MAIN(TestModAPI)
#include "tst_modapi.moc"
