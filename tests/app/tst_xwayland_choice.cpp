// The platform the player picks for itself from the session's environment.
#include "XWaylandChoice.h"

#include <QtTest>

// Checks what PreferXcbOnWayland leaves in QT_QPA_PLATFORM for a given session. A data row names
// the two session variables, the platform chosen beforehand and the one expected afterwards. The
// environment belongs to the whole process, so the test sets or unsets all three variables in each
// row and nothing carries over from the row before.
class TestXWaylandChoice : public QObject {
    Q_OBJECT

private slots:
    void platformChoice_data();
    void platformChoice();
};

void TestXWaylandChoice::platformChoice_data() {
    QTest::addColumn<QByteArray>("wayland");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("chosen");    // QT_QPA_PLATFORM before; "-" for unset
    QTest::addColumn<QByteArray>("expected");  // after; "-" for unset
    QTest::newRow("Wayland with XWayland") << QByteArray("wayland-0") << QByteArray(":0") << QByteArray("-") << QByteArray("xcb");
    QTest::newRow("Wayland without XWayland") << QByteArray("wayland-0") << QByteArray() << QByteArray("-") << QByteArray("-");
    QTest::newRow("X session") << QByteArray() << QByteArray(":0") << QByteArray("-") << QByteArray("-");
    QTest::newRow("the user's own choice") << QByteArray("wayland-0") << QByteArray(":0") << QByteArray("wayland")
                                           << QByteArray("wayland");
}

void TestXWaylandChoice::platformChoice() {
    QFETCH(QByteArray, wayland);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, chosen);
    QFETCH(QByteArray, expected);
    // Empty and "-" both end as an unset variable, so a row may write either for something the
    // session lacks.
    const auto set = [](const char* name, const QByteArray& value) {
        if (value.isEmpty() || value == "-")
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    set("WAYLAND_DISPLAY", wayland);
    set("DISPLAY", display);
    set("QT_QPA_PLATFORM", chosen);
    XWaylandChoice::PreferXcbOnWayland();
    QCOMPARE(qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ? qgetenv("QT_QPA_PLATFORM") : QByteArray("-"), expected);
}

// No application object is created, so no platform plugin gets loaded, whatever the rows put into
// the environment.
QTEST_APPLESS_MAIN(TestXWaylandChoice)
#include "tst_xwayland_choice.moc"
