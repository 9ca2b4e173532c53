// The mini-player's slot in the desktop's panel. The layout rule on its own; the module off X11;
// and a real desktop of our own (Xvfb, openbox and a tint2 panel) that the test process itself
// runs on, where the window lands is read back from the X server with xwininfo and xprop.
#include "DesktopSession.h"
#include "TrayIconsProgram.h"
#include "modTaskBarForm.h"

#include <QApplication>
#include <QRegularExpression>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace modTaskBarForm;

namespace {

// The mini-player's size.
const QSize MiniPlayer(111, 26);
// The test desktop's screen, and the panel tests/support/tint2rc puts on it.
const QSize Screen(1280, 1024);
// Works out as (0, 994, 1280, 30). The tests on the real panel first check that the panel lies
// exactly here.
const QRect BottomPanel(0, Screen.height() - 30, Screen.width(), 30);
const QRect LeftPanel(0, 0, 30, 1024);
// Long enough for several of the follower's 70 ms ticks.
constexpr int SeveralTicksMs = 400;

// The desktop the real-panel tests run on, started before the application picks its platform.
struct TestDesktop {
    // Null when a tool is missing or a platform was named on the command line; kept, with
    // `problem` filled in, when the start itself failed.
    std::unique_ptr<DesktopSession> session;
    // Why it did not start; `missing` when a tool is not installed, and the tests then skip.
    QString problem;
    bool missing = false;
};

// Looks for the tools first and names only the first one missing. A missing tool leads to skipped
// tests, while a session that fails to start leads to a failed one, so the two are reported apart.
TestDesktop StartDesktop() {
    TestDesktop desktop;
    QString tool = DesktopSession::MissingTool();
    for (const char* needed : {"tint2", "xwininfo"})
        if (tool.isEmpty() && QStandardPaths::findExecutable(QString::fromLatin1(needed)).isEmpty())
            tool = QString::fromLatin1(needed);
    desktop.missing = !tool.isEmpty();
    if (desktop.missing) {
        desktop.problem = tool + QStringLiteral(" is not installed");
        return desktop;
    }
    desktop.session = std::make_unique<DesktopSession>();
    // This process is pointed at the new display only after a successful start, and before
    // QApplication exists, since the application connects to its display when it is made.
    if (desktop.session->Start(&desktop.problem))
        desktop.session->DirectThisProcessHere();
    return desktop;
}

// A window that counts the mouse presses and the keys it gets.
class PressCounter : public QWidget {
public:
    int presses = 0;
    int keys = 0;

protected:
    // The event is only counted, not passed to the base class, so it stays accepted and goes no
    // further.
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void keyPressEvent(QKeyEvent*) override { ++keys; }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// The rule and the module off X11: no server needed.

class TestSlotRule : public QObject {
    Q_OBJECT

private slots:
    void slotFor_data();
    void slotFor();
    void offX11_noPanelAndNothingHappens();
};

void TestSlotRule::slotFor_data() {
    QTest::addColumn<QRect>("taskbar");
    QTest::addColumn<QRect>("notify");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("fit");
    QTest::addColumn<QRect>("slot");

    // The tray's left edge is 1200, so a window 111 wide starts at 1200 - 111 = 1089, and 994 + 4
    // gives the top, 998. Without a tray the panel's end, 1280, takes the place of 1200: 1280 -
    // 111 = 1169.
    const QRect bottomTray(1200, 994, 80, 30);
    QTest::newRow("horizontal: the gap ending at the tray, 4 below the top")
        << BottomPanel << bottomTray << MiniPlayer << false << QRect(1089, 998, 111, 26);
    QTest::newRow("horizontal at the top") << QRect(0, 0, 1280, 30) << QRect(1000, 0, 50, 30) << MiniPlayer << false
                                           << QRect(889, 4, 111, 26);
    QTest::newRow("horizontal, no tray: the panel's end") << BottomPanel << QRect() << MiniPlayer << false
                                                         << QRect(1169, 998, 111, 26);
    // On a vertical panel the same rule runs downwards: 950 - 26 = 924 for the top, and 4 in from
    // the panel's left side.
    QTest::newRow("vertical: above the tray, 4 from the left")
        << LeftPanel << QRect(0, 950, 30, 74) << MiniPlayer << false << QRect(4, 924, 111, 26);
    // Without fit the slot keeps its full size even where it sticks out: 1254 + 111 goes past the
    // screen's 1280.
    QTest::newRow("vertical on the right, no tray") << QRect(1250, 0, 30, 1024) << QRect() << MiniPlayer << false
                                                    << QRect(1254, 998, 111, 26);
    // Fit limits only the side across the panel: 24 - 6 = 18 high here, and 30 - 6 = 24 wide on
    // the vertical panel below. The length along the panel stays as asked.
    QTest::newRow("fit narrows the height to a thin panel less 6")
        << QRect(0, 1000, 1280, 24) << QRect() << MiniPlayer << true << QRect(1169, 1004, 111, 18);
    QTest::newRow("fit keeps a window thinner than that")
        << BottomPanel << bottomTray << QSize(111, 20) << true << QRect(1089, 998, 111, 20);
    QTest::newRow("fit narrows the width on a vertical panel")
        << LeftPanel << QRect() << MiniPlayer << true << QRect(4, 998, 24, 26);
    // 6 - 6 leaves no height, so the answer is an empty rectangle and not one of zero or negative
    // height at a real place.
    QTest::newRow("fit on a panel too thin for anything") << QRect(0, 1018, 1280, 6) << QRect() << MiniPlayer << true
                                                          << QRect();
    // Equal sides make the panel neither horizontal nor vertical, and no slot is given.
    QTest::newRow("square panel") << QRect(0, 0, 64, 64) << QRect(40, 0, 24, 64) << MiniPlayer << false << QRect();
    QTest::newRow("no panel") << QRect() << QRect() << MiniPlayer << false << QRect();
}

void TestSlotRule::slotFor() {
    QFETCH(QRect, taskbar);
    QFETCH(QRect, notify);
    QFETCH(QSize, size);
    QFETCH(bool, fit);
    QFETCH(QRect, slot);
    // The band is left empty: the expected slots follow from the panel and its tray alone.
    QCOMPARE(SlotFor(PanelRects{taskbar, QRect(), notify}, size, fit), slot);
}

void TestSlotRule::offX11_noPanelAndNothingHappens() {
    // The counterpart of the panel tests: this one needs a platform other than xcb, those need the
    // X desktop.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        QSKIP("runs off X11 (the -platform offscreen run)");
    const PanelRects panel = ReadPanel();
    QVERIFY(panel.taskbar.isEmpty() && panel.band.isEmpty() && panel.notify.isEmpty());
    QVERIFY(!TaskbarIsHorizontal());
    int gone = 0;
    SetPanelGoneHandler([&gone] { ++gone; });
    QWidget window;
    const Qt::WindowFlags flags = window.windowFlags();
    // Off X11 the call must leave the window alone: nothing embedded and the flags as they were.
    EmbedInTaskbar(&window, MiniPlayer.width(), MiniPlayer.height(), false);
    QCOMPARE(EmbeddedWindow(), nullptr);
    QCOMPARE(window.windowFlags(), flags);
    LayoutTaskbarSlot();
    ReleaseTaskbar();
    // 400 ms cover about five ticks of 70 ms, so a follower left running would have called the
    // handler by now.
    QTest::qWait(SeveralTicksMs);
    QCOMPARE(gone, 0);
    // The handler refers to the local `gone`, so it is taken out before that variable goes.
    SetPanelGoneHandler(nullptr);
}

// ---------------------------------------------------------------------------------------------
// A real panel. Every test starts the panel it needs; each ends with nothing embedded.

class TestPanelDesktop : public QObject {
    Q_OBJECT

public:
    // Keeps a reference, so the desktop must outlive this object; main() owns it.
    explicit TestPanelDesktop(TestDesktop& desktop) : desktop_(desktop) {}

private slots:
    void initTestCase();
    void cleanup();

