// The remote driving the real player: lircd announces presses of buttons learned in the settings,
// the main window started as the entry routine starts it dispatches them to its commands.

#include "LircDaemon.h"
#include "PlayerWindow.h"
#include "RemoteFixture.h"

#include <QTest>

class tst_remote_player : public QObject {
    Q_OBJECT

private slots:
    void learnedButtonsDriveThePlayer() {
        if (!LircInstalled())
            QSKIP("lircd and irsend are not installed (Debian package lirc)");
        RemoteFolder folder;
        LircDaemon daemon;
        const QString failure = daemon.Start();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        RemoteFolder::WriteRemote(daemon.Port(), 1, {{1, "KEY_VOLUMEDOWN"}, {6, "KEY_PLAY"}});
        const QString tone = PlayerTest::Tone(folder.Path(), "tone", 5);
        QVERIFY(!tone.isEmpty());
        const auto window = StartMainWindow();  // connects the remote at start-up
        QVERIFY(window);
        PlayerTest::FillList(*window, {tone});

        // lircd takes in a new listener in its own time: press until the knob moves.
        const int volumeBefore = window->state.VolumeLevel;
        for (int attempt = 0; attempt < 20 && window->state.VolumeLevel == volumeBefore; ++attempt) {
            QVERIFY(daemon.Press("000000000000f40d", "00", "KEY_VOLUMEDOWN"));
            QTest::qWait(250);
        }
        QVERIFY(window->state.VolumeLevel < volumeBefore);

        QVERIFY(window->ChannelState() != 1);  // not playing yet
        QVERIFY(daemon.Press("000000000000f40b", "00", "KEY_PLAY"));
        QTRY_COMPARE(window->ChannelState(), 1);
        QCOMPARE(window->state.CurrentTrackPath, tone);
    }
};

QTEST_MAIN(tst_remote_player)
#include "tst_remote_player.moc"
