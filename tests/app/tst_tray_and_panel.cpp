// The built player stepping aside into a real tray and a real panel (tint2 under Xvfb and
// openbox) and coming back, with real pointer clicks on its tray icon and its mini-player, the
// mini-player's place read from the X server against the panel's and the tray's.
#include "DesktopSession.h"
#include "Fixtures.h"
#include "HeardAudio.h"
#include "INI.h"
#include "PlayerCopy.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Toolbar buttons at the window's right end, from the window's right edge: to the tray and to
// the panel (their centres, the toolbar's row inside the skin's frame).
constexpr int TrayButtonFromRight = 75, PanelButtonFromRight = 48, ToolbarY = 31 + 203;
constexpr int MiniWidth = 111;
// The test screen and its panel (tests/support/tint2rc): the bottom 30 pixels of 1280 x 1024.
constexpr int ScreenWidth = 1280, PanelTop = 1024 - 30;
constexpr int LeftButton = 1, MiddleButton = 2, RightButton = 3;
// The middle of the mini-player's play/pause button.
constexpr QPoint MiniPlayButton(42, 9);
// From a menu's top or bottom edge into its first or last entry, past the menu's margin.
constexpr int MenuEntryInset = 10;

}  // namespace

class TestTrayAndPanel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void trayIcon_middleClickBringsWindowBack();
    void trayMenu_windowEntryAndExitSavesAndEnds();
    void miniPlayer_sitsBeforeTray_middleClickBringsWindowBack();
    void miniPlayer_rightClickOpensItsMenu_exitEnds();
    void panelGone_miniPlayerClosesAndWindowComesBack();
    void trayRestarts_iconComesBack();
    void trayDoubleClickAndMiniPlayButtonAreHeard();

private:
    // The program's visible windows other than the main one, with their screen rectangles.
    QMap<QString, QRect> otherWindows() const;
    // The first of the program's other windows whose screen rectangle `wanted` accepts, waited for.
    QString awaitWindow(const std::function<bool(const QRect&)>& wanted) const;
    QString awaitTrayIcon() const {
        return awaitWindow([](const QRect& r) { return r.top() >= PanelTop && r.width() < 60; });
    }
    QString awaitMiniPlayer() const {
        return awaitWindow([](const QRect& r) { return r.width() == MiniWidth && r.top() >= PanelTop - 10; });
    }
    // A menu: a window of the program that is neither in the panel nor tiny.
    QString awaitMenu() const {
        return awaitWindow([](const QRect& r) { return r.bottom() < PanelTop && r.height() > 40; });
    }
    // Picks a menu's first or last entry with the pointer: a key sent in the moment between the
    // menu's mapping and its keyboard grab would go to another window.
    bool chooseMenuEntry(const QString& menu, bool last) const {
        return desktop_->ClickAt(menu, rectOf(menu).width() / 2, last ? rectOf(menu).height() - MenuEntryInset : MenuEntryInset);
    }
    void clickToolbar(int fromRight);
    // The window's outline flies to the tray for a moment after the window steps aside; the next
    // step waits for it to land, so the outline is never taken for a menu or hit by a click.
    bool awaitOutlineLanded() const;
    QString heardPath() const { return player_->FilePath(QStringLiteral("heard.f32")); }
    bool preparePlaylistWithTone();
    // The peak of the last `seconds` the device played (32-bit float stereo at 44,100 Hz).
    double recentPeak(double seconds) const;
    // The main window is shown (its title names the track once one plays, so it is told by its id).
    bool mainShown() const { return desktop_->ProgramWindows(program_->processId()).contains(main_); }
    QRect rectOf(const QString& window) const {
        return QRect(desktop_->WindowPosition(window), desktop_->WindowSize(window));
    }

    std::unique_ptr<DesktopSession> desktop_;
    std::unique_ptr<PlayerCopy> player_;
    QProcess* program_ = nullptr;
    QString main_;
};

void TestTrayAndPanel::initTestCase() {
    bool missing = false;
    QString problem = StartPlayerDesktop(desktop_, &missing);
    if (!missing && problem.isEmpty() && QStandardPaths::findExecutable(QStringLiteral("tint2")).isEmpty()) {
        missing = true;
        problem = QStringLiteral("tint2 is not installed");
    }
    if (missing)
        QSKIP(qPrintable(problem));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY2(desktop_->StartPanel(QStringLiteral(ZARNO_TINT2RC), &problem), qPrintable(problem));
}

void TestTrayAndPanel::init() {
    player_ = std::make_unique<PlayerCopy>(*desktop_);
    QVERIFY(player_->Prepare());
    QProcessEnvironment audio;
    if (QByteArray(QTest::currentTestFunction()) == "trayDoubleClickAndMiniPlayButtonAreHeard") {
        QVERIFY(Fixtures::HaveFfmpeg());
        QVERIFY(preparePlaylistWithTone());
        audio.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("disk"));
        audio.insert(QStringLiteral("SDL_DISKAUDIOFILE"), heardPath());
    }
    program_ = &player_->Start(audio);
    const QStringList windows = player_->AwaitWindows(*program_);
    QCOMPARE(windows.size(), 1);
    main_ = windows.first();
    QVERIFY(desktop_->Activate(main_));
}

