// What a new user does with the built player on an X desktop with a window manager: real file
// dialogs answered by typing into them, clicks and keys through the X server, and the files the
// program leaves in its folder read back afterwards.
#include "DesktopSession.h"
#include "Fixtures.h"
#include "INI.h"
#include "PlayerCopy.h"
#include "PlaylistFile.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <memory>

namespace {
// The client area's corner inside the built-in skin's frame: its left border and its caption.
constexpr int ClientLeft = 5, ClientTop = 31;
// Toolbar buttons, as the window places them: centres in window coordinates.
constexpr int ToolbarY = ClientTop + 203;
int toolButtonX(int index) { return ClientLeft + 17 + 30 * index; }
// The help button keeps to the client area's right edge, inside the frame's right border.
int helpButtonX(int windowWidth) { return windowWidth - ClientLeft - 18; }
constexpr int NewPlaylistButton = 1, OpenFilesButton = 2;
// The keyboard poll's interval, and long enough for two polls.
constexpr int TwoPollsMs = 2 * 320 + 200;
constexpr int ViewSettleMs = 500, CommandSettleMs = 1000;

// The file names of a playlist file's rows, in order; nothing when the file is absent.
QStringList rowFiles(const QString& playlistPath) {
    QFile file(playlistPath);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no file %1>").arg(playlistPath)};
    QStringList names;
    for (const clsListItem& row : PlaylistFile::Parse(file.readAll()).rows)
        names << QFileInfo(row.SubItemText(3)).fileName();
    return names;
}

// The current row stored in a playlist file; -1 when none is stored.
int storedCurrentRow(const QString& playlistPath) {
    QFile file(playlistPath);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return PlaylistFile::Parse(file.readAll()).current.value_or(-1);
}
}  // namespace

class TestNewUser : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void filesOpenedIntoNewTabStayThere();
    void keysTypedIntoDialogAreNoCommands();
    void normalGeometrySurvivesMaximisedSessions();

private:
    QProcess& startWithWindow();
    QString writeSongs(const QStringList& names);
    void openFiles(const QProcess& program, const QStringList& names);
    void closeAndWait(QProcess& program);
    QString playlistPath(const QString& caption) const {
        return player_->FilePath(QStringLiteral("Data/PlayList/%1.datl").arg(caption));
    }

    std::unique_ptr<DesktopSession> desktop_;
    std::unique_ptr<PlayerCopy> player_;
    std::unique_ptr<QTemporaryDir> music_;
    int songSets_ = 0;
    QString window_;
};

