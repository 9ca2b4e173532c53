// The main window's use of the engine at start-up and shut-down: the device is opened at 44100 Hz
// while the window is created, a device that cannot be opened ends the start with the message and
// the engine's error code, and the close releases the device.

#include "MainWindowLifecycle.h"
#include "ModalAnswer.h"
#include "TempProgramFolder.h"
#include "frmMainCentr.h"
#include "modBass.h"

#include <QMessageBox>
#include <QtTest>

class TestEngineStartup : public QObject {
    Q_OBJECT
private slots:
    void startOpensTheDeviceAndCloseReleasesIt();
    void deviceThatWillNotOpenEndsTheStart();
};

void TestEngineStartup::startOpensTheDeviceAndCloseReleasesIt() {
    TempProgramFolder folder;
    frmMainCentr window;
    QVERIFY(window.CheckAudioLibrary());
    QVERIFY(window.Lifecycle().Form_Load());
    QVERIFY(!modBass::Init(-1, 44100, 0, nullptr, nullptr));  // the window holds the device
    QCOMPARE(modBass::ErrorGetCode(), int(modBass::ErrorAlready));
    window.show();
    window.close();
    QVERIFY(modBass::Init(-1, 44100, 0, nullptr, nullptr));  // released by the close
    QVERIFY(modBass::Free());
}

void TestEngineStartup::deviceThatWillNotOpenEndsTheStart() {
    TempProgramFolder folder;
    qputenv("SDL_AUDIODRIVER", "no-such-driver");
    frmMainCentr window;
    ModalAnswer<QMessageBox> answer([](QMessageBox* box) {
        QCOMPARE(box->windowTitle(), QStringLiteral("Error"));
        QCOMPARE(box->text(), QStringLiteral("Инициализация не прошла 44100\n\nerror code: %1")
                                  .arg(int(modBass::ErrorDriver)));
        box->accept();
    });
    QVERIFY(!window.Lifecycle().Form_Load());
    qputenv("SDL_AUDIODRIVER", "dummy");
    QVERIFY(answer.seen());
}

QTEST_MAIN(TestEngineStartup)
#include "tst_engine_startup.moc"
