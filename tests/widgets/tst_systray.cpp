// The tray control on its own (offscreen: no tray): the tooltip rule, the window hidden into the
// tray and brought back, and the corner the outline flies to without a tray.
#include "SysTray.h"

#include <QFileInfo>
#include <QScreen>
#include <QtTest>

// Drives a tray control through its public calls and reads the outcome back from its getters or
// from the window it handles, so no visible tray is needed. Each test makes its own control. An
// icon is added with a tip and removed again, and the tip is compared with the one expected. A
// window hidden by AnimateWindow() is found again by its title through ActivateWindows(), which
// reports whether there was a match.
class TestSysTray : public QObject {
    Q_OBJECT

private slots:
    void tooltip_data();
    void tooltip();
    void iconRemovedByQuitarIcono();
    void windowHiddenAndBroughtBack();
    void withoutTrayTheOutlineFliesToTheScreensCorner();
};

void TestSysTray::tooltip_data() {
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("shown");
    const QString executable = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    QTest::newRow("as given") << " KEV_ZARNO-v0.5.3 _beta" << " KEV_ZARNO-v0.5.3 _beta";
    // The base name drops the directory and the last suffix; it is taken at run time, so the test
    // program may be renamed.
    QTest::newRow("empty: the executable's name") << "" << executable;
    QTest::newRow("cut to the field") << QString(200, QLatin1Char('x')) << QString(SysTray::TipLength, QLatin1Char('x'));
}

void TestSysTray::tooltip() {
    QFETCH(QString, given);
    QFETCH(QString, shown);
    SysTray tray;
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    tray.AgregarIcono(QIcon(picture), given);
    QCOMPARE(tray.Tooltip(), shown);
}

void TestSysTray::iconRemovedByQuitarIcono() {
    SysTray tray;
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    tray.AgregarIcono(QIcon(picture), QStringLiteral("tip"));
    QVERIFY(tray.IconShown());
    tray.QuitarIcono();
    QVERIFY(!tray.IconShown());
    tray.QuitarIcono();  // no icon: nothing happens
    QVERIFY(!tray.IconShown());
}

void TestSysTray::windowHiddenAndBroughtBack() {
    SysTray tray;
    QWidget window;
    window.setWindowTitle(QStringLiteral("Zarno"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    tray.AnimateWindow(window);
    QVERIFY(!window.isVisible());
    // A title that matches nothing must return false and leave the hidden window hidden.
    QVERIFY(!tray.ActivateWindows(QStringLiteral("no such window")));
    QVERIFY(!window.isVisible());
    QVERIFY(tray.ActivateWindows(QStringLiteral("Zarno")));
    QVERIFY(window.isVisible());
    // Being visible is not enough: the window must not come back minimized or maximized.
    QCOMPARE(window.windowState(), Qt::WindowNoState);
}

void TestSysTray::withoutTrayTheOutlineFliesToTheScreensCorner() {
    SysTray tray;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // bottomRight() is the last pixel inside, so one is added each way: on an 800 x 600 screen it
    // is (799, 599) and the empty rectangle sits at (800, 600).
    QCOMPARE(tray.GetTrayRect(), QRect(screen.bottomRight() + QPoint(1, 1), QSize(0, 0)));
}

QTEST_MAIN(TestSysTray)
#include "tst_systray.moc"