void TestTrayAndPanel::cleanup() { player_.reset(); }

void TestTrayAndPanel::cleanupTestCase() { desktop_.reset(); }

QMap<QString, QRect> TestTrayAndPanel::otherWindows() const {
    QMap<QString, QRect> others;
    for (const QString& window : desktop_->ProgramWindows(program_->processId()))
        if (window != main_)
            others.insert(window, rectOf(window));
    return others;
}

QString TestTrayAndPanel::awaitWindow(const std::function<bool(const QRect&)>& wanted) const {
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        const QMap<QString, QRect> others = otherWindows();
        for (auto it = others.begin(); it != others.end(); ++it)
            if (wanted(it.value()))
                return it.key();
        QTest::qWait(100);
    }
    return {};
}

// A click that lands while the window is still settling is lost: the click is tried again until
// the window steps aside.
void TestTrayAndPanel::clickToolbar(int fromRight) {
    const int width = desktop_->WindowSize(main_).width();
    for (int attempt = 0; attempt < 5; ++attempt) {
        QVERIFY(desktop_->ClickAt(main_, width - fromRight, ToolbarY));
        for (int wait = 0; wait < 10; ++wait) {
            if (!mainShown()) {
                QVERIFY2(awaitOutlineLanded(), "the window's outline is still in flight");
                return;
            }
            QTest::qWait(100);
        }
    }
    QFAIL("the main window did not step aside");
}

bool TestTrayAndPanel::awaitOutlineLanded() const {
    const auto inFlight = [this] {
        const QMap<QString, QRect> others = otherWindows();
        return std::any_of(others.begin(), others.end(), [](const QRect& r) { return r.bottom() < PanelTop; });
    };
    // The outline may not be up yet when the window has gone: it is waited for a moment first.
    QDeadlineTimer shown(1000);
    while (!shown.hasExpired() && !inFlight())
        QTest::qWait(20);
    QDeadlineTimer landed(5000);
    while (!landed.hasExpired()) {
        if (!inFlight())
            return true;
        QTest::qWait(50);
    }
    return false;
}

