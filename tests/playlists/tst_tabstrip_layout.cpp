// The strip's model and layout: where tabs land when they do not fit (the anchor tab flush right,
// the first one cut off), what a point hits, and what removing a tab does to positions, keys and
// the selection.

#include "TabStripHost.h"

#include <QtTest>

// Builds a new strip in a TabStripHost for each case, drives it through its public calls and
// checks the state left behind. Numeric captions serve as tab widths in pixels, so a layout can be
// worked out by hand from the captions alone. Positions and keys count from 1, and the strip keeps
// both in step with the tab order as tabs go. Table-driven slots take their rows from the slot of
// the same name ending in _data, while the other slots walk through one scenario. No state passes
// from one case to the next.
class TestTabStripLayout : public QObject {
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void selectedTabCarriesCloseButtonWidth();
    void hittest_data();
    void hittest();
    void hitsFollowTheStripPosition();
    void captionChangeRedrawsOnlyWhenTheTabStillFits();
    void removeItem_data();
    void removeItem();
    void cancelledClosingKeepsTheTab();
    void removingTheLastTabEmptiesTheStrip();
    void collectionLooksUpByPositionAndKey();
    void removeAllButActiveKeepsOnlyTheSelectedTab();
};

using Widths = QList<int>;

// The values of a row follow the order of these columns. In `hidden` and `select`, 0 means that no
// tab is hidden or selected, since positions start at 1.
void TestTabStripLayout::layout_data() {
    QTest::addColumn<int>("stripWidth");
    QTest::addColumn<int>("closeMode");
    QTest::addColumn<Widths>("widths");
    QTest::addColumn<int>("hidden");
    QTest::addColumn<int>("select");
    QTest::addColumn<int>("firstVisible");
    QTest::addColumn<int>("scrollOffset");
    QTest::addColumn<int>("lastVisible");
    QTest::addColumn<bool>("scrollNeeded");
    QTest::addColumn<bool>("leftEnabled");
    QTest::addColumn<bool>("rightEnabled");

    const Widths five{60, 60, 60, 60, 60};
    // Strip 200 wide with scroll buttons leaves 166 for tabs.
    QTest::newRow("narrower than strip") << 300 << 1 << Widths{50, 50, 50} << 0 << 0 << 1 << 0 << 3 << false << false << false;
    // The tabs add up to 3 * 50 = 150, equal to the strip, so the limit is inclusive: scroll
    // buttons appear only once the tabs are wider than the strip.
    QTest::newRow("exactly the strip") << 150 << 1 << Widths{50, 50, 50} << 0 << 3 << 1 << 0 << 3 << false << false << false;
    // The selected tab 5 ends at 166, so going left tab 5 starts at 106, tab 4 at 46 and tab 3 at
    // -14. Tab 3 is the first one still showing, with 14 pixels cut off.
    QTest::newRow("last selected, first cut off") << 200 << 1 << five << 0 << 5 << 3 << -14 << 5 << true << true << false;
    // The close button takes 16 pixels, and 216 - 16 = 200, so the result must equal that of the
    // row before.
    QTest::newRow("close button at end narrows") << 216 << 2 << five << 0 << 5 << 3 << -14 << 5 << true << true << false;
    // Layout starts at tab 1 with no offset. Tab 3 covers 120 to 180 and crosses the limit of 166,
    // yet a partly shown tab still counts as the last visible one.
    QTest::newRow("first selected") << 200 << 1 << five << 0 << 1 << 1 << 0 << 3 << true << false << true;
    // 214 - 34 = 180 holds exactly three tabs, so tab 3 starts at 0 and nothing is cut off.
    QTest::newRow("last selected, fits exactly") << 214 << 1 << five << 0 << 5 << 3 << 0 << 5 << true << true << false;
    // LastVisible is capped by the number of visible tabs, though it is a position.
    QTest::newRow("hidden tab takes no room") << 200 << 1 << five << 4 << 5 << 2 << -14 << 4 << true << true << false;
}

