// MouseOutside and MouseOverAnyOf with the cursor placed over a real window's widgets and away from it.

#include "MouseEnter.h"

#include <QCursor>
#include <QTest>
#include <QWidget>

class TestMouseEnter : public QObject {
    Q_OBJECT

private slots:
    void tellsTheInnermostWidgetUnderTheCursor() {
        QWidget window;
        window.setGeometry(100, 100, 300, 100);
        QWidget bar(&window);
        bar.setGeometry(20, 20, 200, 20);
        QWidget fill(&bar);
        fill.setGeometry(0, 0, 50, 20);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QCursor::setPos(bar.mapToGlobal(QPoint(150, 10)));
        if (QCursor::pos() != bar.mapToGlobal(QPoint(150, 10)))
            QSKIP("this platform cannot place the cursor");
        QVERIFY(!MouseOutside(&bar));
        QVERIFY(MouseOutside(&window));

        QCursor::setPos(bar.mapToGlobal(QPoint(10, 10)));  // over the child inside the bar
        QVERIFY(MouseOutside(&bar));
        QVERIFY(!MouseOutside(&fill));

        QCursor::setPos(window.mapToGlobal(QPoint(250, 80)));
        QVERIFY(MouseOutside(&bar));
        QVERIFY(!MouseOutside(&window));
    }

    void tellsWhetherOneOfSomeWidgetsIsUnderTheCursor() {
        QWidget window;
        window.setGeometry(100, 100, 300, 100);
        QWidget bar(&window);
        bar.setGeometry(20, 20, 200, 20);
        QWidget fill(&bar);
        fill.setGeometry(0, 0, 50, 20);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const struct {
            QPoint place;  // in the window
            bool over;
        } cases[] = {{{170, 30}, true}, {{30, 30}, true}, {{250, 80}, false}, {{-50, 30}, false}};
        for (const auto& [place, over] : cases) {
            const QPoint global = window.mapToGlobal(place);
            QCursor::setPos(global);
            if (QCursor::pos() != global)
                QSKIP("this platform cannot place the cursor");
            QTRY_COMPARE(window.underMouse(), window.rect().contains(place));
            QCOMPARE(MouseOverAnyOf({&bar, &fill}), over);
        }
    }
};

QTEST_MAIN(TestMouseEnter)
#include "tst_mouseenter.moc"
