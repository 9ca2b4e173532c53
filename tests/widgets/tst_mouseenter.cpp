// MouseOutside with the cursor placed over a real window's widgets.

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
};

QTEST_MAIN(TestMouseEnter)
#include "tst_mouseenter.moc"