void TestTabStripLayout::layout() {
    QFETCH(int, stripWidth);
    QFETCH(int, closeMode);
    QFETCH(Widths, widths);
    QFETCH(int, hidden);
    QFETCH(int, select);
    TabStripHost host(stripWidth, closeMode);
    for (int width : widths)
        host.strip.InsertItem(QString::number(width));
    // With tab 4 hidden, tab 5 starts at 106, tab 3 at 46 and tab 2 at -14, which makes 2 the
    // first visible position.
    if (hidden)
        host.strip.Items().item(hidden)->SetVisible(false);
    // Selecting comes last, so the layout checked below is the one made with the hidden tab
    // already out of the way.
    if (select)
        host.strip.SetSelectedItem(host.strip.Items().item(select));

    QTEST(host.strip.FirstVisible(), "firstVisible");
    QTEST(host.strip.ScrollOffset(), "scrollOffset");
    QTEST(host.strip.LastVisible(), "lastVisible");
    TabPaintManager& paint = host.strip.PaintManager();
    QTEST(paint.ScrollNeeded(), "scrollNeeded");
    QCOMPARE(paint.ScrollLeftButton().Visible(), paint.ScrollNeeded());
    // The enabled state is compared only when the buttons are shown; in rows without scrolling
    // those two columns are not checked.
    if (paint.ScrollNeeded()) {
        QTEST(paint.ScrollLeftButton().Enabled(), "leftEnabled");
        QTEST(paint.ScrollRightButton().Enabled(), "rightEnabled");
    }
    // Adds up the right edge of the selected tab from the scroll offset, skipping hidden tabs.
    // With five tabs in 200 pixels and the last selected: -14 + 3 * 60 = 166, just the available
    // width.
    if (select) {
        // The selected tab is wholly in the tab area.
        int right = host.strip.ScrollOffset();
        for (int p = host.strip.FirstVisible(); p <= select; ++p)
            if (host.strip.Items().item(p)->Visible())
                right += host.strip.Items().item(p)->Width();
        QVERIFY(right <= host.strip.AvailableWidth());
    }
}

// The selected tab grows by 16 pixels for its close button, 50 to 66. Selecting through the tab
// itself must have the same effect as selecting through the strip: the previous tab loses both its
// flag and its extra width.
void TestTabStripLayout::selectedTabCarriesCloseButtonWidth() {
    TabStripHost host(400, TabPaintManager::CloseOnSelectedTab);
    host.Add({"50", "50"});
    host.strip.SetSelectedItem(host.strip.Items().item(2));
    QCOMPARE(host.strip.Items().item(1)->Width(), 50);
    QCOMPARE(host.strip.Items().item(2)->Width(), 66);
    host.strip.Items().item(1)->SetSelected(true);
    QCOMPARE(host.strip.SelectedItem(), host.strip.Items().item(1));
    QCOMPARE(host.strip.Items().item(1)->Width(), 66);
    QCOMPARE(host.strip.Items().item(2)->Width(), 50);
    QVERIFY(!host.strip.Items().item(2)->Selected());
}

// Edges are half open: tab 3 covers -14 to 45, and pixel 46 already belongs to tab 4. The same
// holds downwards, where row 21 hits and row 22 does not. A disabled button gives no hit.
void TestTabStripLayout::hittest_data() {
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("hit");
    // Five 60-pixel tabs in 200 pixels, the last selected: tab 3 from -14, 4 from 46, 5 from 106
    // to 166; scroll left button at 168, scroll right (disabled) at 184.
    QTest::newRow("cut-off first tab") << QPoint(0, 10) << "60 #3";
    QTest::newRow("last pixel of tab 3") << QPoint(45, 10) << "60 #3";
    QTest::newRow("first pixel of tab 4") << QPoint(46, 10) << "60 #4";
    QTest::newRow("bottom row") << QPoint(50, 21) << "60 #4";
    QTest::newRow("below the strip") << QPoint(50, 22) << "none";
    QTest::newRow("end of tab area") << QPoint(165, 10) << "60 #5";
    QTest::newRow("scroll left") << QPoint(170, 10) << "[3]";
    QTest::newRow("above scroll left") << QPoint(170, 2) << "none";
    QTest::newRow("disabled scroll right") << QPoint(190, 10) << "none";
}

void TestTabStripLayout::hittest() {
    QFETCH(QPoint, point);
    TabStripHost host(200);
    host.Add({"60", "60", "60", "60", "60"});
    host.strip.SetSelectedItem(host.strip.Items().item(5));
    TabItem* hit = host.strip.Hittest(point.x(), point.y());
    // All five captions are "60", so tabs are told apart by position. Buttons come back from
    // Hittest as TabItem too, but without a positive index, and go to Name together with null.
    const QString name = hit && hit->Index() > 0 ? QStringLiteral("60 #%1").arg(hit->Index()) : TabStripHost::Name(hit);
    QTEST(name, "hit");
}