    void bottomPanel_windowEndsAtTrayFourBelowTop();
    void windowShownBeforehand_staysShownInItsSlot();
    void anotherProgramsIcon_movesWindowLeftByTheTraysGrowth();
    void panelKilled_handlerRunsOnceAndWindowIsReleased();
    void verticalPanel_windowLeftInsetAndEndsAtTray();

private:
    // What xwininfo says of a window.
    struct OnScreen {
        // In screen coordinates as the X server has them, not as Qt believes them to be.
        QRect rect;
        bool viewable = false;
    };
    QString run(const QString& tool, const QStringList& arguments) const;
    OnScreen onScreen(const QString& window) const;
    QString panelWindow() const;
    QRect panelRect() const { return onScreen(panelWindow()).rect; }
    // tint2 docks the icons straight into its panel window: the tray is their span there.
    QRect trayRect() const;
    QRect windowRect() const { return onScreen(QString::number(window_.winId())).rect; }
    // Out of the task list and the pager, above the others and on every desktop, as xprop reads it.
    bool isPanelAccessory(const QString& window) const;
    bool startPanel(const QString& config);
    bool startTrayIcons();
    void embed();

    TestDesktop& desktop_;
    // Holds the vertical panel's configuration and is deleted with this object.
    QTemporaryDir folder_;
    QString bottomConfig_ = QStringLiteral(ZARNO_TINT2RC);
    QString leftConfig_;
    std::unique_ptr<TrayIconsProgram> trayIcons_;
    // One window for several tests, embedded anew in each. Being a widget member, it lets this
    // object be made only after QApplication.
    PressCounter window_;
};

void TestPanelDesktop::initTestCase() {
    // The order matters: with a tool missing there is no session either, and the skip should name
    // the tool. A skip here passes over all tests of the class.
    if (desktop_.missing)
        QSKIP(qPrintable(desktop_.problem));
    if (!desktop_.session)
        QSKIP("runs on its own X desktop, not on a platform named on the command line");
    QVERIFY2(desktop_.problem.isEmpty(), qPrintable(desktop_.problem));
    QFile bottom(bottomConfig_);
    QVERIFY(bottom.open(QIODevice::ReadOnly));
    QByteArray left = bottom.readAll();
    // replace() does nothing when the text is not found, so the result is checked; otherwise the
    // vertical test would run on a bottom panel.
    left.replace("panel_position = bottom center horizontal", "panel_position = center left vertical");
    QVERIFY(left.contains("center left vertical"));
    QVERIFY(folder_.isValid());
    leftConfig_ = folder_.filePath(QStringLiteral("tint2rc"));
    QFile leftFile(leftConfig_);
    QVERIFY(leftFile.open(QIODevice::WriteOnly) && leftFile.write(left) == left.size());
}

void TestPanelDesktop::cleanup() {
    // Runs after each test, failed ones too, so that no window stays embedded. The handler goes as
    // well, because it may refer to a local of the finished test.
    ReleaseTaskbar();
    SetPanelGoneHandler(nullptr);
    // Ends the helper program, so the next test starts without its icons in the tray.
    trayIcons_.reset();
}

void TestPanelDesktop::bottomPanel_windowEndsAtTrayFourBelowTop() {
    QVERIFY(startPanel(bottomConfig_));
    const QRect panel = panelRect();
    QCOMPARE(panel, BottomPanel);
    QVERIFY(TaskbarIsHorizontal());
    QCOMPARE(ReadPanel().taskbar, panel);

    embed();
    QCOMPARE(EmbeddedWindow(), &window_);
    // No icon is docked yet, so the window ends at the panel's end: x = 1279 + 1 - 111 = 1169, y =
    // 994 + 4 = 998. The place is polled, since the window manager moves the window in its own
    // time.
    QTRY_COMPARE(windowRect(), QRect(QPoint(panel.right() + 1 - MiniPlayer.width(), panel.top() + 4), MiniPlayer));

    const QString id = QString::number(window_.winId());
    QVERIFY2(isPanelAccessory(id), qPrintable(id));
    // Above the panel, so a click there reaches the window, which then has the keyboard.
    QVERIFY(desktop_.session->ClickAt(id, MiniPlayer.width() / 2, MiniPlayer.height() / 2));
    QTRY_COMPARE(window_.presses, 1);
    QVERIFY(desktop_.session->Keys({QStringLiteral("a")}));
    QTRY_COMPARE(window_.keys, 1);
}

void TestPanelDesktop::windowShownBeforehand_staysShownInItsSlot() {
    QVERIFY(startPanel(bottomConfig_));
    const QRect panel = panelRect();
    QWidget shown;
    shown.resize(300, 200);
    shown.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown));

