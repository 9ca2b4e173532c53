// The remote dispatch against loopback daemons and a real lircd: button names reaching their
// cells' commands, the press delay with its dropped and nested presses, lines without a usable
// name, a flooding daemon, stopping the remote, and the settings the dispatch reads.

#include "LircDaemon.h"
#include "LoopbackServers.h"
#include "RemoteFixture.h"
#include "mKestrum.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace {

// A dispatch for a real window, recording the commands it sends to KeyClick and when.
struct Dispatch {
    Dispatch() { clock.start(); }

    QWidget window;
    QStringList commands;
    QList<qint64> ranAtMs;  // per command, milliseconds since `clock` started
    QElapsedTimer clock;
    mKestrum remote{mKestrum::Host{&window, [this](const QString& command) {
                                       commands << command;
                                       ranAtMs << clock.elapsed();
                                   }}};
};

}  // namespace

class tst_remote_dispatch : public QObject {
    Q_OBJECT

private slots:
    void buttonRunsItsCellsCommand_data() {
        QTest::addColumn<int>("cell");
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<bool>("maximised");
        const QStringList expected{"W", "S", "D", "A", "Right", "Left", "Space", "F11"};
        for (int cell = 0; cell < 8; ++cell)
            QTest::addRow("cell %d", cell) << cell << QStringList{expected[cell]} << false;
        QTest::addRow("cell 8 maximises") << 8 << QStringList() << true;
    }
    void buttonRunsItsCellsCommand() {
        QFETCH(int, cell);
        QFETCH(QStringList, commands);
        QFETCH(bool, maximised);
        RemoteFolder folder;
        LineServer daemon;
        RemoteFolder::WriteRemote(daemon.Port(), 1, {{cell, "KEY_MINE"}, {(cell + 1) % 9, "KEY_OTHER"}});
        Dispatch dispatch;
        dispatch.remote.ConnectRemote();
        daemon.Send(RemoteFolder::Line("KEY_MINE"));
        QTRY_COMPARE(dispatch.commands, commands);
        QTRY_COMPARE(dispatch.window.isMaximized(), maximised);
    }

    // A button learned into several cells runs their commands in cell order.
    void buttonInSeveralCellsRunsEach() {
        RemoteFolder folder;
        LineServer daemon;
        RemoteFolder::WriteRemote(daemon.Port(), 0, {{5, "KEY_TWICE"}, {2, "KEY_TWICE"}});
        Dispatch dispatch;
        dispatch.remote.ConnectRemote();
        daemon.Send(RemoteFolder::Line("KEY_TWICE"));
        QTRY_COMPARE(dispatch.commands, (QStringList{"D", "Left"}));
    }

    // Only cell 0 is learned: whatever name a line gives, nothing may run but cell 0's command,
    // and an empty name must not pick the unlearned cells.
    void linesWithoutTheLearnedName_data() {
        QTest::addColumn<QByteArray>("chunk");
        QTest::newRow("unknown button") << RemoteFolder::Line("KEY_UNKNOWN");
        QTest::newRow("other case") << RemoteFolder::Line("key_up");
        QTest::newRow("short line: empty name") << QByteArray("garbage\n");
        QTest::newRow("blank at 21: empty name") << QByteArray("000000000000f40b 00  remote1\n");
        QTest::newRow("binary") << QByteArray("\x00\xff\x01 \xfe\n", 6).repeated(10);
    }
    void linesWithoutTheLearnedName() {
        QFETCH(QByteArray, chunk);
        RemoteFolder folder;
        LineServer daemon;
        RemoteFolder::WriteRemote(daemon.Port(), 0, {{0, "KEY_UP"}});
        Dispatch dispatch;
        dispatch.remote.ConnectRemote();
        daemon.Send(chunk);
        QTest::qWait(100);  // read on its own, not together with the marker
        daemon.Send(RemoteFolder::Line("KEY_UP"));  // once it ran, the chunk had been handled
        QTRY_COMPARE(dispatch.commands, QStringList{"W"});
        QTest::qWait(50);
        QCOMPARE(dispatch.commands, QStringList{"W"});
        QVERIFY(!dispatch.window.isMaximized());
    }