// Hittest takes host coordinates, not strip ones. Captions that are not numbers give 60-pixel tabs
// here, so after the move to x = 4, A covers 4 to 63 and B starts at 64.
void TestTabStripLayout::hitsFollowTheStripPosition() {
    TabStripHost host(420, TabPaintManager::CloseAtStripEnd);
    host.Add({"A", "B", "C"});
    // The white fill has to precede Move, whose drawing must then change the pixel at (4, 2) and
    // leave its neighbours outside the strip white.
    host.surface.fill(Qt::white);
    host.strip.Move(4, 2, 400, TabManager::StripHeight);
    const auto name = [&](int x, int y) { return TabStripHost::Name(host.strip.Hittest(x, y)); };
    QCOMPARE(name(3, 10), QString("none"));
    QCOMPARE(name(4, 10), QString("A"));
    QCOMPARE(name(63, 10), QString("A"));
    QCOMPARE(name(64, 10), QString("B"));
    QCOMPARE(name(64, 1), QString("none"));
    QCOMPARE(name(64, 23), QString("B"));
    // The close button is placed where it was last drawn: 384 into the strip, 3 below its top.
    QCOMPARE(name(388, 5), QString("[r]"));
    // The button's top row is 2 + 3 = 5, so one pixel higher misses it, although that point is
    // still inside the strip.
    QCOMPARE(name(388, 4), QString("none"));
    // The strip lands at (4, 2) on the host's surface, which keeps its own pixels around it.
    QCOMPARE(host.surface.pixel(3, 10), qRgb(255, 255, 255));
    QCOMPARE(host.surface.pixel(4, 1), qRgb(255, 255, 255));
    QCOMPARE(host.surface.pixel(4, 2), qRgb(65, 65, 65));
}

// Both changes must update the width at once; only the drawing depends on the fit. 60 + 100 = 160
// stays within 200 and paints once, while 60 + 180 = 240 does not and adds no paint.
void TestTabStripLayout::captionChangeRedrawsOnlyWhenTheTabStillFits() {
    TabStripHost host(200);
    host.Add({"60", "60"});
    int paints = 0;
    // Connected after the tabs are added, so that drawing caused by Add is not counted.
    QObject::connect(&host.strip, &TabManager::DrawFinished, [&] { ++paints; });
    TabItem* second = host.strip.Items().item(2);
    second->SetCaption("100");
    QCOMPARE(paints, 1);
    QCOMPARE(second->Width(), 100);
    second->SetCaption("180");
    QCOMPARE(second->Width(), 180);
    QCOMPARE(paints, 1);
}

// When the selected tab goes and autoActivateNext is set, the selection passes to the tab before
// it, or to the one after it when the first tab is removed. Without the flag nothing stays
// selected. Removing another tab leaves the selection on the same tab, even though C moves from
// position 3 to 2.
void TestTabStripLayout::removeItem_data() {
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("removed");
    QTest::addColumn<bool>("autoActivateNext");
    QTest::addColumn<QString>("selectedAfter");
    QTest::addColumn<QStringList>("captionsAfter");
    QTest::newRow("selected middle, auto") << 2 << 2 << true << "A" << QStringList{"A", "C"};
    QTest::newRow("selected first, auto") << 1 << 1 << true << "B" << QStringList{"B", "C"};
    QTest::newRow("selected last, auto") << 3 << 3 << true << "B" << QStringList{"A", "B"};
    QTest::newRow("selected middle, no auto") << 2 << 2 << false << "none" << QStringList{"A", "C"};
    QTest::newRow("other tab") << 3 << 1 << true << "C" << QStringList{"B", "C"};
}