    EmbedInTaskbar(&shown, MiniPlayer.width(), MiniPlayer.height(), false);
    // Qt hides a shown window when its flags are changed, so it has to be visible again as soon as
    // the call returns.
    QVERIFY(shown.isVisible());
    // Read after embedding, as a change of flags can give the widget a new native window and with
    // it a new id.
    const QString id = QString::number(shown.winId());
    QTRY_COMPARE(onScreen(id).rect, QRect(QPoint(panel.right() + 1 - MiniPlayer.width(), panel.top() + 4), MiniPlayer));
    QVERIFY(onScreen(id).viewable);
    QTRY_VERIFY2(isPanelAccessory(id), qPrintable(id));
}

void TestPanelDesktop::anotherProgramsIcon_movesWindowLeftByTheTraysGrowth() {
    QVERIFY(startPanel(bottomConfig_));
    const QRect panel = panelRect();
    embed();
    // The starting point: with an empty tray the window reaches the panel's last pixel, so the
    // later move can only come from the icon.
    QTRY_COMPARE(windowRect().right(), panel.right());

    QVERIFY(startTrayIcons());
    QVERIFY(trayIcons_->AddIcon());
    QTRY_VERIFY(!trayRect().isEmpty());
    const QRect oneIcon = trayRect();
    // With an icon starting at x = 1250, for example, the window would start at 1250 - 111 = 1139.
    QTRY_COMPARE(windowRect(), QRect(QPoint(oneIcon.left() - MiniPlayer.width(), panel.top() + 4), MiniPlayer));
    const PanelRects read = ReadPanel();
    QCOMPARE(read.notify, oneIcon);
    // The band is what is left of the panel before the tray; both corners are inclusive, so it
    // ends one pixel left of the icon.
    QCOMPARE(read.band, QRect(panel.topLeft(), QPoint(oneIcon.left() - 1, panel.bottom())));

    QVERIFY(trayIcons_->AddIcon());
    // Waits for the tray to grow first. Right after AddIcon() the old span may still be read, and
    // the window would match that one.
    QTRY_VERIFY(trayRect().width() > oneIcon.width());
    const QRect twoIcons = trayRect();
    QTRY_COMPARE(windowRect().right() + 1, twoIcons.left());
    QCOMPARE(windowRect().top(), panel.top() + 4);
}