    // 11 waits of 3 x Interval ms pass between the line and the command.
    void pressDelayFollowsInterval_data() {
        QTest::addColumn<int>("interval");
        QTest::newRow("1: 33 ms") << 1;
        QTest::newRow("5: 165 ms") << 5;
        QTest::newRow("9: 297 ms") << 9;
    }
    void pressDelayFollowsInterval() {
        QFETCH(int, interval);
        RemoteFolder folder;
        LineServer daemon;
        RemoteFolder::WriteRemote(daemon.Port(), interval, {{6, "KEY_PLAY"}});
        Dispatch dispatch;
        dispatch.remote.ConnectRemote();
        QCOMPARE(dispatch.remote.Settings().PressDelay, interval);
        QTRY_COMPARE(daemon.Connected(), 1);
        dispatch.clock.restart();
        daemon.Send(RemoteFolder::Line("KEY_PLAY"));
        QTRY_COMPARE(dispatch.commands, QStringList{"Space"});
        const qint64 elapsed = dispatch.ranAtMs[0];
        QVERIFY2(elapsed >= 11 * 3 * interval, qPrintable(QString::number(elapsed)));
        QVERIFY2(elapsed < 11 * 3 * interval + 1000, qPrintable(QString::number(elapsed)));
    }

    // A second press of the same button after the first wait step is dropped; once the command
    // has run the next press is taken.
    void repeatDuringTheDelayIsDropped() {
        RemoteFolder folder;
        LineServer daemon;
        RemoteFolder::WriteRemote(daemon.Port(), 10, {{6, "KEY_PLAY"}});  // 30 ms steps, 330 ms
        Dispatch dispatch;
        dispatch.remote.ConnectRemote();
        QTimer::singleShot(120, [&] {
            QCOMPARE_GT(dispatch.remote.PressGuard(), 10);
            daemon.Send(RemoteFolder::Line("KEY_PLAY"));
        });
        daemon.Send(RemoteFolder::Line("KEY_PLAY"));
        QTRY_COMPARE(dispatch.commands, QStringList{"Space"});
        QTest::qWait(400);  // a second command would have run by now
        QCOMPARE(dispatch.commands, QStringList{"Space"});
        daemon.Send(RemoteFolder::Line("KEY_PLAY"));
        QTRY_COMPARE(dispatch.commands, (QStringList{"Space", "Space"}));
    }

    // A press handled during the first wait step runs its own delay and command inside the
    // first, whose count starts again after it.
    void pressDuringTheFirstStepNests() {
        RemoteFolder folder;
        LineServer daemon;
        RemoteFolder::WriteRemote(daemon.Port(), 30, {{0, "KEY_FIRST"}, {1, "KEY_SECOND"}});  // 90 ms steps
        Dispatch dispatch;
        dispatch.remote.ConnectRemote();
        QTRY_COMPARE(daemon.Connected(), 1);
        QTimer::singleShot(20, [&] { daemon.Send(RemoteFolder::Line("KEY_SECOND")); });
        dispatch.clock.restart();
        daemon.Send(RemoteFolder::Line("KEY_FIRST"));
        QTRY_COMPARE_WITH_TIMEOUT(dispatch.commands, (QStringList{"S", "W"}), 10000);
        // The inner press waited its whole delay of 990 ms; then the outer count, set back to 0
        // by the inner press, still had 10 steps of 90 ms to go.
        QVERIFY2(dispatch.ranAtMs[0] >= 990, qPrintable(QString::number(dispatch.ranAtMs[0])));
        const qint64 gap = dispatch.ranAtMs[1] - dispatch.ranAtMs[0];
        QVERIFY2(gap >= 10 * 90 - 10, qPrintable(QString::number(gap)));
    }

