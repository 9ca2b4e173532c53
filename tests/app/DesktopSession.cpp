/*
 * Runs a private X server, openbox and optionally a panel as child processes, and acts on windows
 * through short runs of command-line tools. Starting the server yields display_, which
 * ProgramEnvironment hands to the programs started later, so the server has to come up before
 * anything else. Window queries and actions go through runTool, which blocks until the tool ends
 * or its time is up, and turn its printed text into Qt values. Startup is confirmed by polling
 * such tools until one succeeds, and teardown ends the clients before the server.
 */
#include "DesktopSession.h"

#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <optional>

namespace {
// Bounds each startup wait separately: Start may spend 20 s on Xvfb and then another 20 s on
// openbox.
constexpr int StartTimeoutMs = 20000;
// Limits one tool run, and also the wait for a killed process in stop.
constexpr int ToolTimeoutMs = 10000;
constexpr int PollIntervalMs = 50;
constexpr int SearchAttempts = 5;

// Reads the display number Xvfb writes, followed by a newline, once it accepts connections.
std::optional<QString> readDisplayNumber(int descriptor, QDeadlineTimer deadline) {
    // The number may arrive in pieces, so bytes are gathered until the newline: "9" followed by
    // "9\n" gives "99".
    QByteArray text;
    while (!text.contains('\n')) {
        pollfd entry{descriptor, POLLIN, 0};
        // The time left shrinks with each round and is 0 once the deadline has passed, so poll
        // then returns 0 immediately. A closed write end wakes poll too, and read answers that
        // with 0.
        if (poll(&entry, 1, int(deadline.remainingTime())) <= 0)
            return std::nullopt;
        char buffer[32];
        const ssize_t count = read(descriptor, buffer, sizeof buffer);
        if (count <= 0)
            return std::nullopt;  // the server ended without naming a display
        text.append(buffer, count);
    }
    return QString::fromLatin1(text.trimmed());
}

// Kills without a chance to clean up, then waits so the process is reaped before its object goes.
// A null pointer is accepted and the pointer is null afterwards, so stopping twice, or stopping
// what was never started, does nothing.
void stop(std::unique_ptr<QProcess>& process) {
    if (!process)
        return;
    process->kill();
    process->waitForFinished(ToolTimeoutMs);
    process.reset();
}
}  // namespace

DesktopSession::~DesktopSession() {
    stop(panel_);
    stop(windowManager_);
    stop(server_);
}

