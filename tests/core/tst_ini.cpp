// The settings file (INI) and the atomic replace that every rewrite of it goes through, on real
// files in a temporary folder.

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "AtomicFile.h"
#include "INI.h"
#include "SaveFailure.h"

namespace {

// No test file holds this text as a value, so getting it back from ReadSetting proves that the
// fallback was used. That sets an absent key apart from a key stored with an empty value, which
// reads as "".
const QString Default = QStringLiteral("<default>");
// A QByteArray() in a "before" column: the file does not exist.
const QByteArray NoFile;

// The bytes of a literal, NUL bytes included.
template <qsizetype N>
QByteArray bytesOf(const char (&literal)[N]) {
    // N counts the NUL that ends the literal, so N - 1 leaves it out: bytesOf("\0\xff\n") has 3
    // bytes. Passing the length is what keeps the inner NULs, as QByteArray made from a bare
    // pointer would stop at the first one.
    return QByteArray(literal, N - 1);
}

// It has no line break of its own, so each row that uses it decides whether the long line is ended
// or is the last, cut-off line of the file.
const QByteArray LongLine = QByteArray(100'000, 'g');

// What a damaged file might hold: a key before any section, NUL bytes and invalid UTF-8, a
// header spoiled by a NUL, a lone CR, a line of 100 kB and no final line break.
QByteArray garbage() {
    // Neither the early "v=7" nor the header with a NUL in its name may count as key v of section
    // fv: reading fv/v from these bytes gives the default, and writing it appends a whole new
    // section. Since the last line is not ended, that write has to put "\r\n" before its header.
    return bytesOf("v=7\n\0\x01\xfe\xff\r\n[fv\0]\r\nlone\rCR\n") + LongLine +
           "\nno equals sign";
}

// The QVERIFY macros return from the function they stand in, so a failure here marks the test as
// failed but ends this helper, not its caller. The file is closed when the helper returns, so
// whatever reads it next finds all the bytes.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A file that cannot be opened gives a null array, which compares equal to an empty one. Where
// absent and empty must be told apart, a test has to look at the folder listing or at
// QFile::exists as well.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hidden entries are listed because the temporary names of a replace start with a dot. Without
// that flag a leftover such as ".song.mp3.zarno-..." would go unnoticed by the tests that compare
// listings.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// This is mode 0444. It blocks opening the file for writing, but not renaming another file over
// it, as a rename needs write permission on the folder instead.
constexpr QFileDevice::Permissions ReadOnly = QFileDevice::ReadOwner | QFileDevice::ReadUser |
                                              QFileDevice::ReadGroup | QFileDevice::ReadOther;

}  // namespace

// Each test puts exact bytes into a fresh temporary folder, calls INI or AtomicFile on them, then
// compares the resulting bytes and often the folder's listing, so that a stray temporary file
// fails the test too. The folder is the one state the tests share, and init and cleanup renew it
// around each data row, so no test depends on another's files. Later tests make a replace fail
// through permissions, a file size limit or a kill, and check what stays on disk; the last ones
// cover groups of edits and the reporting of failed writes.
class TstIni : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    QString settingsPath() const { return dir->filePath(QStringLiteral("Zarno.dati")); }
    // The test is isNull and not isEmpty because QByteArray("") is empty but not null: it stands
    // for an existing file of zero bytes, while NoFile leaves the folder empty.
    void storeUnlessNoFile(const QByteArray& bytes) {
        if (!bytes.isNull()) writeFile(settingsPath(), bytes);
    }
    // Replace must fail, leave `target` as it was and leave nothing else in its folder.
    void checkRefused(const QString& target, const QByteArray& old) {
        const QString folder = QFileInfo(target).absolutePath();
        // The listing is compared as a whole, so both a leftover temporary file and a vanished
        // target are caught. A folder that does not exist lists as empty before and after. A null
        // `old` skips the content check, for targets that are not a file with content.
        const QStringList before = entries(folder);
        QVERIFY(!AtomicFile::Replace(target, "new"));
        QCOMPARE(entries(folder), before);
        if (!old.isNull()) QCOMPARE(readFile(target), old);
    }

private slots:
    // Qt Test calls this before each data row, not once for each test function, so a row never
    // sees the file an earlier row wrote.
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
    }
    // Destroying the QTemporaryDir deletes the folder with its content, which is why a test that
    // takes write permission from a folder has to give it back first.
    void cleanup() { dir.reset(); }

    // Qt Test runs the function of the same name without "_data" once for each row, and QFETCH
    // finds a column by its name and type, so the two functions have to change together.
    void readsDefaultWhenAbsent_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::newRow("no file") << NoFile << "fv" << "v";
        QTest::newRow("empty file") << QByteArray("") << "fv" << "v";
        QTest::newRow("section absent") << QByteArray("[fx]\r\nv=1\r\n") << "fv" << "v";
        QTest::newRow("key absent") << QByteArray("[fv]\r\nb=1\r\n") << "fv" << "v";
        // The search for a key has to stop at the next header: here [fv] lacks v, and the v=1
        // further down belongs to [fx].
        QTest::newRow("key only in the next section")
            << QByteArray("[fv]\r\nb=1\r\n[fx]\r\nv=1\r\n") << "fv" << "v";
        QTest::newRow("key before any section") << QByteArray("v=1\r\n[fv]\r\n") << "fv" << "v";
        QTest::newRow("no sections at all") << QByteArray("v=1\r\nb=2\r\n") << "fv" << "v";
        // A line without "=" is not a key with an empty value, so the answer is the default and
        // not "".
        QTest::newRow("line without equals sign") << QByteArray("[fv]\r\nv\r\n") << "fv" << "v";
        QTest::newRow("key that extends the name") << QByteArray("[fv]\r\nvv=1\r\n") << "fv" << "v";
        // Key names are compared as text and not as numbers, so 04 and 4 are two different keys
        // that can stand side by side in one section.
        QTest::newRow("04 is not 4") << QByteArray("[ColumnWidth]\r\n04=220\r\n") << "ColumnWidth"
                                     << "4";
        QTest::newRow("garbage") << garbage() << "fv" << "v";
    }
    void readsDefaultWhenAbsent() {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        storeUnlessNoFile(before);
        QCOMPARE(INI::ReadSetting(settingsPath(), section, key, Default), Default);
    }

    void readsStoredValue_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << QByteArray("[fv]\r\nb=39\r\nv=21\r\n") << "fv" << "v" << "21";
        QTest::newRow("LF line breaks") << QByteArray("[fv]\nv=21\n") << "fv" << "v" << "21";
        QTest::newRow("no final line break") << QByteArray("[fv]\r\nv=21") << "fv" << "v" << "21";
        // Letter case is ignored in both directions: this row has upper case in the file, the next
        // one mixes the case of the names asked for.
        QTest::newRow("stored names in other case")
            << QByteArray("[FV]\r\nV=21\r\n") << "fv" << "v" << "21";
        QTest::newRow("asked names in other case")
            << QByteArray("[x_list]\r\nLISTCOLT=1\r\n") << "X_LIST" << "listcolt" << "1";
        // Blanks and tabs are trimmed inside the brackets, around the key and at both ends of the
        // value, while the blank within "2 1" belongs to the value and stays.
        QTest::newRow("blanks and tabs around names and value")
            << QByteArray(" \t[ fv ] \r\n\t v \t=\t 2 1 \t\r\n") << "fv" << "v" << "2 1";
        QTest::newRow("empty value is not the default")
            << QByteArray("[fv]\r\nv=\r\n") << "fv" << "v" << "";
        // The line is split at its first "=", so the value of "v=a=b" is "a=b".
        QTest::newRow("equals sign in the value") << QByteArray("[fv]\r\nv=a=b\r\n") << "fv" << "v"
                                                  << "a=b";
        // With two copies of a section the earlier one answers. Writing follows the same rule and
        // changes the first copy, so a value reads back as it was written.
        QTest::newRow("first section wins")
            << QByteArray("[fv]\r\nv=1\r\n[fx]\r\n[fv]\r\nv=2\r\n") << "fv" << "v" << "1";
        QTest::newRow("first key wins")
            << QByteArray("[fv]\r\nv=1\r\nv=2\r\n") << "fv" << "v" << "1";
        QTest::newRow("04 of ColumnWidth")
            << QByteArray("[ColumnWidth]\r\n4=2\r\n04=220\r\n") << "ColumnWidth" << "04" << "220";
        QTest::newRow("4 of ColumnWidth")
            << QByteArray("[ColumnWidth]\r\n04=220\r\n4=2\r\n") << "ColumnWidth" << "4" << "2";
        // One pair of matching quotes is taken off after the outer trimming, and the blanks inside
        // it are kept. Quotes are thus the way for a value to begin or end with a blank.
        QTest::newRow("double quotes") << QByteArray("[fv]\r\nv=\" a \"\r\n") << "fv" << "v"
                                       << " a ";
        QTest::newRow("single quotes") << QByteArray("[fv]\r\nv='a'\r\n") << "fv" << "v" << "a";
        QTest::newRow("quotes that do not pair")
            << QByteArray("[fv]\r\nv=\"a'\r\n") << "fv" << "v" << "\"a'";
        // A single quote is both the first and the last character of the value. It must not pass
        // for a pair, which needs at least two characters.
        QTest::newRow("a lone quote") << QByteArray("[fv]\r\nv=\"\r\n") << "fv" << "v" << "\"";
        QTest::newRow("Cyrillic") << QByteArray("[NameTabSection]\r\nName1=Мой список\r\n")
                                  << "NameTabSection" << "Name1" << QStringLiteral("Мой список");
        QTest::newRow("key behind garbage in its section")
            << bytesOf("\0\xff\n[fv]\r\n\0\xfe\r\n") + LongLine + "\r\nv=21\r\n" << "fv" << "v"
            << "21";
        // The long value is not refused but cut: of its 100,000 characters the first
        // INI::MaxValueLength come back.
        QTest::newRow("100 kB value cut") << "[fv]\r\nv=" + LongLine << "fv" << "v"
                                          << QString(INI::MaxValueLength, u'g');
    }
    void readsStoredValue() {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        writeFile(settingsPath(), before);
        QCOMPARE(INI::ReadSetting(settingsPath(), section, key, Default), expected);
    }

    void readsBackWrittenValue_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("number") << "4607311" << "4607311";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("path") << "D:\\Music\\a=b.mp3" << "D:\\Music\\a=b.mp3";
        QTest::newRow("Cyrillic") << QStringLiteral("Мой список") << QStringLiteral("Мой список");
        QTest::newRow("254 characters") << QString(254, u'a') << QString(254, u'a');
        // The round trip keeps 254 characters. The Cyrillic row below shows that characters are
        // counted and not bytes: 254 letters of two bytes each make 508 bytes in UTF-8, and all of
        // them survive.
        QTest::newRow("300 characters cut") << QString(300, u'a') << QString(254, u'a');
        QTest::newRow("300 Cyrillic characters cut")
            << QString(300, QChar(0x0416)) << QString(254, QChar(0x0416));
        // The emoji takes two UTF-16 units, numbers 254 and 255 of the value. A plain cut after
        // 254 units would keep half of it, which is no valid character, so the cut falls back to
        // 253.
        QTest::newRow("surrogate pair across the limit is dropped whole")
            << QString(253, u'a') + QStringLiteral("😀b") << QString(253, u'a');
        QTest::newRow("CR") << "a\rb" << "a b";
        QTest::newRow("LF") << "a\nb" << "a b";
        // CR and LF are replaced one by one, so a CRLF becomes two blanks. A line break kept in
        // the value would end its line in the file and turn the rest into a line of its own.
        QTest::newRow("CRLF") << "a\r\nb" << "a  b";
    }
    void readsBackWrittenValue() {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        INI::WriteSetting(settingsPath(), "x_list", "LISTCOL1", value);
        QCOMPARE(INI::ReadSetting(settingsPath(), "x_list", "LISTCOL1", Default), expected);
    }

    // The expected column is the whole file, so each row also fixes what a write must not touch:
    // other sections, comments, blank lines, damaged bytes and the line breaks already there.
    void writesExactBytes_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("creates the file") << NoFile << "fv" << "v" << "5"
                                          << QByteArray("[fv]\r\nv=5\r\n");
        QTest::newRow("into an empty file") << QByteArray("") << "fv" << "v" << "5"
                                            << QByteArray("[fv]\r\nv=5\r\n");
        QTest::newRow("UTF-8 for Cyrillic") << NoFile << "NameTabSection" << "Name1"
                                            << QStringLiteral("Мой")
                                            << QByteArray("[NameTabSection]\r\nName1=Мой\r\n");
        QTest::newRow("line breaks in the value become blanks")
            << NoFile << "fv" << "v" << "a\rb\nc\r\nd" << QByteArray("[fv]\r\nv=a b c  d\r\n");
        QTest::newRow("appends a missing section")
            << QByteArray("[fx]\r\nxx=1\r\n") << "fv" << "v" << "5"
            << QByteArray("[fx]\r\nxx=1\r\n[fv]\r\nv=5\r\n");
        QTest::newRow("appends after content without final line break")
            << QByteArray("[fx]\r\nxx=1") << "fv" << "v" << "5"
            << QByteArray("[fx]\r\nxx=1\r\n[fv]\r\nv=5\r\n");
        // A new key goes right behind the last key of its section, not behind the section's last
        // line, so the blank line that parts it from [fx] stays where it was.
        QTest::newRow("inserts after the last key, before blank lines")
            << QByteArray("[fv]\r\nb=39\r\n\r\n[fx]\r\nxx=1\r\n") << "fv" << "v" << "5"
            << QByteArray("[fv]\r\nb=39\r\nv=5\r\n\r\n[fx]\r\nxx=1\r\n");
        QTest::newRow("inserts into an empty section")
            << QByteArray("[fv]\r\n[fx]\r\n") << "fv" << "v" << "5"
            << QByteArray("[fv]\r\nv=5\r\n[fx]\r\n");
        QTest::newRow("inserts after a last key without line break")
            << QByteArray("[fv]\r\nb=39") << "fv" << "v" << "5"
            << QByteArray("[fv]\r\nb=39\r\nv=5\r\n");
        // Found by fuzzing: a last line cut off after its "\r" read the same before and after a
        // write only when the write ends it with "\n" alone.
        QTest::newRow("appends after a last line cut off after its CR")
            << QByteArray("[Board]\r\nEfect=ing]\r") << "fv" << "v" << "5"
            << QByteArray("[Board]\r\nEfect=ing]\r\n[fv]\r\nv=5\r\n");
        QTest::newRow("inserts after a last key cut off after its CR")
            << QByteArray("[fv]\r\nb=39\r") << "fv" << "v" << "5"
            << QByteArray("[fv]\r\nb=39\r\nv=5\r\n");
        QTest::newRow("inserts after a header without line break")
            << QByteArray("[fv]") << "fv" << "v" << "5" << QByteArray("[fv]\r\nv=5\r\n");
        QTest::newRow("4 beside 04") << QByteArray("[ColumnWidth]\r\n04=220\r\n") << "ColumnWidth"
                                     << "4" << "2"
                                     << QByteArray("[ColumnWidth]\r\n04=220\r\n4=2\r\n");
        QTest::newRow("replaces in place, the rest untouched")
            << QByteArray("; top\r\n[fv]\r\nb=39\r\nv=21\r\nz=1\r\n\r\n[fx]\r\nv=7\r\n") << "fv"
            << "v" << "5"
            << QByteArray("; top\r\n[fv]\r\nb=39\r\nv=5\r\nz=1\r\n\r\n[fx]\r\nv=7\r\n");
        // The change starts at the value itself: the stored names, the indent and the blanks
        // around "=" stay, while the blank behind the old value goes with it, so "  V = 21 "
        // becomes "  V = 5".
        QTest::newRow("replaces keeping stored spelling and blanks")
            << QByteArray("[FV]\r\n  V = 21 \r\n") << "fv" << "v" << "5"
            << QByteArray("[FV]\r\n  V = 5\r\n");
        QTest::newRow("replaces keeping LF line breaks")
            << QByteArray("[fv]\nv=21\nb=39\n") << "fv" << "v" << "5"
            << QByteArray("[fv]\nv=5\nb=39\n");
        // The second copy keeps v=2. As reading also takes the first copy, ReadSetting gives the
        // new 5 here.
        QTest::newRow("replaces only the first copy of the key")
            << QByteArray("[fv]\r\nv=1\r\n[fv]\r\nv=2\r\n") << "fv" << "v" << "5"
            << QByteArray("[fv]\r\nv=5\r\n[fv]\r\nv=2\r\n");
        QTest::newRow("keeps garbage, appends the section")
            << garbage() << "fv" << "v" << "5" << garbage() + "\r\n[fv]\r\nv=5\r\n";
        // Neither the NUL line nor the long line has an "=", so b=39 counts as the section's last
        // key and v=5 is put right behind it, ahead of the damaged lines.
        QTest::newRow("keeps garbage inside the section")
            << bytesOf("[fv]\r\nb=39\r\n\0\xfe\r\n") + LongLine + "\n[fx]\r\n" << "fv" << "v" << "5"
            << bytesOf("[fv]\r\nb=39\r\nv=5\r\n\0\xfe\r\n") + LongLine + "\n[fx]\r\n";
        QTest::newRow("replaces among garbage")
            << bytesOf("\0\xff\n[fv]\nv=21\n") + LongLine << "fv" << "v" << "5"
            << bytesOf("\0\xff\n[fv]\nv=5\n") + LongLine;
    }
    void writesExactBytes() {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        storeUnlessNoFile(before);
        INI::WriteSetting(settingsPath(), section, key, value);
        QCOMPARE(readFile(settingsPath()), after);
        // The listing includes hidden names, so this also proves that the write left no temporary
        // file beside the settings.
        QCOMPARE(entries(dir->path()), QStringList{"Zarno.dati"});
    }

    void deletesSection_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QByteArray>("after");
        // A section reaches up to the next header, so the blank line in front of [b] is deleted
        // along with [fv].
        QTest::newRow("middle section with its blank lines")
            << QByteArray("[a]\r\nk=1\r\n[fv]\r\nv=1\r\nb=2\r\n\r\n[b]\r\nk=2\r\n") << "fv"
            << QByteArray("[a]\r\nk=1\r\n[b]\r\nk=2\r\n");
        QTest::newRow("last section without final line break")
            << QByteArray("[a]\r\nk=1\r\n[fv]\r\nv=1") << "fv" << QByteArray("[a]\r\nk=1\r\n");
        // The file ends up with no content. This row does not tell an empty file from a removed
        // one, as readFile gives equal results for both.
        QTest::newRow("only section") << QByteArray("[fv]\r\nv=1\r\n") << "fv" << QByteArray("");
        QTest::newRow("other case, blanks around the header")
            << QByteArray("[a]\r\n  [ FV ]\t\r\nv=1\r\n[b]\r\n") << "fv"
            << QByteArray("[a]\r\n[b]\r\n");
        // Deleting takes all copies, unlike reading and writing, which use the first. If one copy
        // stayed, its v=2 would come to light and the section would seem to be still there.
        QTest::newRow("every copy of the section")
            << QByteArray("[fv]\r\nv=1\r\n[x]\r\n[FV]\r\nv=2\r\n") << "fv" << QByteArray("[x]\r\n");
        QTest::newRow("garbage before and inside")
            << bytesOf("\0junk\n[fv]\n\0\xff\n") + LongLine + "\n[x]\nk=1\n" << "fv"
            << bytesOf("\0junk\n[x]\nk=1\n");
    }
    void deletesSection() {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QByteArray, after);
        writeFile(settingsPath(), before);
        INI::DeleteSettingsSection(settingsPath(), section);
        QCOMPARE(readFile(settingsPath()), after);
        QCOMPARE(INI::ReadSetting(settingsPath(), section, "v", Default), Default);
    }

    // Operations that change nothing do not rewrite the file: its time stamp stays.
    void leavesFileUntouchedWhenNothingChanges_data() {
        QTest::addColumn<QString>("operation");
        QTest::newRow("delete an absent section") << "delete";
        QTest::newRow("write the stored value") << "write";
    }
    void leavesFileUntouchedWhenNothingChanges() {
        QFETCH(QString, operation);
        // The names are stored in capitals and written in small letters below, so the row also
        // shows that a difference in case alone does not count as a change.
        const QByteArray before("[FV]\r\nV=21\r\n");
        writeFile(settingsPath(), before);
        // A rewrite would stamp the file with the current time, so a date far in the past shows it
        // however fast the test runs. Whole seconds keep the comparison exact on file systems with
        // coarse time stamps.
        const QDateTime longAgo(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
        {
            // setFileTime needs an open file, and ReadWrite opens it without emptying it. The
            // inner block closes it again before the operation under test starts.
            QFile file(settingsPath());
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(longAgo, QFileDevice::FileModificationTime));
        }
        if (operation == "delete")
            INI::DeleteSettingsSection(settingsPath(), "fx");
        else
            INI::WriteSetting(settingsPath(), "fv", "v", "21");
        QCOMPARE(QFileInfo(settingsPath()).lastModified().toUTC(), longAgo);
        QCOMPARE(readFile(settingsPath()), before);
    }

    void deletingFromAbsentFileCreatesNothing() {
        // Writing creates an absent file, but deleting has nothing to store and must not leave an
        // empty one behind.
        INI::DeleteSettingsSection(settingsPath(), "fv");
        QVERIFY(entries(dir->path()).isEmpty());
    }

    void readOnlyFileIsLeftAlone() {
        const QByteArray before("[fv]\r\nv=21\r\n");
        writeFile(settingsPath(), before);
        QVERIFY(QFile::setPermissions(settingsPath(), ReadOnly));
        // The three calls take the three ways of changing a file: replacing a value, appending a
        // section and removing one. Each has to give up without touching the bytes.
        INI::WriteSetting(settingsPath(), "fv", "v", "5");
        INI::WriteSetting(settingsPath(), "fx", "xx", "0");
        INI::DeleteSettingsSection(settingsPath(), "fv");
        QCOMPARE(readFile(settingsPath()), before);
        QCOMPARE(INI::ReadSetting(settingsPath(), "fv", "v", Default), QStringLiteral("21"));
        QCOMPARE(entries(dir->path()), QStringList{"Zarno.dati"});
    }

    void missingFolderIsNotCreated() {
        // The folder Data does not exist. A write may create the file but not the folders above
        // it, and reading from such a path gives the default like any absent file.
        const QString path = dir->filePath("Data/Zarno.dati");
        INI::WriteSetting(path, "fv", "v", "5");
        INI::DeleteSettingsSection(path, "fv");
        QCOMPARE(INI::ReadSetting(path, "fv", "v", Default), Default);
        QVERIFY(entries(dir->path()).isEmpty());
    }

    void replaceWritesContentAndNoTemporaryFile_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("new file") << NoFile << QByteArray("new");
        // The NUL in the middle checks that the length comes from the byte array and not from the
        // first zero byte. The shorter row below checks that no tail of the old content remains.
        QTest::newRow("longer content") << QByteArray("old") << bytesOf("new\0content") + LongLine;
        QTest::newRow("shorter content") << QByteArray("old content") << QByteArray("new");
        QTest::newRow("empty content") << QByteArray("old") << QByteArray("");
    }
    void replaceWritesContentAndNoTemporaryFile() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, content);
        const QString target = dir->filePath("target");
        if (!before.isNull()) writeFile(target, before);
        QVERIFY(AtomicFile::Replace(target, content));
        QCOMPARE(readFile(target), content);
        QCOMPARE(entries(dir->path()), QStringList{"target"});
    }

    void replaceKeepsPermissions_data() {
        QTest::addColumn<int>("permissions");
        QTest::newRow("0600") << int(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QTest::newRow("0640") << int(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                     QFileDevice::ReadGroup);
        // A new file gets its mode through the umask: with the common 022, 0666 would shrink to
        // 0644. The replace therefore has to carry the old file's permissions over itself, and
        // this row shows whether it does.
        QTest::newRow("0666") << int(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                     QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                     QFileDevice::ReadOther | QFileDevice::WriteOther);
    }
    void replaceKeepsPermissions() {
        QFETCH(int, permissions);
        const QString target = dir->filePath("target");
        writeFile(target, "old");
        QVERIFY(QFile::setPermissions(target, QFileDevice::Permissions(permissions)));
        // The expected value is read back from the file because Qt also reports the User flags,
        // which the rows do not name. Comparing with the number from the row could fail although
        // the mode is right.
        const QFileDevice::Permissions expected = QFileInfo(target).permissions();
        QVERIFY(AtomicFile::Replace(target, "new"));
        QCOMPARE(readFile(target), QByteArray("new"));
        QCOMPARE(QFileInfo(target).permissions(), expected);
    }

    void replaceRefusesReadOnlyFile() {
        const QString target = dir->filePath("target");
        writeFile(target, "old");
        // The folder stays writable, so the system itself would let a rename put a new file over
        // this one. The refusal has to come from Replace looking at the target's own permissions.
        QVERIFY(QFile::setPermissions(target, ReadOnly));
        checkRefused(target, "old");
    }

    void replaceRefusesFolderAtTarget() {
        const QString target = dir->filePath("target");
        QVERIFY(QDir().mkdir(target));
        checkRefused(target, NoFile);
        QVERIFY(QFileInfo(target).isDir());
    }

    void replaceRefusesMissingFolder() {
        checkRefused(dir->filePath("Data/target"), NoFile);
        QVERIFY(!QFileInfo::exists(dir->filePath("Data")));
    }

    // A disk that fills up while the new content is written: the process may write no more
    // than a few bytes into any file, as on a full disk.
    void replaceFailingMidWriteKeepsOldContent() {
        const QString target = dir->filePath("target");
        writeFile(target, "old");
        rlimit previous{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &previous), 0);
        // Writing past the limit raises SIGXFSZ, which ends the process by default. When the
        // signal is ignored the write fails with an error instead, which is the case Replace has
        // to handle.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = previous;
        // Lowering just the soft limit lets an ordinary user raise it again up to the unchanged
        // hard limit. With 16 bytes allowed, the 4096 bytes below fail after the start has been
        // written.
        tiny.rlim_cur = 16;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &tiny), 0);
        // The limit holds for the whole test process, so it is lifted on each way out, including
        // the early return of a failed check. Otherwise later tests could not write their files.
        const auto restore = qScopeGuard([&] {
            setrlimit(RLIMIT_FSIZE, &previous);
            std::signal(SIGXFSZ, oldHandler);
        });
        const QStringList before = entries(dir->path());
        QVERIFY(!AtomicFile::Replace(target, QByteArray(4096, 'n')));
        // The value may be cut, but even 254 characters are far over 16 bytes, so the same failure
        // is met through INI, and the old content has to survive it as well.
        INI::WriteSetting(target, "fv", "v", QString(300, u'9'));
        QCOMPARE(readFile(target), QByteArray("old"));
        QCOMPARE(entries(dir->path()), before);
    }

    void replaceRefusesReadOnlyFolder() {
        const QString folder = dir->filePath("folder");
        const QString target = folder + "/target";
        QVERIFY(QDir().mkdir(folder));
        writeFile(target, "old");
        // The execute bits stay on because without them the files inside could not be reached, and
        // checkRefused could not read the target back. The target itself is still writable, so its
        // unchanged content shows that Replace does not fall back to writing in place.
        QVERIFY(QFile::setPermissions(folder,
                                      ReadOnly | QFileDevice::ExeOwner | QFileDevice::ExeUser));
        // QTemporaryDir cannot delete a file from a folder without write permission, so the
        // permission is given back even when a check fails or the test is skipped.
        const auto makeWritable = qScopeGuard([&] {
            QFile::setPermissions(folder, QFile::permissions(folder) | QFileDevice::WriteOwner |
                                              QFileDevice::WriteUser);
        });
        // Permission bits do not hold root back. If the probe file can be created, the replace
        // would succeed too, and the test would say nothing about Replace.
        if (QFile(folder + "/probe").open(QIODevice::WriteOnly))
            QSKIP("This user writes into read-only folders (root)");
        checkRefused(target, "old");
    }

    // A process killed while it replaces a large file leaves the old file or the new one, and no
    // partly written file beside it: the content goes to an unnamed file, named only once it is
    // complete, just before the rename. A kill in that last moment leaves the complete file under
    // its temporary name, which the next replace takes away (the test after this one).
    void killDuringReplaceLeavesNoTemporaryFile() {
        const QString target = dir->filePath("song.mp3");
        // These are 25,165,824 bytes, enough for a kill to have a good chance of landing during
        // the writing. Old and new content are the same, so checking the size is enough below,
        // whichever of the two the kill leaves.
        const QByteArray content(24 << 20, 's');
        writeFile(target, content);
        QStringList partial;
        for (int kill = 0; kill < 10; ++kill) {
            const pid_t child = fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                // The child loops until it is killed and must not leave this loop: it is a copy of
                // the test process and would go on to run the remaining tests a second time.
                for (;;) AtomicFile::Replace(target, content);
            }
            // The ten kills come after 20, 35 and so on up to 155 ms, so that they hit different
            // moments of the replace.
            QThread::msleep(20 + 15 * kill);
            ::kill(child, SIGKILL);
            // Waiting for the child makes sure that it has ended before the folder is listed, and
            // it clears away the dead process. Without the wait the listing could race with a
            // replace still under way.
            QCOMPARE(waitpid(child, nullptr, 0), child);
            for (const QString& name : entries(dir->path())) {
                if (name == QLatin1String("song.mp3"))
                    continue;
                const bool named = name.startsWith(QLatin1String(".song.mp3.zarno-"));
                // A leftover is accepted when it has both the temporary name and the full size.
                // Another name or a shorter file means that unfinished content became visible, and
                // it is noted for the report after the last round.
                if (!named || QFileInfo(dir->filePath(name)).size() != content.size())
                    partial << name;
                // Removing the leftover gives the next round a folder with just the target, so the
                // same file is not counted twice.
                QFile::remove(dir->filePath(name));
            }
            QCOMPARE(QFileInfo(target).size(), content.size());
        }
        QVERIFY2(partial.isEmpty(), qPrintable(partial.join(QLatin1String(", "))));
    }

    // A kill at the very moment the temporary file has its name and the rename is yet to come
    // leaves that file; the next replace of the same file takes it away.
    void nextReplaceRemovesWhatAKillAtTheRenameLeft() {
        const QString target = dir->filePath("song.mp3");
        writeFile(target, "old");
        QProcess killed;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LD_PRELOAD", DIE_AT_RENAME);
        // Under AddressSanitizer the preloaded library comes before its runtime, which it allows
        // when told.
        environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
        killed.setProcessEnvironment(environment);
        killed.start(REPLACE_FILE, {target, "1000000"});
        QVERIFY(killed.waitForFinished());
        // CrashExit shows that the process died from the signal, and so that the preloaded rename
        // was really reached. A normal exit would make the checks below meaningless.
        QCOMPARE(killed.exitStatus(), QProcess::CrashExit);
        QCOMPARE(readFile(target), QByteArray("old"));
        // The two entries are the old target and the complete temporary file, which the second
        // process has to clear away.
        QCOMPARE(entries(dir->path()).size(), 2);

        QProcess writer;
        // This process starts without the preload, so its rename works. The 5 asks for five bytes,
        // which gives "nnnnn".
        writer.start(REPLACE_FILE, {target, "5"});
        QVERIFY(writer.waitForFinished());
        QCOMPARE(writer.exitCode(), 0);
        QCOMPARE(readFile(target), QByteArray("nnnnn"));
        QCOMPARE(entries(dir->path()), QStringList{"song.mp3"});
    }

    // What an interrupted replace of the program's own files left is removed; everything else,
    // the files themselves included, stays.
    void leftoversOfInterruptedReplacesAreRemoved() {
        // Each name misses the pattern in one point: "txt" and "abc" have 3 characters and
        // "toolong1" has 8 where 6 are due, "Nzp-cC" has a hyphen, mp3 is not among the extensions
        // given, DATI differs in case, and ".dati.NanUqA" has nothing before the extension. Of the
        // last two, one is a character short and the other lacks the leading dot.
        const QStringList kept{"Alpha.datl",        "Zarno.dati",        "Beta.datl.txt",  "Gamma.datl.toolong1",
                               "song.mp3.leNffZ",   "Delta.datl.abc",    ".dati.NanUqA",   "Zarno.DATI.NanUqA",
                               "Alpha.datl.Nzp-cC", ".Zarno.dati.zarno-Xy12Z", "Zarno.dati.zarno-Xy12Zw"};
        // Two shapes count as leftovers: a name with a given extension followed by a dot and six
        // letters or digits, and the same name with a leading dot and ".zarno-" before the six.
        const QStringList removed{"Alpha.datl.NzpAcC", "Zarno.dati.NanUqA", "Omega.datl.a1B2c3",
                                  ".Zarno.dati.zarno-Xy12Zw"};
        for (const QString& name : kept + removed) writeFile(dir->filePath(name), "x");
        AtomicFile::RemoveLeftovers(dir->path(), {"dati", "datl"});
        QStringList left = entries(dir->path()), expected = kept;
        // A folder listing ignores case when it sorts, and `kept` is in no particular order, so
        // both lists are sorted the same way before they are compared.
        left.sort();
        expected.sort();
        QCOMPARE(left, expected);
    }

    // A group leaves exactly the bytes the same writes make one by one, and writes them once:
    // until it ends, the file on disk is the old one.
    void groupWritesSameBytesOnce() {
        const QByteArray before = garbage() + "\r\n[NameTabSection]\r\nCount=2\r\nName1=a\r\nName2=b\r\n[fv]\r\nv=1\r\n";
        // The same edits run once without a group and once inside one, from the same starting
        // bytes. Deleting the section first means that the writes rebuild it at the end of the
        // file, behind [fv], so the order of the edits shows in the result.
        const auto edits = [&] {
            INI::DeleteSettingsSection(settingsPath(), "NameTabSection");
            INI::WriteSetting(settingsPath(), "NameTabSection", "Count", "3");
            INI::WriteSetting(settingsPath(), "NameTabSection", "SectTab", "2");
            for (int n = 1; n <= 3; ++n)
                INI::WriteSetting(settingsPath(), "NameTabSection", QStringLiteral("Name%1").arg(n), QString(n, u'x'));
            INI::WriteSetting(settingsPath(), "fv", "v", "2");
        };
        writeFile(settingsPath(), before);
        edits();
        const QByteArray oneByOne = readFile(settingsPath());

        writeFile(settingsPath(), before);
        {
            INI::Group group(settingsPath());
            edits();
            // Reading inside the group sees the edits not yet written: Name3 is "xxx", as each
            // name is x repeated n times. The next check reads the disk directly and still finds
            // the old bytes.
            QCOMPARE(INI::ReadSetting(settingsPath(), "NameTabSection", "Name3", Default), QStringLiteral("xxx"));
            QCOMPARE(readFile(settingsPath()), before);
            QCOMPARE(entries(dir->path()), QStringList{"Zarno.dati"});
        }
        // The group's destructor has run at the closing brace above, and this is where its single
        // write shows.
        QCOMPARE(readFile(settingsPath()), oneByOne);
    }

    // The file is read once, when the group opens; an inner group joins the outer one, and
    // another file is written as ever.
    void groupReadsFileOnceAndNests() {
        writeFile(settingsPath(), "[fv]\r\nv=1\r\n");
        const QString other = dir->filePath("other.dati");
        {
            INI::Group group(settingsPath());
            // With the file gone from the disk, the value 1 read next can come only from what the
            // group holds in memory.
            QVERIFY(QFile::remove(settingsPath()));
            QCOMPARE(INI::ReadSetting(settingsPath(), "fv", "v", Default), QStringLiteral("1"));
            {
                INI::Group inner(settingsPath());
                INI::WriteSetting(settingsPath(), "fv", "v", "2");
            }
            // The inner group has ended but the file is still absent, so the end of an inner group
            // does not write. The outer group creates the file with v=2 when it ends.
            QVERIFY(!QFile::exists(settingsPath()));
            // A group covers the one path it was opened with. This write goes to another path and
            // is on disk at once, as the next line checks.
            INI::WriteSetting(other, "o", "k", "v");
            QCOMPARE(readFile(other), QByteArray("[o]\r\nk=v\r\n"));
        }
        QCOMPARE(readFile(settingsPath()), QByteArray("[fv]\r\nv=2\r\n"));
    }

    // A failed write is reported with the file's path, once per failed replace, and the old file
    // stays; a group that changes nothing writes nothing and reports nothing.
    void failedWriteIsReported() {
        QStringList reported;
        SaveFailure::SetHandler([&](const QString& path) { reported << path; });
        // The handler refers to the local list `reported`, so it has to be taken out before that
        // list is destroyed. The guard is declared after the list and therefore runs first, on an
        // early return as well.
        const auto removeHandler = qScopeGuard([] { SaveFailure::SetHandler({}); });
        const QByteArray before("[fv]\r\nv=21\r\n");
        writeFile(settingsPath(), before);
        QVERIFY(QFile::setPermissions(settingsPath(), ReadOnly));
        INI::WriteSetting(settingsPath(), "fv", "v", "5");
        QCOMPARE(reported, QStringList{settingsPath()});
        {
            INI::Group group(settingsPath());
            // The value is the one already stored, so the group ends without trying a replace, and
            // the count stays at 1 although the file is still read-only.
            INI::WriteSetting(settingsPath(), "fv", "v", "21");
        }
        QCOMPARE(reported.size(), 1);
        bool committed = true;
        {
            INI::Group group(settingsPath());
            INI::WriteSetting(settingsPath(), "fv", "v", "6");
            INI::WriteSetting(settingsPath(), "fv", "w", "7");
            // Commit writes at once and returns whether it worked. The two edits make one failed
            // replace and so one report, and the destructor that follows must not try again, or
            // the count would reach 3 instead of 2.
            committed = group.Commit();
        }
        QVERIFY(!committed);
        QCOMPARE(reported.size(), 2);
        QCOMPARE(readFile(settingsPath()), before);

        // What cannot be read (here a folder in the file's place) is not rewritten, as that
        // would lose it: reported too.
        const QString unreadable = dir->filePath("folder.dati");
        // A folder at the path exists but cannot be read as a file, which differs from an absent
        // file: treating it as empty would mean writing over something unknown. The group reports
        // the path when it ends.
        QVERIFY(QDir().mkdir(unreadable));
        {
            INI::Group group(unreadable);
            INI::WriteSetting(unreadable, "fv", "v", "8");
        }
        QCOMPARE(reported.size(), 3);
        QCOMPARE(reported.last(), unreadable);
    }
};

// The tests need no windows, so this main sets up a plain QCoreApplication and runs without a
// display.
QTEST_GUILESS_MAIN(TstIni)
#include "tst_ini.moc"
