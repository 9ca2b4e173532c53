// Without the remote client library in PlugIns the remote is quietly off everywhere: start-up's
// connection, the settings window (which still reads and writes its settings) and shut-down.
// A process of its own: once the library has been loaded it stays loaded.

#include "LoopbackServers.h"
#include "ModalAnswer.h"
#include "RemoteFixture.h"
#include "fKestrum.h"
#include "mKestrum.h"

#include <QLineEdit>
#include <QTest>
#include <QWidget>

class tst_remote_missing_library : public QObject {
    Q_OBJECT

private slots:
    void remoteIsQuietlyOff() {
        RemoteFolder folder(RemoteFolder::Library::Missing);
        LineServer daemon;
        RemoteFolder::WriteRemote(daemon.Port(), 1, {{8, "KEY_FULL"}});
        QWidget window;
        QStringList commands;
        mKestrum remote({&window, [&](const QString& command) { commands << command; }});

        remote.StopRemote();  // nothing started yet
        remote.ConnectRemote();
        QCOMPARE(remote.Settings().RemoteButtonNames[8], QStringLiteral("KEY_FULL"));  // settings still load

        ModalAnswer<fKestrum> answer([](fKestrum* settings) {
            settings->txtComandPult[4]->setText("KEY_TYPED");
            settings->close();
        });
        remote.ShowRemoteSettings();
        QVERIFY(answer.seen());
        QCOMPARE(RemoteSettings::Read("4"), QStringLiteral("KEY_TYPED"));

        remote.StopRemote();
        QTest::qWait(100);
        QCOMPARE(daemon.Accepted(), 0);  // neither the dispatch nor the settings window connected
        QVERIFY(commands.isEmpty());
        QVERIFY(!window.isMaximized());
    }
};

QTEST_MAIN(tst_remote_missing_library)
#include "tst_remote_missing_library.moc"