void TestNewUser::initTestCase() {
    bool missing = false;
    const QString problem = StartPlayerDesktop(desktop_, &missing);
    if (missing)
        QSKIP(qPrintable(problem));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestNewUser::init() {
    player_ = std::make_unique<PlayerCopy>(*desktop_);
    QVERIFY(player_->Prepare());
    music_ = std::make_unique<QTemporaryDir>();
    QVERIFY(music_->isValid());
    QVERIFY(QDir().mkpath(player_->FilePath(QStringLiteral("Data"))));
}

void TestNewUser::cleanup() {
    player_.reset();
    music_.reset();
}

void TestNewUser::cleanupTestCase() { desktop_.reset(); }

QProcess& TestNewUser::startWithWindow() {
    QProcess& program = player_->Start();
    const QStringList windows = player_->AwaitWindows(program);
    if (windows.size() == 1) {
        window_ = windows.first();
        desktop_->Activate(window_);
    }
    return program;
}

// Writes the songs into a folder of their own.
QString TestNewUser::writeSongs(const QStringList& names) {
    const QString folder = music_->filePath(QStringLiteral("set%1").arg(++songSets_));
    if (!QDir().mkpath(folder))
        return QString();
    Fixtures::ModuleSpec song;
    song.seconds = 20;
    for (const QString& name : names)
        if (!Fixtures::WriteTrackerModule(folder + QLatin1Char('/') + name, Fixtures::TrackerFormat::Mod, song))
            return QString();
    return folder;
}

// Clicks "open files" with the dialog starting in a folder holding just these songs, selects all
// of them in its file view from the keyboard and presses Return. (Typing the names into the file
// name box raced with the box's completion, which selects what it completes in the view.)
void TestNewUser::openFiles(const QProcess& program, const QStringList& names) {
    const QString folder = writeSongs(names);
    QVERIFY(!folder.isEmpty());
    INI::WriteSetting(player_->SettingsPath(), QStringLiteral("x_list"), QStringLiteral("MOpen"), folder + '/');
    const QString dialog = player_->ClickForDialog(program, window_, toolButtonX(OpenFilesButton), ToolbarY);
    QVERIFY2(!dialog.isEmpty(), "no open-files dialog");
    QVERIFY(desktop_->Activate(dialog));
    QTest::qWait(ViewSettleMs);  // the view lists the folder
    QVERIFY(desktop_->Keys({QStringLiteral("shift+Tab"), QStringLiteral("ctrl+a")}));
    QTest::qWait(ViewSettleMs);
    QVERIFY(desktop_->Keys({QStringLiteral("Return")}));
    QVERIFY2(player_->AwaitDialogsGone(program), "the open-files dialog stayed");
    // The command goes on adding rows after its dialog has gone, and lets input run between
    // them; the user's next click waits for the rows, as a user's eye does.
    QTest::qWait(CommandSettleMs);
}

void TestNewUser::closeAndWait(QProcess& program) {
    QVERIFY(desktop_->Close(window_));
    QVERIFY2(program.waitForFinished(PlayerCopy::ExitTimeoutMs), "the program did not end");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
}

// A dialog closing gives the main window the keyboard back; that must not select another tab
// and load its playlist under the files just chosen.
void TestNewUser::filesOpenedIntoNewTabStayThere() {
    QProcess& program = startWithWindow();
    QVERIFY(!window_.isEmpty());
    openFiles(program, {"a1.mod", "a2.mod"});
    QVERIFY(desktop_->ClickAt(window_, toolButtonX(NewPlaylistButton), ToolbarY));
    openFiles(program, {"b1.mod", "b2.mod", "b3.mod"});
    closeAndWait(program);
    if (QTest::currentTestFailed())
        return;

    const auto tabKey = [&](const QString& key) {
        return INI::ReadSetting(player_->SettingsPath(), QStringLiteral("NameTabSection"), key, QStringLiteral("<absent>"));
    };
    QCOMPARE(tabKey(QStringLiteral("Count")), QStringLiteral("2"));
    QCOMPARE(tabKey(QStringLiteral("SectTab")), QStringLiteral("2"));
    QCOMPARE(tabKey(QStringLiteral("Name1")), QStringLiteral("Defolt List"));
    QCOMPARE(rowFiles(playlistPath(QStringLiteral("Defolt List"))), QStringList({"a1.mod", "a2.mod"}));
    QCOMPARE(rowFiles(playlistPath(tabKey(QStringLiteral("Name2")))), QStringList({"b1.mod", "b2.mod", "b3.mod"}));
}

// "d" is the next-track command and "s" the volume step; typed into another window of the
// program they are meant for that window, even when it closes before the next keyboard poll.
void TestNewUser::keysTypedIntoDialogAreNoCommands() {
    QProcess& program = startWithWindow();
    QVERIFY(!window_.isEmpty());
    openFiles(program, {"c1.mod", "c2.mod", "c3.mod"});
    QTest::qWait(TwoPollsMs);
    if (QTest::currentTestFailed())
        return;

    const int helpX = helpButtonX(desktop_->WindowSize(window_).width());
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QString dialog = player_->ClickForDialog(program, window_, helpX, ToolbarY);
        QVERIFY2(!dialog.isEmpty(), "no help window");
        QVERIFY(desktop_->Activate(dialog));
        QVERIFY(desktop_->Type(QStringLiteral("dds"), {QStringLiteral("Escape")}));
        QVERIFY2(player_->AwaitDialogsGone(program), "the help window stayed");
        QTest::qWait(TwoPollsMs);
    }
    closeAndWait(program);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(storedCurrentRow(playlistPath(QStringLiteral("Defolt List"))), 0);
}

// A window that opens maximised and is then made normal takes the stored normal rectangle, frame
// and all, so the rectangle saved at the next normal close is the one stored.
void TestNewUser::normalGeometrySurvivesMaximisedSessions() {
    const QString stored = QStringLiteral("[ColumnWidth]\r\n4=2\r\n5=1500\r\n6=1200\r\n7=13500\r\n8=10500\r\n");
    QFile settings(player_->SettingsPath());
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write(stored.toUtf8());
    settings.close();
    const auto key = [&](const char* name) {
        return INI::ReadSetting(player_->SettingsPath(), QStringLiteral("ColumnWidth"), QLatin1String(name), QStringLiteral("<absent>"));
    };
    for (int session = 0; session < 2; ++session) {
        QProcess& program = startWithWindow();
        QVERIFY(!window_.isEmpty());
        QVERIFY(desktop_->Unmaximise(window_));
        QTRY_COMPARE(desktop_->WindowSize(window_).height(), 700 - desktop_->FrameExtents(window_).height());
        closeAndWait(program);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(key("4"), QStringLiteral("0"));
        QCOMPARE(key("7"), QStringLiteral("13500"));
        QCOMPARE(key("8"), QStringLiteral("10500"));
        INI::WriteSetting(player_->SettingsPath(), QStringLiteral("ColumnWidth"), QStringLiteral("4"), QStringLiteral("2"));
    }
}

QTEST_GUILESS_MAIN(TestNewUser)
#include "tst_new_user.moc"