QString DesktopSession::MissingTool() {
    // The first tool absent in this order is the one reported. tint2 is not looked for; without it
    // StartPanel returns false.
    for (const char* tool : {"Xvfb", "openbox", "xdotool", "wmctrl", "xprop"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QString::fromLatin1(tool);
    return QString();
}

// The order matters: openbox needs the display_ that startServer sets. When the server fails,
// openbox is not tried and the server's error stands.
bool DesktopSession::Start(QString* error) { return startServer(error) && startWindowManager(error); }

// tint2 names its panel window's class "tint2"; xdotool finds it once the panel is mapped.
bool DesktopSession::StartPanel(const QString& config, QString* error) {
    // The old panel must be gone first, or the search below could find its window and report the
    // new panel as shown.
    StopPanel();
    panel_ = std::make_unique<QProcess>();
    panel_->setProcessEnvironment(ProgramEnvironment());
    panel_->setStandardOutputFile(QProcess::nullDevice());
    panel_->setStandardErrorFile(QProcess::nullDevice());
    TieToTestProcess(*panel_);
    panel_->start(QStringLiteral("tint2"), {QStringLiteral("-c"), config});
    const QStringList search{QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--classname"),
                             QStringLiteral("^tint2$")};
    const QDeadlineTimer deadline(StartTimeoutMs);
    while (!runTool(QStringLiteral("xdotool"), search).succeeded) {
        // Tested only after a failed search, so a panel that shows up late but is found still
        // counts. On failure panel_ keeps the process until the next StopPanel or the destructor.
        if (deadline.hasExpired() || panel_->state() == QProcess::NotRunning) {
            *error = QStringLiteral("tint2 did not show its panel on display ") + display_;
            return false;
        }
        QThread::msleep(PollIntervalMs);
    }
    return true;
}

void DesktopSession::StopPanel() { stop(panel_); }

QProcessEnvironment DesktopSession::ProgramEnvironment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // DirectThisProcessHere sets this variable in the test process, and systemEnvironment would
    // pass it on to the program.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("DISPLAY"), display_);
    return environment;
}

// Call after Start, since display_ is empty until the server has named its display.
void DesktopSession::DirectThisProcessHere() const {
    qputenv("DISPLAY", display_.toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
}

void DesktopSession::TieToTestProcess(QProcess& process) {
    // Runs in the child between fork and exec, so it must be set before start; the setting
    // survives the exec. The kernel sends the signal when the thread that started the child ends,
    // so that thread has to last as long as the child is needed. A QProcess holds one modifier,
    // and setting another replaces this one.
    process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

// xdotool walks the window tree and gives up with an X error when a window vanishes during the
// walk, as a frame does while the window manager tears it down; such a search is repeated.
QStringList DesktopSession::VisibleWindows(qint64 pid, const QString& title) const {
    // With --all a window must match both the pid and the name. The title is used as a regular
    // expression between ^ and $: "Zarno" matches only that whole title, while ".*", as
    // PlayerCopy::Dialogs passes, matches any.
    const QStringList arguments{QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                                QStringLiteral("--pid"),  QString::number(pid),   QStringLiteral("--name"),
                                QLatin1Char('^') + title + QLatin1Char('$')};
    ToolRun search;
    for (int attempt = 0; attempt < SearchAttempts; ++attempt) {
        search = runTool(QStringLiteral("xdotool"), arguments);
        // Only an X error is worth another try; a search that simply finds nothing also fails, and
        // leaves the loop at once with an empty list.
        if (!search.errors.contains(QStringLiteral("X Error")))
            break;
    }
    return search.succeeded ? search.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts) : QStringList();
}

QString DesktopSession::WindowType(const QString& window) const {
    const ToolRun query =
        runTool(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_NET_WM_WINDOW_TYPE")});
    // Keeps what follows " = " in the answer. A window without the property gets an answer with no
    // " = ", which gives an empty string.
    return query.succeeded ? query.output.section(QStringLiteral(" = "), 1).trimmed() : QString();
}

// With -i the window is taken as an id, not a title. True means the request was sent; the window
// may still be open when this returns.
bool DesktopSession::Close(const QString& window) const {
    return runTool(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-c"), window}).succeeded;
}

void DesktopSession::PressKey(const QString& window, const QString& key) const {
    runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--window"), window, key});
}

// xdotool's "getwindowgeometry --shell" answer as name and number pairs (X, Y, WIDTH, HEIGHT).
QMap<QString, int> DesktopSession::windowGeometry(const QString& window) const {
    const ToolRun query =
        runTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
    // A line such as "WIDTH=640" becomes the pair WIDTH, 640. After a failed run the pairs are
    // dropped, so callers can take an empty map as failure.
    QMap<QString, int> values;
    for (const QString& line : query.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        values.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1).toInt());
    return query.succeeded ? values : QMap<QString, int>();
}

QSize DesktopSession::WindowSize(const QString& window) const {
    const QMap<QString, int> geometry = windowGeometry(window);
    return geometry.isEmpty() ? QSize() : QSize(geometry.value(QStringLiteral("WIDTH")), geometry.value(QStringLiteral("HEIGHT")));
}

QPoint DesktopSession::WindowPosition(const QString& window) const {
    const QMap<QString, int> geometry = windowGeometry(window);
    // A window can really sit at (0, 0), which is what a default QPoint holds, so failure needs
    // another value.
    return geometry.isEmpty() ? QPoint(-1, -1) : QPoint(geometry.value(QStringLiteral("X")), geometry.value(QStringLiteral("Y")));
}

QSize DesktopSession::FrameExtents(const QString& window) const {
    const ToolRun query =
        runTool(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_NET_FRAME_EXTENTS")});
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
    const QStringList sides = query.output.section(QStringLiteral(" = "), 1).split(QLatin1Char(','));
    // An undecorated window can report four zeros and gives a valid 0 x 0, while failure gives an
    // invalid QSize. For example "1, 1, 22, 5" gives 2 x 27.
    if (!query.succeeded || sides.size() != 4)
        return QSize();
    return QSize(sides[0].trimmed().toInt() + sides[1].trimmed().toInt(),
                 sides[2].trimmed().toInt() + sides[3].trimmed().toInt());
}

bool DesktopSession::Unmaximise(const QString& window) const {
    return runTool(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-r"), window, QStringLiteral("-b"),
                                              QStringLiteral("remove,maximized_vert,maximized_horz")})
        .succeeded;
}

bool DesktopSession::Activate(const QString& window) const {
    // With --sync xdotool waits until the window is active; if that never happens, runTool's time
    // limit ends the wait with false.
    return runTool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window})
        .succeeded;
}

bool DesktopSession::ClickAt(const QString& window, int x, int y, int button, int repeat) const {
    // Move and click are chained in one xdotool run, so no other tool run of this session comes
    // between them. Repeated clicks are 80 ms apart, close enough to count as a double click.
    return runTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                                               QString::number(x), QString::number(y), QStringLiteral("click"),
                                               QStringLiteral("--repeat"), QString::number(repeat),
                                               QStringLiteral("--delay"), QStringLiteral("80"), QString::number(button)})
        .succeeded;
}