void TestTabStripLayout::removeItem() {
    QFETCH(int, selected);
    QFETCH(int, removed);
    QFETCH(bool, autoActivateNext);
    TabStripHost host(400);
    host.Add({"A", "B", "C"});
    host.strip.SetSelectedItem(host.strip.Items().item(selected));
    host.events.clear();

    QVERIFY(host.strip.RemoveItem(host.strip.Items().item(removed), autoActivateNext));
    // Turns the position into the caption: removed = 2 gives 'A' + 1, which is "B". Exactly one
    // closing event may be logged.
    QCOMPARE(host.events, QStringList{QString("ItemClosing %1 0").arg(QChar('A' + removed - 1))});
    QTEST(TabStripHost::Name(host.strip.SelectedItem()), "selectedAfter");
    QTEST(host.Captions(), "captionsAfter");
    QCOMPARE(host.strip.VisibleCount(), 2);
    // Positions and "#n" keys are both renumbered after a removal. Code that holds an old key may
    // therefore reach a different tab: after A is removed, "#1" finds B.
    for (int p = 1; p <= 2; ++p) {
        QCOMPARE(host.strip.Items().item(p)->Index(), p);
        QCOMPARE(host.strip.Items().item(QStringLiteral("#%1").arg(p)), host.strip.Items().item(p));
    }
    QVERIFY(!host.strip.Items().Exists("#3"));
    // Counts the flags on the tabs themselves, which could disagree with SelectedItem if a change
    // of selection left an old flag set.
    int selectedBits = 0;
    for (TabItem* tab : host.strip.Items().NewEnum())
        selectedBits += tab->Selected();
    QCOMPARE(selectedBits, host.strip.SelectedItem() ? 1 : 0);
}

void TestTabStripLayout::cancelledClosingKeepsTheTab() {
    TabStripHost host(400);
    host.Add({"A", "B"});
    host.cancelClosing = true;
    QVERIFY(!host.strip.RemoveItem(host.strip.Items().item(1), true));
    QCOMPARE(host.Captions(), (QStringList{"A", "B"}));
    // A null tab is refused with the same false as a cancelled closing.
    QVERIFY(!host.strip.RemoveItem(nullptr, true));
}

// An empty strip reports -1, not 0, for its first and last visible positions. It must remain
// usable: the next tab starts again at position 1 and becomes the first visible one.
void TestTabStripLayout::removingTheLastTabEmptiesTheStrip() {
    TabStripHost host(400);
    host.Add({"A"});
    host.strip.SetSelectedItem(host.strip.Items().item(1));
    QVERIFY(host.strip.RemoveItem(host.strip.Items().item(1), true));
    QCOMPARE(host.strip.Items().Count(), 0);
    QCOMPARE(host.strip.SelectedItem(), nullptr);
    QCOMPARE(host.strip.FirstVisible(), -1);
    QCOMPARE(host.strip.LastVisible(), -1);
    QCOMPARE(host.strip.VisibleCount(), 0);
    QVERIFY(!host.strip.IsAnyVisibleItem());
    TabItem* again = host.strip.InsertItem("B");
    QCOMPARE(again->Index(), 1);
    QCOMPARE(host.strip.FirstVisible(), 1);
}

void TestTabStripLayout::collectionLooksUpByPositionAndKey() {
    TabStripHost host(400);
    // With 1 as the second argument an empty strip creates no tab, and the count of 2 below
    // confirms that "X" was not kept.
    QVERIFY(!host.strip.InsertItem("X", 1));
    host.Add({"A", "B"});
    const ReadOnlyColl& items = host.strip.Items();
    QCOMPARE(items.Count(), 2);
    QCOMPARE(items.item("#2")->Caption(), QString("B"));
    // Positions outside 1 to Count give null, and so does a caption used as a key: lookup by text
    // knows only keys such as "#2".
    QCOMPARE(items.item(0), nullptr);
    QCOMPARE(items.item(3), nullptr);
    QCOMPARE(items.item("B"), nullptr);
    QCOMPARE(items.item(2)->Owner(), &host.strip);
}

void TestTabStripLayout::removeAllButActiveKeepsOnlyTheSelectedTab() {
    // The outcome is the same either way; the flag decides only whether closing events are sent,
    // one each for A and C.
    for (bool confirm : {false, true}) {
        TabStripHost host(400);
        host.Add({"A", "B", "C"});
        host.strip.SetSelectedItem(host.strip.Items().item(2));
        host.events.clear();
        host.strip.RemoveAllButActive(confirm);
        QCOMPARE(host.Captions(), QStringList{"B"});
        QCOMPARE(host.strip.Items().item("#1"), host.strip.SelectedItem());
        QCOMPARE(host.strip.SelectedItem()->Index(), 1);
        QCOMPARE(host.events.size(), confirm ? 2 : 0);
    }
}

QTEST_MAIN(TestTabStripLayout)
#include "tst_tabstrip_layout.moc"
