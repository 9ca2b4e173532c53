// The default look checked by its pixels in a real image: the selected tab's gradient and
// outline, the unselected tab, the background, the close button's frame under the mouse, the
// clipping of the last tab before the scroll buttons; and tab widths measured in Arial.

#include "TabStripHost.h"

#include <QtTest>

class TestTabStripPainter : public QObject {
    Q_OBJECT
private slots:
    void selectedTabIsALightToDarkGradient();
    void unselectedTabAndBackground();
    void hoveredCloseButtonHasARedFrame();
    void clippedTabLeavesTheScrollButtonsAlone();
    void widthsAreMeasuredInArial();
    void shortcutsGoToTheFirstTenDrawnTabs();
};

namespace {
int Grey(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y));
}
QRgb Rgb(int r, int g, int b) {
    return qRgb(r, g, b);
}
}  // namespace

// Tab 2 runs from 60 to 120: its outline at x 60 and 117, rows 1 to 21 inside.
void TestTabStripPainter::selectedTabIsALightToDarkGradient() {
    TabStripHost host(200, TabPaintManager::CloseAtStripEnd);
    host.Add({"60", "60"});
    host.strip.SetSelectedItem(host.strip.Items().item(2));
    const QImage& image = host.surface;
    // Column 70 is left of the caption: pure gradient from row 2 (below the top line) to row 21.
    QCOMPARE(image.pixel(70, 2), Rgb(216, 216, 216));
    QCOMPARE(image.pixel(70, 21), Rgb(64, 64, 64));
    for (int y = 3; y <= 21; ++y)
        QVERIFY2(Grey(image, 70, y) < Grey(image, 70, y - 1), qPrintable(QString::number(y)));
    QCOMPARE(image.pixel(60, 10), Rgb(64, 64, 64));   // left edge in the dark grey
    QCOMPARE(image.pixel(70, 1), Rgb(64, 64, 64));    // top edge
    QCOMPARE(image.pixel(117, 10), Rgb(0, 0, 0));     // right edge in black
    QCOMPARE(image.pixel(116, 2), Rgb(0, 0, 0));      // rounded top-right corner
    bool blackCaption = false;
    for (int x = 75; x < 105; ++x)
        for (int y = 5; y < 18; ++y)
            blackCaption |= Grey(image, x, y) < 20;
    QVERIFY(blackCaption);
}

// Tab 1 is the first drawn: it starts 4 pixels in, at 4, and ends at 57.
void TestTabStripPainter::unselectedTabAndBackground() {
    TabStripHost host(200, TabPaintManager::CloseAtStripEnd);
    host.Add({"60", "60"});
    host.strip.SetSelectedItem(host.strip.Items().item(2));
    const QImage& image = host.surface;
    QCOMPARE(image.pixel(2, 0), Rgb(65, 65, 65));  // left of the first tab's 4-pixel indent
    QCOMPARE(image.pixel(4, 10), Rgb(0, 0, 0));
    QCOMPARE(image.pixel(57, 10), Rgb(0, 0, 0));
    QCOMPARE(image.pixel(10, 12), Rgb(64, 64, 64));
    QCOMPARE(image.pixel(150, 0), Rgb(65, 65, 65));
    QCOMPARE(image.pixel(150, 21), Rgb(69, 69, 69));
    int lightest = 0;
    for (int x = 15; x < 50; ++x)
        for (int y = 5; y < 18; ++y)
            lightest = qMax(lightest, Grey(image, x, y));
    QVERIFY(lightest > 150 && lightest <= 192);
}

// The close button at the strip's end covers 184 to 198, rows 5 to 19.
void TestTabStripPainter::hoveredCloseButtonHasARedFrame() {
    TabStripHost host(200, TabPaintManager::CloseAtStripEnd);
    host.Add({"60"});
    const QImage& image = host.surface;
    QVERIFY(image.pixel(184, 10) != Rgb(192, 0, 0));
    host.MoveTo(QPoint(190, 10));
    QVERIFY(host.strip.PaintManager().CloseButton().Hovered());
    for (const QPoint& frame : {QPoint(184, 10), QPoint(197, 10), QPoint(190, 5), QPoint(190, 18)})
        QCOMPARE(image.pixel(frame), Rgb(192, 0, 0));
    QCOMPARE(image.pixel(185, 6), Rgb(88, 88, 88));
    bool glyph = false;
    for (int x = 185; x < 197; ++x)
        for (int y = 6; y < 18; ++y)
            glyph |= image.pixel(x, y) == Rgb(192, 192, 192);
    QVERIFY(glyph);
    host.MoveTo(QPoint(100, 10));
    QVERIFY(image.pixel(184, 10) != Rgb(192, 0, 0));
}

// Five tabs in 200 pixels, the first selected: tab 3 (120 to 180) is cut at 166.
void TestTabStripPainter::clippedTabLeavesTheScrollButtonsAlone() {
    TabStripHost host(200);
    host.Add({"60", "60", "60", "60", "60"});
    host.strip.SetSelectedItem(host.strip.Items().item(1));
    QVERIFY(host.strip.Items().item(3)->IsClipped());
    QCOMPARE(host.surface.pixel(160, 1), Rgb(0, 0, 0));  // tab 3's top edge inside the tab area
    QCOMPARE(host.surface.pixel(170, 1), Rgb(65, 65, 65));
}

void TestTabStripPainter::widthsAreMeasuredInArial() {
    TabStripHost host(600, TabPaintManager::CloseHidden, false);
    host.Add({"", "Playlist", "Playlist"});
    TabItem* empty = host.strip.Items().item(1);
    TabItem* second = host.strip.Items().item(2);
    TabItem* third = host.strip.Items().item(3);
    QCOMPARE(empty->Width(), 0);
    const int regular = second->Width();
    QVERIFY(regular > 12 + 20);
    QCOMPARE(third->Width(), regular);
    host.strip.SetSelectedItem(third);
    QVERIFY(third->Width() > regular);
    // Once drawn as the first tab, a tab is measured 6 pixels wider.
    empty->SetVisible(false);
    QVERIFY(second->IsFirst());
    second->SetCaption("Other");
    second->SetCaption("Playlist");
    QCOMPARE(second->Width(), regular + 6);
}

void TestTabStripPainter::shortcutsGoToTheFirstTenDrawnTabs() {
    TabStripHost host(1000);
    for (int i = 0; i < 12; ++i)
        host.strip.InsertItem("50");
    host.strip.SetShowShortcut(true);
    QCOMPARE(host.strip.ShortcutItem(0), host.strip.Items().item(1));
    QCOMPARE(host.strip.ShortcutItem(9), host.strip.Items().item(10));
    QCOMPARE(host.strip.ShortcutItem(10), nullptr);
}

QTEST_MAIN(TestTabStripPainter)
#include "tst_tabstrip_painter.moc"