QStringList DesktopSession::ProgramWindows(qint64 pid) const {
    const ToolRun search = runTool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--all"),
                                                               QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                                               QString::number(pid)});
    return search.succeeded ? search.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts) : QStringList();
}

bool DesktopSession::MovePointer(const QString& window, int x, int y) const {
    return runTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                                               QString::number(x), QString::number(y)})
        .succeeded;
}

bool DesktopSession::MovePointerBy(int dx, int dy) const {
    // The "--" ends the options, so a negative offset such as -5 is not read as one.
    return runTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove_relative"), QStringLiteral("--"),
                                               QString::number(dx), QString::number(dy)})
        .succeeded;
}

// The X server keeps the button down after xdotool exits, so pointer moves made before
// ReleaseLeftButton act as a drag.
bool DesktopSession::PressLeftButton() const {
    return runTool(QStringLiteral("xdotool"), {QStringLiteral("mousedown"), QStringLiteral("1")}).succeeded;
}

bool DesktopSession::ReleaseLeftButton() const {
    return runTool(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), QStringLiteral("1")}).succeeded;
}

bool DesktopSession::Type(const QString& text, const QStringList& keys) const {
    // xdotool's type takes every word after it as text, so the keys go in a second run.
    const QStringList arguments{QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text};
    // Keys are pressed only if the typing succeeded; an empty list skips the second run, as
    // xdotool's key needs at least one name.
    return runTool(QStringLiteral("xdotool"), arguments).succeeded && (keys.isEmpty() || Keys(keys));
}

bool DesktopSession::Keys(const QStringList& keys) const {
    return runTool(QStringLiteral("xdotool"), QStringList{QStringLiteral("key")} + keys).succeeded;
}

DesktopSession::ToolRun DesktopSession::runTool(const QString& tool, const QStringList& arguments) const {
    QProcess process;
    process.setProcessEnvironment(ProgramEnvironment());
    process.start(tool, arguments);
    ToolRun run;
    // The exit status and code mean something only once the process has finished, so the wait
    // comes first. It is false both for a tool that could not start and for one still running
    // after 10 s, which the QProcess destructor then kills.
    run.succeeded = process.waitForFinished(ToolTimeoutMs) && process.exitStatus() == QProcess::NormalExit
                    && process.exitCode() == 0;
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    // Read after failures as well, because VisibleWindows looks for X errors in a failed search.
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Xvfb picks a free display itself and names it on the descriptor given with -displayfd; the
// descriptor is made inheritable in the child only, so no other child keeps the pipe open.
bool DesktopSession::startServer(QString* error) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        *error = QStringLiteral("cannot make a pipe for Xvfb");
        return false;
    }
    const int writeEnd = ends[1];
    server_ = std::make_unique<QProcess>();
    server_->setStandardOutputFile(QProcess::nullDevice());
    server_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Repeats the call from TieToTestProcess, since this modifier takes the place of that one.
    // Clearing the descriptor flags removes close-on-exec, so the pipe's write end stays open in
    // Xvfb.
    server_->setChildProcessModifier([writeEnd] {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        fcntl(writeEnd, F_SETFD, 0);
    });
    server_->start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QString::number(writeEnd), QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    // The child has its own copy by now. Were this one left open, an Xvfb that died early would
    // not end the pipe, and the read would wait for the whole timeout.
    close(writeEnd);
    const std::optional<QString> number = readDisplayNumber(ends[0], QDeadlineTimer(StartTimeoutMs));
    close(ends[0]);
    if (!number) {
        *error = QStringLiteral("Xvfb did not come up: ") + server_->errorString();
        return false;
    }
    // Turns "99" into ":99"; from here on ProgramEnvironment describes a usable display.
    display_ = QLatin1Char(':') + *number;
    return true;
}

// openbox takes over the screen a moment after it starts; wmctrl names the manager only then.
bool DesktopSession::startWindowManager(QString* error) {
    windowManager_ = std::make_unique<QProcess>();
    windowManager_->setProcessEnvironment(ProgramEnvironment());
    windowManager_->setStandardOutputFile(QProcess::nullDevice());
    windowManager_->setStandardErrorFile(QProcess::nullDevice());
    TieToTestProcess(*windowManager_);
    windowManager_->start(QStringLiteral("openbox"), QStringList());
    const QDeadlineTimer deadline(StartTimeoutMs);
    // Each round is a full wmctrl run, which fails until a manager has announced itself on the
    // display.
    while (!runTool(QStringLiteral("wmctrl"), {QStringLiteral("-m")}).succeeded) {
        if (deadline.hasExpired() || windowManager_->state() == QProcess::NotRunning) {
            *error = QStringLiteral("openbox did not take over display ") + display_;
            return false;
        }
        QThread::msleep(PollIntervalMs);
    }
    return true;
}
