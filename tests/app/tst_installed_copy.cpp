// The program installed with `cmake --install` into a prefix of its own, as a distribution
// installs it: the desktop file and the icons where the desktop looks for them, and the installed
// copy run from a program folder nobody may write, keeping its settings and playlists in the
// user's own folders.
#include "DesktopSession.h"
#include "ImmutableFolders.h"
#include "PlayerCopy.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

// Installs the build once into a temporary prefix, then looks at the result from three sides: the
// desktop entry, the icons and a real run of the program. The tests share that prefix and only
// read from it, so none depends on another having run first. The run starts the player on the
// desktop made in initTestCase, and its settings and playlists are sent to a second temporary
// folder, where the test looks for them after the program has ended.
class TestInstalledCopy : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void desktopFileIsValid_andNamesTheProgram();
    void iconsComeAtTheStandardSizes();
    void installedCopyRunsFromAReadOnlyFolder();

private:
    QString installed(const QString& relative) const { return prefix_.filePath(relative); }
    QString programFolder() const;

    QTemporaryDir prefix_;
    QTemporaryDir home_;
    std::unique_ptr<DesktopSession> desktop_;
};

void TestInstalledCopy::initTestCase() {
    bool missing = false;
    const QString problem = StartPlayerDesktop(desktop_, &missing);
    // Tested before the problem text, which serves both cases: as the reason for a skip here, or
    // as the message of a failure below.
    if (missing)
        QSKIP(qPrintable(problem));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QProcess install;
    install.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    install.start(QStringLiteral("cmake"), {QStringLiteral("--install"), QStringLiteral(ZARNO_BUILD_DIR),
                                            QStringLiteral("--prefix"), prefix_.path()});
    // False also when cmake could not be started, so the exit code below is that of a process that
    // ran.
    QVERIFY(install.waitForFinished(60000));
    QCOMPARE(install.exitCode(), 0);
}

void TestInstalledCopy::cleanupTestCase() { desktop_.reset(); }

// The folder the executable was installed in, found through the link on the path.
QString TestInstalledCopy::programFolder() const {
    // canonicalFilePath() follows the links and is empty for a file that does not exist, so the
    // result means something only after a successful install.
    return QFileInfo(QFileInfo(installed(QStringLiteral("bin/zarno"))).canonicalFilePath()).path();
}

void TestInstalledCopy::desktopFileIsValid_andNamesTheProgram() {
    const QString entry = installed(QStringLiteral("share/applications/zarno.desktop"));
    QVERIFY(QFile::exists(entry));
    // Comes after the existence check, so a missing entry fails even on a machine without the
    // tool.
    if (QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty())
        QSKIP("desktop-file-validate is not installed");
    QProcess validate;
    validate.start(QStringLiteral("desktop-file-validate"), {entry});
    QVERIFY(validate.waitForFinished(10000));
    // Compared as text, so that a complaint which leaves the exit code at 0 still fails, and the
    // failure shows its words.
    QCOMPARE(QString::fromUtf8(validate.readAllStandardOutput() + validate.readAllStandardError()), QString());
    QCOMPARE(validate.exitCode(), 0);
    QFile file(entry);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    QVERIFY(lines.contains(QStringLiteral("Exec=zarno %F")));
    const QStringList mimeLines = lines.filter(QRegularExpression(QStringLiteral("^MimeType=")));
    QCOMPARE(mimeLines.size(), 1);
    // The nine characters of "MimeType=" are cut off. A closing semicolon would give an empty last
    // type, which SkipEmptyParts drops.
    const QStringList types = mimeLines.first().mid(9).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const char* type : {"audio/mpeg", "audio/flac", "audio/x-vorbis+ogg", "audio/x-wav", "audio/x-aiff",
                             "audio/x-ape", "audio/x-ms-wma", "audio/x-mod", "audio/x-xm", "audio/x-s3m", "audio/x-it",
                             "audio/x-mtm", "audio/x-mo3", "audio/x-umx", "audio/x-mp2", "audio/x-mp1"})
        QVERIFY2(types.contains(QLatin1String(type)), type);
}

void TestInstalledCopy::iconsComeAtTheStandardSizes() {
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // A missing or unreadable file gives a null image of size 0x0, so the size comparison also
        // proves that the icon is there.
        const QImage icon(installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/zarno.png").arg(size)));
        QCOMPARE(icon.size(), QSize(size, size));
        QVERIFY(icon.pixelColor(size / 2, size / 8).alpha() > 0);  // drawn, not empty
    }
}

void TestInstalledCopy::installedCopyRunsFromAReadOnlyFolder() {
    const QString folder = programFolder();
    for (const char* plugIn : {"libKestrum.so", "libZarnoMpg123.so", "libZarnoFfmpeg.so", "libZarnoOpenmpt.so", "libZarnoTaglib.so", "libZarnoSdlOutput.so"})
        QVERIFY2(QFile::exists(folder + QStringLiteral("/PlugIns/") + QLatin1String(plugIn)), plugIn);
    QVERIFY(QFile::exists(folder + QStringLiteral("/Readme.txt")));
    // Declared before the process, so on an early return the process is destroyed first, and
    // QProcess kills a program that still runs.
    const ImmutableFolders readOnly({folder, folder + QStringLiteral("/PlugIns")});
    if (!readOnly.Held())
        QSKIP("the program folder cannot be made read-only here (chattr needs root)");

    QProcess program;
    QProcessEnvironment environment = desktop_->ProgramEnvironment();
    environment.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    environment.remove(QStringLiteral("ZARNO_PLUGINS_DIR"));  // the installed copy finds its own
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home_.filePath(QStringLiteral("data")));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    DesktopSession::TieToTestProcess(program);
    program.start(installed(QStringLiteral("bin/zarno")), QStringList());
    QVERIFY(program.waitForStarted());
    QStringList windows;
    // The assignment is repeated at each try, so after the wait the list holds the windows of the
    // last look.
    QTRY_VERIFY_WITH_TIMEOUT(!(windows = desktop_->VisibleWindows(program.processId(), PlayerCopy::WindowTitle)).isEmpty(),
                             PlayerCopy::WindowTimeoutMs);
    QVERIFY(desktop_->Close(windows.first()));
    QVERIFY(program.waitForFinished(PlayerCopy::ExitTimeoutMs));
    QCOMPARE(program.exitCode(), 0);

    QVERIFY(QFile::exists(home_.filePath(QStringLiteral("config/zarno/Zarno.dati"))));
    QVERIFY(QDir(home_.filePath(QStringLiteral("data/zarno/PlayList"))).exists());
    // Also catches a Data folder that the install itself put beside the program.
    QVERIFY(!QDir(folder + QStringLiteral("/Data")).exists());
}

QTEST_GUILESS_MAIN(TestInstalledCopy)
#include "tst_installed_copy.moc"