void TestTrayAndPanel::trayIcon_middleClickBringsWindowBack() {
    clickToolbar(TrayButtonFromRight);
    // The icon docks in the panel's tray.
    const QString icon = awaitTrayIcon();
    QVERIFY2(!icon.isEmpty(), "no icon came into the panel's tray");
    const QRect iconRect = rectOf(icon);

    QVERIFY(desktop_->ClickAt(icon, iconRect.width() / 2, iconRect.height() / 2, MiddleButton));
    QTRY_VERIFY_WITH_TIMEOUT(mainShown(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(desktop_->ProgramWindows(program_->processId()).size() == 1, 5000);  // the icon went
}

void TestTrayAndPanel::trayMenu_windowEntryAndExitSavesAndEnds() {
    clickToolbar(TrayButtonFromRight);
    QString icon = awaitTrayIcon();
    QVERIFY(!icon.isEmpty());
    // Right click: the tray menu; its first entry "Окно" brings the window back.
    QVERIFY(desktop_->ClickAt(icon, rectOf(icon).width() / 2, rectOf(icon).height() / 2, RightButton));
    QString menu = awaitMenu();
    QVERIFY2(!menu.isEmpty(), "no tray menu");
    QVERIFY(chooseMenuEntry(menu, false));
    QTRY_VERIFY_WITH_TIMEOUT(mainShown(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(desktop_->ProgramWindows(program_->processId()).size() == 1, 5000);

    // Into the tray again, and "Выход", the last entry: the program ends through the window's close.
    clickToolbar(TrayButtonFromRight);
    icon = awaitTrayIcon();
    QVERIFY(!icon.isEmpty());
    QVERIFY(desktop_->ClickAt(icon, rectOf(icon).width() / 2, rectOf(icon).height() / 2, RightButton));
    menu = awaitMenu();
    QVERIFY2(!menu.isEmpty(), "no tray menu");
    QVERIFY(chooseMenuEntry(menu, true));
    QVERIFY2(program_->waitForFinished(PlayerCopy::ExitTimeoutMs), "the tray menu's exit did not end the program");
    QCOMPARE(program_->exitCode(), 0);
    QVERIFY2(QFile::exists(player_->SettingsPath()), "the exit from the tray saved no settings");
}

void TestTrayAndPanel::miniPlayer_sitsBeforeTray_middleClickBringsWindowBack() {
    clickToolbar(PanelButtonFromRight);
    const QString mini = awaitMiniPlayer();
    QVERIFY2(!mini.isEmpty(), "no mini-player came up");
    const QRect placed = rectOf(mini);
    // With no icon in the tray the tray has no width: the gap ends at the panel's right end.
    QCOMPARE(placed.top(), PanelTop + 4);
    QCOMPARE(placed.right() + 1, ScreenWidth);

    QVERIFY(desktop_->ClickAt(mini, 50, 5, MiddleButton));
    QTRY_VERIFY_WITH_TIMEOUT(mainShown(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(desktop_->ProgramWindows(program_->processId()).size() == 1, 5000);
}

void TestTrayAndPanel::miniPlayer_rightClickOpensItsMenu_exitEnds() {
    clickToolbar(PanelButtonFromRight);
    const QString mini = awaitMiniPlayer();
    QVERIFY(!mini.isEmpty());
    QVERIFY(desktop_->ClickAt(mini, 50, 5, RightButton));
    const QString menu = awaitMenu();
    QVERIFY2(!menu.isEmpty(), "no mini-player menu");
    QVERIFY(chooseMenuEntry(menu, true));
    QVERIFY2(program_->waitForFinished(PlayerCopy::ExitTimeoutMs), "the mini-player menu's exit did not end the program");
    QCOMPARE(program_->exitCode(), 0);
    QVERIFY(QFile::exists(player_->SettingsPath()));
}

void TestTrayAndPanel::panelGone_miniPlayerClosesAndWindowComesBack() {
    clickToolbar(PanelButtonFromRight);
    QVERIFY(!awaitMiniPlayer().isEmpty());
    desktop_->StopPanel();
    QTRY_VERIFY_WITH_TIMEOUT(mainShown(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(desktop_->ProgramWindows(program_->processId()).size() == 1, 5000);
    QString problem;
    QVERIFY2(desktop_->StartPanel(QStringLiteral(ZARNO_TINT2RC), &problem), qPrintable(problem));
}

// A tray that restarts has forgotten its icons: the player's comes back into the new one.
void TestTrayAndPanel::trayRestarts_iconComesBack() {
    clickToolbar(TrayButtonFromRight);
    QVERIFY(!awaitTrayIcon().isEmpty());
    desktop_->StopPanel();
    QString problem;
    QVERIFY2(desktop_->StartPanel(QStringLiteral(ZARNO_TINT2RC), &problem), qPrintable(problem));
    const QString icon = awaitTrayIcon();
    QVERIFY2(!icon.isEmpty(), "the icon did not come back into the restarted tray");
    QVERIFY(desktop_->ClickAt(icon, rectOf(icon).width() / 2, rectOf(icon).height() / 2, MiddleButton));
    QTRY_VERIFY_WITH_TIMEOUT(mainShown(), 5000);
}

// The default tab's playlist holds one row, a 30-second tone beside the program.
bool TestTrayAndPanel::preparePlaylistWithTone() {
    Fixtures::ToneSpec spec;
    spec.seconds = 30;
    const QString tone = player_->FilePath(QStringLiteral("tone.wav"));
    if (!Fixtures::EncodeTone(tone, spec) || !QDir().mkpath(player_->FilePath(QStringLiteral("Data/PlayList"))))
        return false;
    QFile list(player_->FilePath(QStringLiteral("Data/PlayList/Defolt List.datl")));
    return list.open(QIODevice::WriteOnly) &&
           list.write("0\x01tone\x01\x01\x01" + QFile::encodeName(tone) + "\x01" "0\x01" "0\r\n") > 0;
}

double TestTrayAndPanel::recentPeak(double seconds) const { return HeardAudio::RecentPeak(heardPath(), seconds); }

// Heard through SDL's disk driver: the tray icon's double click plays the list's row, the
// mini-player's play/pause button pauses it and plays it again.
void TestTrayAndPanel::trayDoubleClickAndMiniPlayButtonAreHeard() {
    QTest::qWait(500);
    QCOMPARE(recentPeak(0.4), 0.0);
    clickToolbar(TrayButtonFromRight);
    const QString icon = awaitTrayIcon();
    QVERIFY(!icon.isEmpty());
    QVERIFY(desktop_->ClickAt(icon, rectOf(icon).width() / 2, rectOf(icon).height() / 2, LeftButton, 2));
    QTRY_VERIFY_WITH_TIMEOUT(recentPeak(0.3) > 0.001, 5000);

    QVERIFY(desktop_->ClickAt(icon, rectOf(icon).width() / 2, rectOf(icon).height() / 2, MiddleButton));
    QTRY_VERIFY_WITH_TIMEOUT(mainShown(), 5000);
    QVERIFY(desktop_->Activate(main_));
    clickToolbar(PanelButtonFromRight);
    const QString mini = awaitMiniPlayer();
    QVERIFY(!mini.isEmpty());
    QVERIFY(desktop_->ClickAt(mini, MiniPlayButton.x(), MiniPlayButton.y()));
    QTRY_VERIFY_WITH_TIMEOUT(recentPeak(0.3) == 0.0, 5000);
    QVERIFY(desktop_->ClickAt(mini, MiniPlayButton.x(), MiniPlayButton.y()));
    QTRY_VERIFY_WITH_TIMEOUT(recentPeak(0.3) > 0.001, 5000);
}

QTEST_GUILESS_MAIN(TestTrayAndPanel)
#include "tst_tray_and_panel.moc"
