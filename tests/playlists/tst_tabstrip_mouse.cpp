// The strip under real mouse events on a real widget: the events of a click in order, the other
// buttons, dragging a tab over its neighbour, the close button, and the auto-repeat of a held
// scroll button.

#include "TabStripHost.h"

#include <QElapsedTimer>
#include <QtTest>

// Drives a tab strip through Qt's simulated mouse input and checks what it reports and where it
// ends up. A test builds a host of a given width, fills it with tabs, then presses, drags or
// releases at fixed pixel positions. Results are read back from the host's event log, the tab
// order, and the strip's selection and scroll position. Positions depend on tab widths and strip
// width, so changing either moves what a click hits. The scroll tests also need the event loop to
// run while the button is held.
class TestTabStripMouse : public QObject {
    Q_OBJECT
private slots:
    void clickRaisesEventsInOrder();
    void cancelledChangingKeepsSelection();
    void otherButtonsReportTwo_data();
    void otherButtonsReportTwo();
    void draggingATabSwapsItWithItsNeighbour();
    void closeButton_data();
    void closeButton();
    void heldLeftScrollRepeatsUntilTheFirstTab();
    void heldRightScrollBringsTheLastTabIntoView();
};

namespace {
// The middle of the second tab when tabs are 60 pixels wide, since that tab spans 60 to 120.
const QPoint TabB(90, 10);
}

// The changing and click pair is expected both before and after MouseUp, so one click runs those
// handlers twice.
void TestTabStripMouse::clickRaisesEventsInOrder() {
    TabStripHost host(400);
    host.Add({"A", "B", "C"});
    QTest::mouseClick(&host, Qt::LeftButton, {}, TabB);
    QCOMPARE(host.events, (QStringList{"ItemChanging B", "ItemClick B", "MouseUp 1 B", "ItemChanging B",
                                       "ItemClick B"}));
    QCOMPARE(TabStripHost::Name(host.strip.SelectedItem()), QString("B"));
    QCOMPARE(host.strip.PushedItem(), nullptr);
}

// A refusal suppresses ItemClick and the selection change but not MouseUp, and the second
// ItemChanging shows that the strip asks again after the first refusal.
void TestTabStripMouse::cancelledChangingKeepsSelection() {
    TabStripHost host(400);
    host.Add({"A", "B"});
    host.strip.SetSelectedItem(host.strip.Items().item(1));
    // Set once A is selected, so that only the click meets the refusal.
    host.cancelChanging = true;
    QTest::mouseClick(&host, Qt::LeftButton, {}, TabB);
    QCOMPARE(host.events, (QStringList{"ItemChanging B", "MouseUp 1 B", "ItemChanging B"}));
    QCOMPARE(TabStripHost::Name(host.strip.SelectedItem()), QString("A"));
}

void TestTabStripMouse::otherButtonsReportTwo_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QStringList>("events");
    // Six 60-pixel tabs in 400 pixels, the close button at the strip's end (384).
    QTest::newRow("right over a tab") << Qt::RightButton << TabB << QStringList{"MouseUp 2 B"};
    QTest::newRow("middle over a tab") << Qt::MiddleButton << TabB << QStringList{"MouseUp 2 B"};
    // Six tabs end at 360 and the close button starts at 384, so 370 falls in the gap between
    // them.
    QTest::newRow("right over empty strip") << Qt::RightButton << QPoint(370, 10) << QStringList{"MouseUp 2 none"};
    QTest::newRow("right over close button") << Qt::RightButton << QPoint(390, 10) << QStringList{};
}

// Tab A is selected first and the clicks land elsewhere, so a button that wrongly selected B would
// show up in the last check.
void TestTabStripMouse::otherButtonsReportTwo() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPoint, point);
    QFETCH(QStringList, events);
    TabStripHost host(400, TabPaintManager::CloseAtStripEnd);
    host.Add({"A", "B", "C", "D", "E", "F"});
    host.strip.SetSelectedItem(host.strip.Items().item(1));
    QTest::mouseClick(&host, button, {}, point);
    QCOMPARE(host.events, events);
    QCOMPARE(TabStripHost::Name(host.strip.SelectedItem()), QString("A"));
}

void TestTabStripMouse::draggingATabSwapsItWithItsNeighbour() {
    TabStripHost host(400);
    host.Add({"A", "B", "C"});
    // Items are numbered from 1. The pointer is kept because A's index changes with the swap while
    // the item itself must stay the same.
    TabItem* a = host.strip.Items().item(1);
    QTest::mousePress(&host, Qt::LeftButton, {}, QPoint(30, 10));
    // Still inside A, which ends at 60, so the order must not change yet.
    host.DragTo(QPoint(50, 10));
    QCOMPARE(host.Captions(), (QStringList{"A", "B", "C"}));
    host.DragTo(TabB);
    QCOMPARE(host.Captions(), (QStringList{"B", "A", "C"}));
    QCOMPARE(a->Index(), 2);
    QCOMPARE(host.strip.Items().item("#2"), a);
    QCOMPARE(host.strip.Items().item("#1")->Index(), 1);
    // After the swap A occupies 60 to 120, so the tab under the pointer at 90 is the dragged one.
    // That is also why the release below reports A and not B.
    QCOMPARE(host.strip.HoveredItem(), a);
    QTest::mouseRelease(&host, Qt::LeftButton, {}, TabB);
    QCOMPARE(host.events, (QStringList{"ItemChanging A", "ItemClick A", "MouseUp 1 A", "ItemChanging A",
                                       "ItemClick A"}));
    QCOMPARE(host.strip.SelectedItem(), a);
}

