/*
 * Checks the arithmetic of the main window's layout with plain numbers and no window.
 * ComputeLayout() takes the inner and outer sizes in a LayoutInput and returns the places of the
 * bands, buttons and list. ListRect() works out the list alone and depends on the top the list had
 * before, so its result has to be fed back in until it settles. Names ending in Twips are in
 * twips, the others in pixels.
 */
#include "MainLayout.h"

#include <QtTest>

class TestMainLayout : public QObject {
    Q_OBJECT
private slots:
    void bandsFollowTheWidth_data();
    void bandsFollowTheWidth();
    void toolbarButtonsKeepTheirDistanceFromTheRightEdge();
    void listHeightIsMeasuredFromItsPreviousTop();
};

void TestMainLayout::bandsFollowTheWidth_data() {
    QTest::addColumn<int>("innerWidth");
    QTest::addColumn<int>("seekBar");
    QTest::addColumn<int>("board");
    QTest::addColumn<int>("decorationLeft");
    QTest::addColumn<int>("line1End");
    QTest::addColumn<int>("listWidth");
    // Each band keeps a fixed distance from the inner width: 258 for the seek bar, 42 for the
    // board, 30 for the decoration, 261 for the line's end and 1 for the list. So 700 gives 442,
    // 658, 670, 439 and 699.
    QTest::newRow("design width") << 700 << 442 << 658 << 670 << 439 << 699;
    QTest::newRow("minimum window") << 676 << 418 << 634 << 646 << 415 << 675;
    QTest::newRow("maximised") << 1280 << 1022 << 1238 << 1250 << 1019 << 1279;
}

void TestMainLayout::bandsFollowTheWidth() {
    QFETCH(int, innerWidth);
    QFETCH(int, seekBar);
    QFETCH(int, board);
    QFETCH(int, decorationLeft);
    QFETCH(int, line1End);
    QFETCH(int, listWidth);
    LayoutInput in;
    in.innerWidth = innerWidth;
    in.innerHeight = 600;
    in.listTopBefore = 219;
    const LayoutResult out = ComputeLayout(in);
    QCOMPARE(out.seekBarWidth, seekBar);
    QCOMPARE(out.boardWidth, board);
    QCOMPARE(out.decorationLeft, decorationLeft);
    QCOMPARE(out.line1EndX, line1End);
    QCOMPARE(out.tabStripWidth, innerWidth);
    QCOMPARE(out.list.left(), 1);
    QCOMPARE(out.list.width(), listWidth);
}

void TestMainLayout::toolbarButtonsKeepTheirDistanceFromTheRightEdge() {
    LayoutInput in;
    in.innerWidth = 700;
    in.outerWidthTwips = 10530;
    in.taskbarButtonWidthTwips = 360;
    const LayoutResult out = ComputeLayout(in);
    // With these inputs the buttons stand at 9640, 9240 and 10110. The help button's place does
    // not depend on the width of the taskbar button.
    QCOMPARE(out.taskbarButtonLeftTwips, 10530 - 360 - 530);
    QCOMPARE(out.trayButtonLeftTwips, 10530 - 360 - 930);
    QCOMPARE(out.helpButtonLeftTwips, 10530 - 420);
}

// Opening the panel: the first pass puts the list below it but keeps the old height, so the list
// reaches past the bottom; the second pass (the layout step the toggle runs) makes it fit. Closing
// it again restores the first layout exactly.
void TestMainLayout::listHeightIsMeasuredFromItsPreviousTop() {
    const int width = 700, height = 600, panelTop = MainDesign::InfoPanelTop;
    // The height is what remains below the previous top: 600 - 219 = 381. With the panel open it
    // becomes 600 - 438 = 162.
    const QRect closed = ListRect(width, height, panelTop, 0, panelTop);
    QCOMPARE(closed, QRect(1, 219, 699, 381));

    const QRect firstPass = ListRect(width, height, panelTop, 219, closed.top());
    QCOMPARE(firstPass.top(), 438);
    QCOMPARE(firstPass.height(), 381);
    const QRect opened = ListRect(width, height, panelTop, 219, firstPass.top());
    QCOMPARE(opened, QRect(1, 438, 699, 162));
    QCOMPARE(opened.top() - closed.top(), 219);
    QCOMPARE(closed.height() - opened.height(), 219);

    // The first pass back moves the top to 219 but still measures from 438, so a second pass is
    // needed to regain 381.
    const QRect firstClose = ListRect(width, height, panelTop, 0, opened.top());
    QCOMPARE(ListRect(width, height, panelTop, 0, firstClose.top()), closed);
}

QTEST_APPLESS_MAIN(TestMainLayout)
#include "tst_mainlayout.moc"
