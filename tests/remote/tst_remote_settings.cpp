// The remote settings window "Kestrum" and its place in the main window: what it shows, the
// focused cell, learning a button from the stored daemon, the writes on closing, and the main
// window's connection at start-up, after the window (ticked or not) and at shut-down.

#include "EntryRoutine.h"
#include "LoopbackServers.h"
#include "MainWindowLifecycle.h"
#include "ModalAnswer.h"
#include "RemoteFixture.h"
#include "fKestrum.h"
#include "frmMainCentr.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

// Turns the list of the box into plain strings in their order, so a test can compare all entries
// at once and a missing, extra or moved one shows.
QStringList comboItems(const QComboBox& combo) {
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

}  // namespace

// Each test sets up its own RemoteFolder before it writes a setting or creates a window, because
// the windows read the settings as they start. Where a daemon is needed, a LineServer takes its
// part, and its port is written to the settings first.
class tst_remote_settings : public QObject {
    Q_OBJECT

private slots:
    void showsTheStoredSettings() {
        RemoteFolder folder;
        // The arguments come back below as port 9000, delay 7 and the texts of cells 0 and 8. The
        // last argument is left out here, and the remote then counts as switched on.
        RemoteFolder::WriteRemote(9000, 7, {{0, "KEY_VOLUMEUP"}, {8, "KEY_FULL"}});
        RemoteSettings::Write(RemoteSettings::HostKey, "lirc.example");
        fKestrum window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Kestrum"));
        QCOMPARE(window.Check1->text(), QStringLiteral("Использовать пульт"));
        QVERIFY(window.Check1->isChecked());
        QCOMPARE(window.txtHost->text(), QStringLiteral("lirc.example"));
        QCOMPARE(window.txtPort->text(), QStringLiteral("9000"));
        QCOMPARE(window.txtComandPult[0]->text(), QStringLiteral("KEY_VOLUMEUP"));
        // Cell 4 was not stored, so it has to be empty rather than show a neighbour's button.
        QCOMPARE(window.txtComandPult[4]->text(), QString());
        QCOMPARE(window.txtComandPult[8]->text(), QStringLiteral("KEY_FULL"));
        QCOMPARE(window.LabelHelp[4]->text(), QStringLiteral("На 15 сек. вперёд"));
        QCOMPARE(window.LabelHelp[7]->text(), QStringLiteral("Свернуть /  Развернуть"));
        QCOMPARE(comboItems(*window.Combo1), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
        QCOMPARE(window.Combo1->currentText(), QStringLiteral("7"));
        QCOMPARE(window.Label1->text().split('\n'),
                 (QStringList{"Дистанционное управление.", "1.Укажите ячейку и нажмите кнопку на пульте.",
                              "2.Если нужно измените порт и хост.", "3.Поставте галочку чтобы использовать пульт"}));
        // Cell 0 is selected from the start, even in a window that has not been shown and has no
        // focus.
        QCOMPARE(window.SelectedCell(), 0);
    }

    void defaultsWhenNothingIsStored() {
        RemoteFolder folder;
        fKestrum window;
        QVERIFY(!window.Check1->isChecked());
        QCOMPARE(window.txtHost->text(), QStringLiteral("127.0.0.1"));
        QCOMPARE(window.txtPort->text(), QStringLiteral("8765"));
        QCOMPARE(window.Combo1->currentText(), QStringLiteral("5"));
    }

    void focusedCellTurnsLightGreen() {
        RemoteFolder folder;
        fKestrum window;
        window.show();
        // A widget gets the keyboard focus only in an active window, so setting it earlier would
        // leave the selection where it was.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The second pass also shows that cell 3 goes back to white once cell 6 is selected.
        for (int cell : {3, 6}) {
            window.txtComandPult[cell]->setFocus();
            QTRY_COMPARE(window.SelectedCell(), cell);
            for (int other = 0; other < RemoteCells::Count; ++other)
                QCOMPARE(window.txtComandPult[other]->palette().color(QPalette::Base),
                         other == cell ? QColor(199, 254, 202) : QColor(Qt::white));
        }
    }

    // The daemon is the stored one on a port other than 8765: learning listens to it.
    void learningPutsTheButtonIntoTheSelectedCell() {
        RemoteFolder folder;
        LineServer daemon;
        // The last argument switches the remote off. Learning has to work all the same, since the
        // settings window makes a connection of its own.
        RemoteFolder::WriteRemote(daemon.Port(), 5, {{4, "KEY_OLD"}}, false);
        fKestrum window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.txtComandPult[4]->setFocus();
        // The line must not go out before the selection has moved, or KEY_NEW would land in cell
        // 0, which is selected at first.
        QTRY_COMPARE(window.SelectedCell(), 4);
        daemon.Send(RemoteFolder::Line("KEY_NEW"));
        QTRY_COMPARE(window.txtComandPult[4]->text(), QStringLiteral("KEY_NEW"));
        // The new text replaced KEY_OLD in cell 4, and the cell selected at the start got nothing.
        QCOMPARE(window.txtComandPult[0]->text(), QString());
        window.close();
        QCOMPARE(RemoteSettings::Read("4"), QStringLiteral("KEY_NEW"));
        QTRY_COMPARE(daemon.Connected(), 0);  // closing gave up the connection
    }

    void check1WritesAtOnce() {
        RemoteFolder folder;
        fKestrum window;
        // The value is read back with the window still open, so it is the click that writes it and
        // not the closing.
        window.Check1->click();
        QCOMPARE(RemoteSettings::Read(RemoteSettings::OnKey), QStringLiteral("1"));
        window.Check1->click();
        QCOMPARE(RemoteSettings::Read(RemoteSettings::OnKey), QStringLiteral("0"));
    }

    // Closing by any means writes every box as it stands, the delay as typed.
    void closingWritesEveryBox_data() {
        QTest::addColumn<int>("means");  // 0 close(), 1 Escape, 2 accept()
        QTest::newRow("close") << 0;
        QTest::newRow("escape") << 1;
        QTest::newRow("accept") << 2;
    }
    void closingWritesEveryBox() {
        QFETCH(int, means);
        RemoteFolder folder;
        fKestrum window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Each cell gets a text with its own number, so two cells stored under each other's keys
        // would be noticed.
        for (int cell = 0; cell < RemoteCells::Count; ++cell)
            window.txtComandPult[cell]->setText(QStringLiteral("KEY_%1").arg(cell));
        // 12 is not among the entries 1 to 9, so it can reach the settings only as typed text.
        window.Combo1->setEditText("12");
        window.Check1->setChecked(true);
        window.txtPort->setText("9999");
        window.txtHost->setText("daemon.local");
        if (means == 0)
            window.close();
        else if (means == 1)
            QTest::keyClick(&window, Qt::Key_Escape);
        else
            window.accept();
        // Each of the three ways must have hidden the window before the stored values are
        // compared.
        QVERIFY(!window.isVisible());
        for (int cell = 0; cell < RemoteCells::Count; ++cell)
            QCOMPARE(RemoteSettings::Read(RemoteSettings::CellKey(cell)), QStringLiteral("KEY_%1").arg(cell));
        QCOMPARE(RemoteSettings::Read(RemoteSettings::IntervalKey), QStringLiteral("12"));
        QCOMPARE(RemoteSettings::Read(RemoteSettings::OnKey), QStringLiteral("1"));
        QCOMPARE(RemoteSettings::Read(RemoteSettings::PortKey), QStringLiteral("9999"));
        QCOMPARE(RemoteSettings::Read(RemoteSettings::HostKey), QStringLiteral("daemon.local"));
    }

    // Start-up connects the main window when the remote is on; cell 8 maximises it; shut-down
    // closes the connection.
    void startUpConnectsAndCell8Maximises() {
        RemoteFolder folder;
        LineServer daemon;
        RemoteFolder::WriteRemote(daemon.Port(), 1, {{8, "KEY_FULL"}});
        frmMainCentr window;
        QVERIFY(window.Lifecycle().Form_Load());
        // The button is sent only after the daemon has counted the connection; before that nobody
        // would be listening to it.
        QTRY_COMPARE(daemon.Connected(), 1);
        daemon.Send(RemoteFolder::Line("KEY_FULL"));
        QTRY_VERIFY(window.isMaximized());
        // This runs the shut-down step by itself. The window object still exists afterwards, so
        // the closed connection is not a result of its destruction.
        window.Lifecycle().Form_QueryUnload();
        QTRY_COMPARE(daemon.Connected(), 0);
    }

    // The toolbar's settings window: the main window's connection is closed while it is open,
    // and afterwards reopened only when "Использовать пульт" is ticked.
    void settingsWindowDecidesTheConnection_data() {
        QTest::addColumn<bool>("onBefore");
        QTest::addColumn<bool>("tick");
        // Both rows end with four accepted connections, 2 * (1 + 1 + 0) here and 2 * (0 + 1 + 1)
        // in the next. It takes the number still connected and the reaction to the button to tell
        // them apart.
        QTest::newRow("unticking leaves the remote off") << true << false;
        QTest::newRow("ticking connects at once") << false << true;
    }
    void settingsWindowDecidesTheConnection() {
        QFETCH(bool, onBefore);
        QFETCH(bool, tick);
        RemoteFolder folder;
        LineServer daemon;
        RemoteFolder::WriteRemote(daemon.Port(), 1, {{8, "KEY_FULL"}}, onBefore);
        frmMainCentr window;
        window.ConnectRemote();
        // With the remote off this holds at once, so it cannot catch a late connection; the total
        // of accepted ones further down does.
        QTRY_COMPARE(daemon.Connected(), onBefore ? 1 : 0);
        // -1 is no possible count, so a handler that did not get this far cannot be mistaken for
        // one that saw no connection.
        int connectedWhileOpen = -1;
        ModalAnswer<fKestrum> answer([&](fKestrum* settings) {
            // A click toggles the box, so it is made only when the stored state differs from the
            // wanted one.
            if (settings->Check1->isChecked() != tick)
                settings->Check1->click();
            QTest::qWait(100);
            connectedWhileOpen = daemon.Connected();  // the settings window's own connection
            settings->close();
        });
        window.ShowRemoteSettings();
        QVERIFY(answer.seen());
        QCOMPARE(connectedWhileOpen, 1);
        // Each connection comes with its probe: the main window's before, the settings window's,
        // and the main window's again after it when ticked.
        QTRY_COMPARE(daemon.Accepted(), 2 * (int(onBefore) + 1 + int(tick)));
        // Accepted() goes on counting closed connections, while this asks which are open now: the
        // main window's own, or none.
        QTRY_COMPARE(daemon.Connected(), tick ? 1 : 0);
        daemon.Send(RemoteFolder::Line("KEY_FULL"));
        if (tick) {
            QTRY_VERIFY(window.isMaximized());
        } else {
            // There is no event to wait for when nothing should happen, so a wrongly dispatched
            // button gets 200 ms to maximise the window.
            QTest::qWait(200);
            QVERIFY(!window.isMaximized());
        }
        window.StopRemote();
    }
};

QTEST_MAIN(tst_remote_settings)
#include "tst_remote_settings.moc"