    // A daemon writing a learned button without pause: commands keep running, timers keep
    // ticking, and the presses cannot nest without end.
    void floodKeepsTheWindowResponsive() {
        RemoteFolder folder;
        FloodServer daemon;
        RemoteFolder::WriteRemote(daemon.Port(), 1, {{0, "KEY_FLOOD"}});
        Dispatch dispatch;
        dispatch.remote.ConnectRemote();
        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(10);
        QElapsedTimer wall;
        wall.start();
        QTest::qWait(1000);
        const qint64 elapsed = wall.elapsed();
        dispatch.remote.StopRemote();
        QVERIFY2(elapsed < 2000, qPrintable(QString::number(elapsed)));  // every press delay ended
        QVERIFY2(ticks >= 50, qPrintable(QString::number(ticks)));
        QVERIFY2(dispatch.commands.size() >= 5, qPrintable(QString::number(dispatch.commands.size())));
    }

    // Stopping the remote during a delay abandons the press, and no later line gets through.
    void stopRemoteAbandonsTheDelay() {
        RemoteFolder folder;
        LineServer daemon;
        RemoteFolder::WriteRemote(daemon.Port(), 10, {{6, "KEY_PLAY"}});
        Dispatch dispatch;
        dispatch.remote.ConnectRemote();
        QTimer::singleShot(100, [&] { dispatch.remote.StopRemote(); });
        daemon.Send(RemoteFolder::Line("KEY_PLAY"));
        QTRY_COMPARE(daemon.Connected(), 0);
        QTest::qWait(400);
        daemon.Send(RemoteFolder::Line("KEY_PLAY"));
        QTest::qWait(400);
        QVERIFY(dispatch.commands.isEmpty());
    }

    // A delay abandoned past its first wait steps (the settings window opened meanwhile) must not
    // leave the guard up: once the remote is connected again, a press runs its command.
    void reconnectedRemoteTakesPressesAfterAnAbandonedDelay() {
        RemoteFolder folder;
        LineServer daemon;
        RemoteFolder::WriteRemote(daemon.Port(), 10, {{6, "KEY_PLAY"}});  // 30 ms steps
        Dispatch dispatch;
        dispatch.remote.ConnectRemote();
        QTimer::singleShot(150, [&] { dispatch.remote.StopRemote(); });
        daemon.Send(RemoteFolder::Line("KEY_PLAY"));
        QTRY_COMPARE(daemon.Connected(), 0);
        QTest::qWait(100);  // the abandoned delay has returned
        QVERIFY(dispatch.commands.isEmpty());

        dispatch.remote.ConnectRemote();
        QTRY_COMPARE(daemon.Connected(), 1);
        daemon.Send(RemoteFolder::Line("KEY_PLAY"));
        QTRY_COMPARE(dispatch.commands, QStringList{"Space"});
    }

    void remoteSwitchedOffDoesNotConnect_data() {
        QTest::addColumn<QString>("ok");
        QTest::newRow("0") << "0";
        QTest::newRow("empty") << "";
        QTest::newRow("text") << "yes";
        QTest::newRow("2") << "2";
    }
    void remoteSwitchedOffDoesNotConnect() {
        QFETCH(QString, ok);
        RemoteFolder folder;
        LineServer daemon;
        RemoteFolder::WriteRemote(daemon.Port(), 1, {{0, "KEY_UP"}});
        RemoteSettings::Write(RemoteSettings::OnKey, ok);
        Dispatch dispatch;
        dispatch.remote.ConnectRemote();
        QTest::qWait(100);
        QCOMPARE(daemon.Accepted(), 0);
        QCOMPARE(dispatch.remote.Settings().RemoteButtonNames[0], QString());  // not even loaded
    }

