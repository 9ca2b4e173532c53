// The built player started as a user starts it: copied into a folder of its own and run on an
// X desktop with a window manager, closed through the window manager's close command.
#include "DesktopSession.h"
#include "INI.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

namespace {
const QString WindowTitle = QStringLiteral("Zarno");
constexpr int WindowTimeoutMs = 20000;
constexpr int ExitTimeoutMs = 20000;
constexpr int PollIntervalMs = 100;

// Copies the built program folder (executable, help text, plug-ins) into `target`.
bool copyProgramFolder(const QString& target) {
    const QDir source(QStringLiteral(ZARNO_PROGRAM_DIR));
    QDirIterator entries(source.path(), QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        const QString copy = target + QLatin1Char('/') + source.relativeFilePath(entry.filePath());
        const bool copied = entry.isDir() ? QDir().mkpath(copy) : QFile::copy(entry.filePath(), copy);
        if (!copied)
            return false;
    }
    return QFile::exists(target + QStringLiteral("/Zarno"));
}

}  // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void firstStartMakesDataFolders_closingSavesSettings();
    void secondCopyTellsItIsRunning_andSavesNothing();

private:
    QProcess& startProgram();
    QStringList awaitWindows(const QProcess& program) const;
    QString settingsPath() const { return programFolder_->filePath(QStringLiteral("Data/Zarno.dati")); }

    std::unique_ptr<DesktopSession> desktop_;
    std::unique_ptr<QTemporaryDir> programFolder_;
    std::vector<std::unique_ptr<QProcess>> programs_;
};

void TestEndToEnd::initTestCase() {
    const QString missing = DesktopSession::MissingTool();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing + QStringLiteral(" is not installed")));
    QVERIFY2(QFile::exists(QStringLiteral(ZARNO_PROGRAM_DIR "/Zarno")), "the program is not built");
    desktop_ = std::make_unique<DesktopSession>();
    QString error;
    QVERIFY2(desktop_->Start(&error), qPrintable(error));
}

void TestEndToEnd::init() {
    programFolder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(programFolder_->isValid());
    QVERIFY(copyProgramFolder(programFolder_->path()));
}

void TestEndToEnd::cleanup() {
    for (const auto& program : programs_) {
        program->kill();
        program->waitForFinished(ExitTimeoutMs);
    }
    programs_.clear();
    programFolder_.reset();
}

void TestEndToEnd::cleanupTestCase() { desktop_.reset(); }

// A copy of the player from the test's program folder, on the test's desktop.
QProcess& TestEndToEnd::startProgram() {
    auto program = std::make_unique<QProcess>();
    QProcessEnvironment environment = desktop_->ProgramEnvironment();
    environment.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    program->setProcessEnvironment(environment);
    program->setWorkingDirectory(programFolder_->path());
    program->setProcessChannelMode(QProcess::ForwardedChannels);
    DesktopSession::TieToTestProcess(*program);
    program->start(programFolder_->filePath(QStringLiteral("Zarno")), QStringList());
    programs_.push_back(std::move(program));
    return *programs_.back();
}

// The program's visible windows titled "Zarno", once there is at least one; none when the
// program ends or shows none in time.
QStringList TestEndToEnd::awaitWindows(const QProcess& program) const {
    const QDeadlineTimer deadline(WindowTimeoutMs);
    while (program.state() == QProcess::Running && !deadline.hasExpired()) {
        const QStringList windows = desktop_->VisibleWindows(program.processId(), WindowTitle);
        if (!windows.isEmpty())
            return windows;
        QTest::qWait(PollIntervalMs);
    }
    return QStringList();
}

void TestEndToEnd::firstStartMakesDataFolders_closingSavesSettings() {
    QProcess& program = startProgram();
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
    const QStringList windows = awaitWindows(program);
    QCOMPARE(windows.size(), 1);

    const QDir folder(programFolder_->path());
    QVERIFY(folder.exists(QStringLiteral("Data")));
    QVERIFY(folder.exists(QStringLiteral("Data/PlayList")));
    QVERIFY2(!QFile::exists(settingsPath()), "settings are written when the window closes, not before");

    QVERIFY(desktop_->Close(windows.first()));
    QVERIFY2(program.waitForFinished(ExitTimeoutMs), "the program did not end after its window was closed");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);

    const auto stored = [&](const char* section, const QString& key) {
        return INI::ReadSetting(settingsPath(), QLatin1String(section), key, QStringLiteral("<absent>"));
    };
    for (int key = 5; key <= 8; ++key)
        QVERIFY2(stored("ColumnWidth", QString::number(key)).toInt() > 0,
                 qPrintable(QStringLiteral("no window geometry under key %1").arg(key)));
    QCOMPARE(stored("ColumnWidth", QStringLiteral("4")), QStringLiteral("0"));
    QCOMPARE(stored("x_list", QStringLiteral("PanelInfo")), QStringLiteral("0"));
}

void TestEndToEnd::secondCopyTellsItIsRunning_andSavesNothing() {
    QProcess& first = startProgram();
    QVERIFY2(first.waitForStarted(), qPrintable(first.errorString()));
    const QStringList mainWindows = awaitWindows(first);
    QCOMPARE(mainWindows.size(), 1);

    QProcess& second = startProgram();
    QVERIFY2(second.waitForStarted(), qPrintable(second.errorString()));
    const QStringList messages = awaitWindows(second);
    QCOMPARE(messages.size(), 1);
    const QString type = desktop_->WindowType(messages.first());
    QVERIFY2(type.startsWith(QStringLiteral("_NET_WM_WINDOW_TYPE_DIALOG")),
             qPrintable(QStringLiteral("the second copy showed a window of type ") + type));
    QCOMPARE(second.state(), QProcess::Running);  // the message waits for the user

    desktop_->PressKey(messages.first(), QStringLiteral("Return"));
    QVERIFY2(second.waitForFinished(ExitTimeoutMs), "the second copy did not end after its message was dismissed");
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);

    QVERIFY2(!QFile::exists(settingsPath()), "the second copy wrote settings");
    QCOMPARE(first.state(), QProcess::Running);
    QCOMPARE(desktop_->VisibleWindows(first.processId(), WindowTitle), mainWindows);
}

QTEST_GUILESS_MAIN(TestEndToEnd)
#include "tst_end_to_end.moc"