// A selected value of 0 means that no tab is selected; other values are item numbers.
void TestTabStripMouse::closeButton_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("captions");
    const QPoint stripEnd(390, 10);
    // On the selected tab B (60 + 16 wide, from 60): the button's left edge at 136 - 18.
    const QPoint onTabB(124, 10);
    const QStringList all{"A", "B", "C"};
    QTest::newRow("strip end closes selected") << 2 << 2 << stripEnd << stripEnd << QStringList{"ItemClosing B 1"}
                                               << QStringList{"A", "C"};
    QTest::newRow("strip end, nothing selected") << 2 << 0 << stripEnd << stripEnd << QStringList{} << all;
    // Pressing arms the button, but closing also needs the release to land on it.
    QTest::newRow("released elsewhere") << 2 << 2 << stripEnd << QPoint(300, 10) << QStringList{} << all;
    QTest::newRow("on selected tab") << 4 << 2 << onTabB << onTabB << QStringList{"ItemClosing B 1"}
                                     << QStringList{"A", "C"};
    // Without a button, 390 is empty strip. A left click there logs nothing, unlike the right
    // button's "MouseUp 2 none".
    QTest::newRow("hidden") << 1 << 2 << stripEnd << stripEnd << QStringList{} << all;
}

void TestTabStripMouse::closeButton() {
    QFETCH(int, mode);
    QFETCH(int, selected);
    QFETCH(QPoint, press);
    QFETCH(QPoint, release);
    TabStripHost host(400, mode);
    host.Add({"A", "B", "C"});
    if (selected)
        host.strip.SetSelectedItem(host.strip.Items().item(selected));
    QTest::mousePress(&host, Qt::LeftButton, {}, press);
    // The button looks pressed even when no tab is selected and nothing can close. Only the hidden
    // mode is left out.
    if (mode != 1)
        QVERIFY(host.strip.PaintManager().CloseButton().Selected());
    QTest::mouseRelease(&host, Qt::LeftButton, {}, release);
    QTEST(host.events, "events");
    QTEST(host.Captions(), "captions");
    QVERIFY(!host.strip.PaintManager().CloseButton().Selected());
}

void TestTabStripMouse::heldLeftScrollRepeatsUntilTheFirstTab() {
    TabStripHost host(200);
    host.Add({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
    // Gives the ten tabs the same caption, and the same 60-pixel width that the offsets below rely
    // on.
    for (TabItem* tab : host.strip.Items().NewEnum())
        tab->SetCaption("60");
    host.strip.SetSelectedItem(host.strip.Items().item(10));
    QCOMPARE(host.strip.FirstVisible(), 8);
    // The scroll buttons leave 166 of the 200 pixels. Tabs 8 to 10 need 180, so the first is cut
    // by 166 - 180 = -14.
    QCOMPARE(host.strip.ScrollOffset(), -14);

    QStringList steps;
    // Connected after the selection, so the starting 8/-14 is not recorded. Repeated draws at one
    // position are dropped, leaving one entry per real move.
    QObject::connect(&host.strip, &TabManager::DrawFinished, [&] {
        const QString step = QStringLiteral("%1/%2").arg(host.strip.FirstVisible()).arg(host.strip.ScrollOffset());
        if (steps.isEmpty() || steps.last() != step)
            steps << step;
    });
    QElapsedTimer clock;
    clock.start();
    QTest::mousePress(&host, Qt::LeftButton, {}, QPoint(170, 10));
    // The press returns at once; this wait runs the event loop that delivers the repeat ticks. The
    // button goes disabled on reaching tab 1, where the last step is one tab instead of two.
    QTRY_VERIFY_WITH_TIMEOUT(!host.strip.PaintManager().ScrollLeftButton().Enabled(), 3000);
    const qint64 took = clock.elapsed();
    // The pushed look shows from the first tick on, which first resets the cut-off offset.
    QCOMPARE(steps, (QStringList{"8/0", "6/0", "4/0", "2/0", "1/0"}));
    // Five ticks of 100 ms.
    QVERIFY2(took >= 450, qPrintable(QString::number(took)));
    // Long enough for two more ticks with the button still held, which must not move the strip any
    // further.
    QTest::qWait(250);
    QCOMPARE(steps.size(), 5);
    QTest::mouseRelease(&host, Qt::LeftButton, {}, QPoint(170, 10));
    QVERIFY(host.events.filter("MouseUp").isEmpty());
    QVERIFY(!host.strip.PaintManager().ScrollLeftButton().Selected());
}

// Tabs 4 to 6 fill the end of the strip, cut by the same 14 pixels as in the left scroll test.
// Scrolling must leave the selection on A even though A is out of view.
void TestTabStripMouse::heldRightScrollBringsTheLastTabIntoView() {
    TabStripHost host(200);
    host.Add({"A", "B", "C", "D", "E", "F"});
    host.strip.SetSelectedItem(host.strip.Items().item(1));
    QVERIFY(host.strip.PaintManager().ScrollRightButton().Enabled());
    QTest::mousePress(&host, Qt::LeftButton, {}, QPoint(190, 10));
    QTRY_VERIFY_WITH_TIMEOUT(!host.strip.PaintManager().ScrollRightButton().Enabled(), 3000);
    QCOMPARE(host.strip.LastVisible(), 6);
    QCOMPARE(host.strip.FirstVisible(), 4);
    QCOMPARE(host.strip.ScrollOffset(), -14);
    QTest::mouseRelease(&host, Qt::LeftButton, {}, QPoint(190, 10));
    QCOMPARE(TabStripHost::Name(host.strip.SelectedItem()), QString("A"));
}

// Supplies the main function and the application object that widgets need. The moc file is
// included here because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestTabStripMouse)
#include "tst_tabstrip_mouse.moc"