void TestPanelDesktop::panelKilled_handlerRunsOnceAndWindowIsReleased() {
    QVERIFY(startPanel(bottomConfig_));
    int gone = 0;
    // Counts the calls, so that a second one for the same lost panel shows up.
    SetPanelGoneHandler([&gone] { ++gone; });
    embed();
    QTRY_VERIFY(!windowRect().isEmpty());

    desktop_.session->StopPanel();
    QTRY_COMPARE(gone, 1);
    QCOMPARE(EmbeddedWindow(), nullptr);
    QVERIFY(!TaskbarIsHorizontal());
    // Several more ticks without a panel must not call the handler again.
    QTest::qWait(SeveralTicksMs);
    QCOMPARE(gone, 1);

    // Embedding with no panel lets the window go from the event loop, not inside the call.
    embed();
    // Checked before events are processed: a handler already run inside EmbedInTaskbar() would
    // show here as 2.
    QCOMPARE(gone, 1);
    QTRY_COMPARE(gone, 2);
    QCOMPARE(EmbeddedWindow(), nullptr);
}

void TestPanelDesktop::verticalPanel_windowLeftInsetAndEndsAtTray() {
    QVERIFY(startPanel(leftConfig_));
    const QRect panel = panelRect();
    QCOMPARE(panel.height(), Screen.height());
    QVERIFY(panel.width() < panel.height());
    QVERIFY(!TaskbarIsHorizontal());
    QCOMPARE(ReadPanel().taskbar, panel);
    QVERIFY(startTrayIcons());
    QVERIFY(trayIcons_->AddIcon());
    QTRY_VERIFY(!trayRect().isEmpty());
    // Taken before embedding, so the expected place comes from the X server's view of the tray and
    // not from the module's.
    const QRect tray = trayRect();

    embed();
    // The window is 111 wide on a narrow panel; with fit off it keeps its size and sticks out over
    // the desktop.
    QTRY_COMPARE(windowRect(), QRect(QPoint(panel.left() + 4, tray.top() - MiniPlayer.height()), MiniPlayer));
}

// Runs a tool on the test desktop and returns what it printed. It blocks without processing this
// program's events, so callers that wait for a window to move poll through the QTRY macros, which
// process events between the tries. A tool that fails to start gives an empty string.
QString TestPanelDesktop::run(const QString& tool, const QStringList& arguments) const {
    QProcess process;
    process.setProcessEnvironment(desktop_.session->ProgramEnvironment());
    process.start(tool, arguments);
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput());
}