    // Whatever the settings file holds, the delay stays sane and the port a number.
    void settingsBecomeSafeNumbers_data() {
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QString>("port");
        QTest::addColumn<int>("pressDelay");
        QTest::addColumn<int>("remotePort");
        QTest::newRow("as stored") << "7" << "8766" << 7 << 8766;
        QTest::newRow("blanks around") << " 3 " << " 9000 " << 3 << 9000;
        QTest::newRow("not numbers") << "abc" << "port" << 5 << 8765;
        QTest::newRow("empty") << "" << "" << 5 << 8765;
        QTest::newRow("negative delay") << "-4" << "8765" << 0 << 8765;
        QTest::newRow("huge delay") << "2000000000" << "99999999999" << 100 << 8765;
        QTest::newRow("fraction") << "2.5" << "8765.4" << 2 << 8765;
    }
    void settingsBecomeSafeNumbers() {
        QFETCH(QString, interval);
        QFETCH(QString, port);
        QFETCH(int, pressDelay);
        QFETCH(int, remotePort);
        RemoteFolder folder;
        RemoteSettings::Write(RemoteSettings::IntervalKey, interval);
        RemoteSettings::Write(RemoteSettings::PortKey, port);
        const RemoteSettings::Values values = RemoteSettings::LoadRemoteSettings();
        QCOMPARE(values.PressDelay, pressDelay);
        QCOMPARE(values.RemotePort, remotePort);
    }

    void defaultsWhenNothingIsStored() {
        RemoteFolder folder;
        const RemoteSettings::Values values = RemoteSettings::LoadRemoteSettings();
        QCOMPARE(values.PressDelay, 5);
        QCOMPARE(values.RemotePort, 8765);
        QCOMPARE(values.RemoteHost, QStringLiteral("127.0.0.1"));
        QVERIFY(std::all_of(values.RemoteButtonNames.cbegin(), values.RemoteButtonNames.cend(),
                            [](const QString& name) { return name.isEmpty(); }));
        QVERIFY(!RemoteSettings::RemoteOn());
    }

    // The real daemon: learned buttons run their commands, a repeat during the delay is dropped.
    void lircdPressesRunTheLearnedCommands() {
        if (!LircInstalled())
            QSKIP("lircd and irsend are not installed (Debian package lirc)");
        RemoteFolder folder;
        LircDaemon daemon;
        const QString failure = daemon.Start();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        RemoteFolder::WriteRemote(daemon.Port(), 1, {{0, "KEY_VOLUMEUP"}, {6, "KEY_PLAY"}});
        Dispatch dispatch;
        dispatch.remote.ConnectRemote();
        // lircd takes in a new listener in its own time: press until the first press arrives.
        for (int attempt = 0; attempt < 20 && dispatch.commands.isEmpty(); ++attempt) {
            QVERIFY(daemon.Press("000000000000f40c", "00", "KEY_VOLUMEUP"));
            QTest::qWait(250);
        }
        QVERIFY(!dispatch.commands.isEmpty());
        QVERIFY(dispatch.commands.count("W") == dispatch.commands.size());
        dispatch.commands.clear();
        QVERIFY(daemon.Press("000000000000f40b", "00", "KEY_PLAY"));
        QTRY_COMPARE(dispatch.commands, QStringList{"Space"});

        // A longer delay (60 ms steps), read again while the connection stays: the held button's
        // repeat, once the press is past its first wait step, is dropped.
        RemoteSettings::Write(RemoteSettings::IntervalKey, "20");
        dispatch.remote.ConnectRemote();
        QCOMPARE(dispatch.remote.Settings().PressDelay, 20);
        dispatch.commands.clear();
        bool repeated = false;
        QTimer::singleShot(250, [&] { repeated = daemon.Press("000000000000f40b", "01", "KEY_PLAY"); });
        QVERIFY(daemon.Press("000000000000f40b", "00", "KEY_PLAY"));
        QTest::qWait(1500);
        QVERIFY(repeated);
        QCOMPARE(dispatch.commands, QStringList{"Space"});
    }
};

QTEST_MAIN(tst_remote_dispatch)
#include "tst_remote_dispatch.moc"
