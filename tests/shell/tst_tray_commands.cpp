// The player's answers to its tray icon's events and to the tray menu, with a host that records
// what it was asked to do.
#include "SysTray.h"
#include "TrayCommands.h"

#include <QMenu>
#include <QTimer>
#include <QtTest>

// Records in done_, in order, what TrayCommands asks of its host, so a row passes only if exactly
// the expected requests were made in that order. QtTest runs init and cleanup around each data
// row, giving every row a fresh window, tray and commands object.
class TestTrayCommands : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void trayEvents_data();
    void trayEvents();
    void rightClickNamesEntryThreeByChannelState_data();
    void rightClickNamesEntryThreeByChannelState();
    void menuEntries_data();
    void menuEntries();

private:
    std::unique_ptr<QWidget> window_;
    std::unique_ptr<SysTray> tray_;
    std::unique_ptr<TrayCommands> commands_;
    QStringList done_;
    // Read through the host's lambda at each call, so a test can change it after init has built
    // the commands. init does not reset it.
    int channelState_ = 0;
};

void TestTrayCommands::init() {
    done_.clear();
    window_ = std::make_unique<QWidget>();
    tray_ = std::make_unique<SysTray>();
    // Each recorder holds its own copy of the text, because it is called long after init has
    // returned.
    const auto record = [this](const QString& what) { return [this, what] { done_ << what; }; };
    commands_ = std::make_unique<TrayCommands>(
        *tray_, *window_,
        TrayCommands::Host{[this](const QString& command) { done_ << command; }, [this] { return channelState_; },
                           record(QStringLiteral("focus wheel")), record(QStringLiteral("show window")),
                           record(QStringLiteral("close all"))});
}

// TrayCommands was built on references to the tray and the window, so it goes first, while both
// still exist.
void TestTrayCommands::cleanup() {
    commands_.reset();
    tray_.reset();
    window_.reset();
}

void TestTrayCommands::trayEvents_data() {
    QTest::addColumn<int>("event");  // 0 DblClick, 1 MouseUp, 2 MouseDown
    QTest::addColumn<int>("button");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("double click plays or pauses") << 0 << 1 << QStringList{"Space"};
    // In these rows button 1 is left and 4 is middle; the right button, 2, has its own test
    // because it opens a menu.
    QTest::newRow("left release shows the volume, unchanged") << 1 << 1 << QStringList{"focus wheel", "S", "W"};
    QTest::newRow("middle release brings the window back") << 1 << 4 << QStringList{"show window"};
    QTest::newRow("a press alone does nothing") << 2 << 1 << QStringList{};
}

void TestTrayCommands::trayEvents() {
    QFETCH(int, event);
    QFETCH(int, button);
    QFETCH(QStringList, expected);
    if (event == 0)
        emit tray_->DblClick(button);
    else if (event == 1)
        emit tray_->MouseUp(button);
    else
        emit tray_->MouseDown(button);
    // Compared without waiting: the requests must be made while the signal is being emitted.
    QCOMPARE(done_, expected);
}

void TestTrayCommands::rightClickNamesEntryThreeByChannelState_data() {
    QTest::addColumn<int>("channelState");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("caption");
    // The caption before the click differs from the expected one, so playing and paused pass only
    // if the click renames the entry. The stopped row starts from "Pause" to show that state 3
    // leaves the caption alone.
    QTest::newRow("playing") << 1 << "Play" << "Pause";
    QTest::newRow("paused") << 2 << "Pause" << "Play";
    QTest::newRow("stopped keeps it") << 3 << "Pause" << "Pause";
}

void TestTrayCommands::rightClickNamesEntryThreeByChannelState() {
    QFETCH(int, channelState);
    QFETCH(QString, before);
    QFETCH(QString, caption);
    channelState_ = channelState;
    QAction* entry = commands_->SubMnuSystray(TrayCommands::PlayPause);
    entry->setText(before);
    emit tray_->MouseUp(2);
    QCOMPARE(entry->text(), caption);
    // Waits with the event loop running, so the menu may also appear after the signal has
    // returned. It is then closed, so that no popup stays open into the next row.
    QTRY_VERIFY(commands_->MenuSystray().isVisible());
    commands_->MenuSystray().close();
    // Opening the menu must by itself ask nothing of the host.
    QVERIFY(done_.isEmpty());
    const QStringList captions = [&] {
        QStringList all;
        for (QAction* action : commands_->MenuSystray().actions())
            all << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return all;
    }();
    // Checks the whole menu in order, with separators as "-", so an added, lost or moved entry
    // fails too. The extra parentheses keep the macro from splitting the list at its commas.
    QCOMPARE(captions, (QStringList{"Окно", "-", "<<", caption, ">>", "-", "Выход"}));
}

void TestTrayCommands::menuEntries_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<QStringList>("expected");
    // The cast is needed because QtTest requires the value's type to match the column's, which is
    // int.
    QTest::newRow("Окно") << int(TrayCommands::Window) << QStringList{"focus wheel", "show window"};
    QTest::newRow("<<") << int(TrayCommands::Previous) << QStringList{"focus wheel", "A"};
    QTest::newRow("Play") << int(TrayCommands::PlayPause) << QStringList{"focus wheel", "Space"};
    QTest::newRow(">>") << int(TrayCommands::Next) << QStringList{"focus wheel", "D"};
    QTest::newRow("Выход") << int(TrayCommands::Exit) << QStringList{"focus wheel", "close all"};
}

void TestTrayCommands::menuEntries() {
    QFETCH(int, entry);
    QFETCH(QStringList, expected);
    // Triggers the action directly, without showing the menu; each row expects the wheel to be
    // focused before the entry's own request.
    commands_->SubMnuSystray(entry)->trigger();
    QCOMPARE(done_, expected);
}

QTEST_MAIN(TestTrayCommands)
#include "tst_tray_commands.moc"
