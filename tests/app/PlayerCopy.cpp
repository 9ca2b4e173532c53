/*
 * Runs the player from its own copy of the build folder on a DesktopSession, and waits for its
 * windows and dialogs. StartPlayerDesktop brings up the desktop, Prepare fills the folder, and
 * Start launches a program from it; the remaining methods take that process and poll the desktop
 * by its process id. The waits end on a deadline, so a player that shows nothing gives an empty
 * result instead of a hang.
 */
#include "PlayerCopy.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QtTest>

namespace {
constexpr int PollIntervalMs = 100;
}  // namespace

const QString PlayerCopy::WindowTitle = QStringLiteral("Zarno");

// Returns an empty string on success and the reason otherwise. `missing` is true only for an
// absent tool, so a caller can tell that from an unbuilt program or a desktop that failed to
// start.
QString StartPlayerDesktop(std::unique_ptr<DesktopSession>& desktop, bool* missing) {
    const QString tool = DesktopSession::MissingTool();
    *missing = !tool.isEmpty();
    if (*missing)
        return tool + QStringLiteral(" is not installed");
    if (!QFile::exists(QStringLiteral(ZARNO_PROGRAM_DIR "/Zarno")))
        return QStringLiteral("the program is not built");
    desktop = std::make_unique<DesktopSession>();
    QString error;
    return desktop->Start(&error) ? QString() : error;
}

PlayerCopy::~PlayerCopy() {
    for (const auto& program : programs_) {
        program->kill();
        program->waitForFinished(ExitTimeoutMs);
    }
}

bool PlayerCopy::Prepare() {
    if (!folder_.isValid())
        return false;
    const QDir source(QStringLiteral(ZARNO_PROGRAM_DIR));
    QDirIterator entries(source.path(), QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        const QString copy = FilePath(source.relativeFilePath(entry.filePath()));
        // QFile::copy makes no folders, so folder entries go through mkpath. It also refuses to
        // overwrite, so a file already in the folder makes Prepare return false.
        const bool copied = entry.isDir() ? QDir().mkpath(copy) : QFile::copy(entry.filePath(), copy);
        if (!copied)
            return false;
    }
    // An empty or absent source folder never enters the loop, so the program itself is checked
    // for.
    return QFile::exists(FilePath(QStringLiteral("Zarno")));
}

QProcess& PlayerCopy::Start(const QProcessEnvironment& extra, const QStringList& arguments) {
    auto program = std::make_unique<QProcess>();
    QProcessEnvironment environment = desktop_.ProgramEnvironment();
    environment.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    // Inserted last, so `extra` can override the values set above, the dummy sound driver
    // included.
    environment.insert(extra);
    program->setProcessEnvironment(environment);
    program->setWorkingDirectory(Folder());
    program->setProcessChannelMode(QProcess::ForwardedChannels);
    DesktopSession::TieToTestProcess(*program);
    program->start(FilePath(QStringLiteral("Zarno")), arguments);
    // The process id is known only once the program has started, and AwaitWindows searches by it.
    program->waitForStarted();
    programs_.push_back(std::move(program));
    // Only the pointer was moved, not the process, so the reference stays good while later Starts
    // add more.
    return *programs_.back();
}

QStringList PlayerCopy::AwaitWindows(const QProcess& program, const QString& title) const {
    const QDeadlineTimer deadline(WindowTimeoutMs);
    while (program.state() == QProcess::Running && !deadline.hasExpired()) {
        const QStringList windows = desktop_.VisibleWindows(program.processId(), title);
        if (!windows.isEmpty())
            return windows;
        // qWait runs the event loop, through which QProcess learns that the program ended; a plain
        // sleep would leave state() at Running.
        QTest::qWait(PollIntervalMs);
    }
    return QStringList();
}

QStringList PlayerCopy::Dialogs(const QProcess& program) const {
    QStringList dialogs;
    for (const QString& window : desktop_.VisibleWindows(program.processId(), QStringLiteral(".*")))
        if (desktop_.WindowType(window).startsWith(QStringLiteral("_NET_WM_WINDOW_TYPE_DIALOG")))
            dialogs << window;
    return dialogs;
}

QString PlayerCopy::ClickForDialog(const QProcess& program, const QString& mainWindow, int x, int y) const {
    // A click that brings no dialog within 2 s is repeated, up to five clicks in all. A dialog
    // that was already open is returned as well.
    constexpr int Attempts = 5, AttemptMs = 2000;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        desktop_.ClickAt(mainWindow, x, y);
        const QDeadlineTimer deadline(AttemptMs);
        while (!deadline.hasExpired() && program.state() == QProcess::Running) {
            const QStringList dialogs = Dialogs(program);
            if (!dialogs.isEmpty())
                return dialogs.first();
            QTest::qWait(PollIntervalMs);
        }
    }
    return QString();
}

// True at the first look that finds no dialog, which may be immediately, so call it only once the
// dialog has been seen.
bool PlayerCopy::AwaitDialogsGone(const QProcess& program) const {
    const QDeadlineTimer deadline(WindowTimeoutMs);
    while (!deadline.hasExpired()) {
        if (Dialogs(program).isEmpty())
            return true;
        QTest::qWait(PollIntervalMs);
    }
    return false;
}