TestPanelDesktop::OnScreen TestPanelDesktop::onScreen(const QString& window) const {
    // The id may be decimal, as from winId(), or hexadecimal, as xwininfo lists children. If
    // nothing is printed, each number reads as 0 and the result is an empty rectangle that is not
    // viewable.
    const QString text = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
    // Finds the line that begins with `name` and takes its number: "  Width: 111" gives 111. A
    // minus sign is allowed, as a window may start left of or above the screen.
    const auto value = [&text](const QString& name) {
        const QRegularExpression line(QStringLiteral("^\\s*%1:\\s*(-?\\d+)").arg(name),
                                      QRegularExpression::MultilineOption);
        return line.match(text).captured(1).toInt();
    };
    const QPoint origin(value(QStringLiteral("Absolute upper-left X")), value(QStringLiteral("Absolute upper-left Y")));
    const QSize size(value(QStringLiteral("Width")), value(QStringLiteral("Height")));
    return OnScreen{QRect(origin, size), text.contains(QStringLiteral("Map State: IsViewable"))};
}

// openbox keeps the sticky state as the desktop "all".
bool TestPanelDesktop::isPanelAccessory(const QString& window) const {
    const QString id = QStringLiteral("-id");
    const QString states = run(QStringLiteral("xprop"), {id, window, QStringLiteral("_NET_WM_STATE")});
    const QString desktop = run(QStringLiteral("xprop"), {id, window, QStringLiteral("_NET_WM_DESKTOP")});
    // 4294967295 is 0xFFFFFFFF, the value that stands for all desktops in _NET_WM_DESKTOP.
    return states.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")) &&
           states.contains(QStringLiteral("_NET_WM_STATE_SKIP_PAGER")) &&
           states.contains(QStringLiteral("_NET_WM_STATE_ABOVE")) && desktop.contains(QStringLiteral("= 4294967295"));
}

QString TestPanelDesktop::panelWindow() const {
    // The pattern is anchored to match the class name tint2 alone, and only the first line of the
    // answer is kept, as xdotool prints one id per line.
    return run(QStringLiteral("xdotool"),
               {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--classname"),
                QStringLiteral("^tint2$")})
        .section(QLatin1Char('\n'), 0, 0);
}

QRect TestPanelDesktop::trayRect() const {
    const QString children =
        run(QStringLiteral("xwininfo"), {QStringLiteral("-children"), QStringLiteral("-id"), panelWindow()});
    // Child lines begin with blanks and the id; the heading lines carry their ids further on and
    // so do not match.
    const QRegularExpression child(QStringLiteral("^\\s+(0x[0-9a-f]+) "), QRegularExpression::MultilineOption);
    QRect span;
    for (const QRegularExpressionMatch& match : child.globalMatch(children)) {
        const OnScreen icon = onScreen(match.captured(1));
        // Unmapped children have a size too and would stretch the span. Without a viewable icon
        // the result stays empty, which the tests wait on.
        if (icon.viewable)
            span |= icon.rect;
    }
    return span;
}

bool TestPanelDesktop::startPanel(const QString& config) {
    QString error;
    if (!desktop_.session->StartPanel(config, &error)) {
        qWarning() << error;
        return false;
    }
    // Qt looks for the tray selection's owner.
    return QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); });
}

bool TestPanelDesktop::startTrayIcons() {
    trayIcons_ = std::make_unique<TrayIconsProgram>(*desktop_.session);
    return trayIcons_->IsRunning();
}

void TestPanelDesktop::embed() {
    // Embedded first and shown after, so the window is already set up for the panel when it is
    // first mapped.
    EmbedInTaskbar(&window_, MiniPlayer.width(), MiniPlayer.height(), false);
    window_.show();
}

// The desktop comes up before the application, which picks its platform when it is made; a
// platform named on the command line (-platform offscreen) runs the module off X11 instead.
int main(int argc, char** argv) {
    // Searched before QApplication is made, because that takes the options it knows, -platform
    // among them, out of argv.
    const bool platformNamed =
        std::any_of(argv, argv + argc, [](const char* word) { return qstrcmp(word, "-platform") == 0; });
    // Declared before the application and so destroyed after it: the X server is still there while
    // the application closes its connection.
    TestDesktop desktop = platformNamed ? TestDesktop() : StartDesktop();
    QApplication application(argc, argv);
    TestSlotRule rule;
    TestPanelDesktop onDesktop(desktop);
    const int ruleFailures = QTest::qExec(&rule, argc, argv);
    // Both classes run whatever the first one's result, and the exit code is the sum of their
    // failures, 0 when all passed or were skipped.
    return ruleFailures + QTest::qExec(&onDesktop, argc, argv);
}

#include "tst_taskbar_panel.moc"
