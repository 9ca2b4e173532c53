// MouseOutside and MouseOverAnyOf with the cursor placed over a real window's widgets and away from it.

#include "MouseEnter.h"

#include <QCursor>
#include <QTest>
#include <QWidget>

namespace {

// A shown window with a bar, and a fill inside the bar's left end.
struct BarWindow {
    QWidget window;
    QWidget bar{&window};
    QWidget fill{&bar};

    BarWindow() {
        window.setGeometry(100, 100, 300, 100);
        bar.setGeometry(20, 20, 200, 20);
        fill.setGeometry(0, 0, 50, 20);
        window.show();
    }
};

// Places the cursor at `global`; false when the platform cannot. Over `window`, the motion a
// display reports after the cursor moved is delivered too (the offscreen platform sends none),
// so that Qt tracks which of the window's widgets the cursor is over.
bool placeCursor(QWidget& window, const QPoint& global) {
    QCursor::setPos(global);
    const QPoint local = window.mapFromGlobal(global);
    if (window.rect().contains(local))
        QTest::mouseMove(&window, local);
    return QCursor::pos() == global;
}

}  // namespace

class TestMouseEnter : public QObject {
    Q_OBJECT

private slots:
    void tellsTheInnermostWidgetUnderTheCursor() {
        BarWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));

        if (!placeCursor(w.window, w.bar.mapToGlobal(QPoint(150, 10))))
            QSKIP("this platform cannot place the cursor");
        QVERIFY(!MouseOutside(&w.bar));
        QVERIFY(MouseOutside(&w.window));

        placeCursor(w.window, w.bar.mapToGlobal(QPoint(10, 10)));  // over the child inside the bar
        QVERIFY(MouseOutside(&w.bar));
        QVERIFY(!MouseOutside(&w.fill));

        placeCursor(w.window, w.window.mapToGlobal(QPoint(250, 80)));
        QVERIFY(MouseOutside(&w.bar));
        QVERIFY(!MouseOutside(&w.window));
    }

    void tellsWhetherOneOfSomeWidgetsIsUnderTheCursor() {
        BarWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        const struct {
            QPoint place;  // in the window
            bool over;
        } cases[] = {{{170, 30}, true}, {{30, 30}, true}, {{250, 80}, false}, {{-50, 30}, false}};
        for (const auto& [place, over] : cases) {
            if (!placeCursor(w.window, w.window.mapToGlobal(place)))
                QSKIP("this platform cannot place the cursor");
            QTRY_COMPARE(w.window.underMouse(), w.window.rect().contains(place));
            QCOMPARE(MouseOverAnyOf({&w.bar, &w.fill}), over);
        }
    }
};

QTEST_MAIN(TestMouseEnter)
#include "tst_mouseenter.moc"
