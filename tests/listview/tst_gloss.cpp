// The list's gloss header and scroll bars: the nine-slice and three-slice mappings on pictures
// whose every pixel names its own place, the header's ellipsis rule and hot and pressed states,
// and the scroll bar's pressed parts while a button is held.

#include "GlossHeader.h"
#include "GlossScrollBar.h"
#include "ListFixture.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QtTest>

namespace {

// A picture whose pixel at (x, y) is (x, y, 0): drawn copies show where each pixel came from.
QImage PlacePicture(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(x, y, 0));
    return picture;
}

// The source place of a drawn pixel.
QPoint From(const QImage& drawn, int x, int y) {
    const QRgb pixel = drawn.pixel(x, y);
    return {qRed(pixel), qGreen(pixel)};
}

QImage Drawn(QSize size, const std::function<void(QPainter&)>& draw) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    draw(painter);
    return image;
}

}  // namespace

class TestGloss : public QObject {
    Q_OBJECT
private slots:
    void headerItemsAreNineSlices();
    void narrowItemsCutTheirText();
    void headerStatesFollowThePointer();
    void thumbsKeepTheirEndsOnlyWhenLong();
    void heldButtonsShowTheirPressedFrame();
};

// Frame 2 into a 30 x 16 item: 3-pixel corners and borders from the frame's own, the rest stretched.
void TestGloss::headerItemsAreNineSlices() {
    const QImage picture = PlacePicture(160, 16);
    const QImage item = Drawn({30, 16}, [&](QPainter& p) { GlossHeader::DrawNineSlice(p, picture, 2, {0, 0, 30, 16}); });
    const int x0 = 80;  // frame 2 starts here
    QCOMPARE(From(item, 0, 0), QPoint(x0, 0));
    QCOMPARE(From(item, 2, 2), QPoint(x0 + 2, 2));
    QCOMPARE(From(item, 29, 0), QPoint(x0 + 39, 0));   // the top rows stretch across
    QCOMPARE(From(item, 0, 15), QPoint(x0, 15));       // the bottom rows stretch across
    QCOMPARE(From(item, 29, 15), QPoint(x0 + 39, 15));
    QCOMPARE(From(item, 1, 8).x(), x0 + 1);            // left border
    QCOMPARE(From(item, 28, 8).x(), x0 + 38);          // right border
    const QPoint centre = From(item, 15, 8);
    QVERIFY(centre.x() >= x0 + 3 && centre.x() <= x0 + 36 && centre.y() >= 3 && centre.y() <= 12);
    // A taller item stretches the borders down between the unscaled top and bottom rows.
    const QImage tall = Drawn({100, 24}, [&](QPainter& p) { GlossHeader::DrawNineSlice(p, picture, 0, {0, 0, 100, 24}); });
    QCOMPARE(From(tall, 0, 2), QPoint(0, 2));
    QCOMPARE(From(tall, 0, 21), QPoint(0, 13));
    QCOMPARE(From(tall, 99, 23), QPoint(39, 15));
}

void TestGloss::narrowItemsCutTheirText() {
    const QFontMetrics metrics(ucHyperListNG::DefaultFont());
    QString text = QStringLiteral("Ab");
    while (metrics.horizontalAdvance(text) < 20)
        text += QLatin1Char('c');
    const int width = metrics.horizontalAdvance(text);
    QVERIFY(GlossHeader::ShownText(metrics, text, 30).endsWith(QChar(0x2026)));  // 30 < 20 + 14
    QCOMPARE(GlossHeader::ShownText(metrics, text, width + 14), text);
    // Narrower, the text keeps 4 pixels to each side and 4 more on the right: cut below that.
    QVERIFY(GlossHeader::ShownText(metrics, text, width + 11).endsWith(QChar(0x2026)));
}

void TestGloss::headerStatesFollowThePointer() {
    ListFixture f;
    f.addNumbered(3);
    f.list.SkinHeaders(4, 14737632, 14737632, 14737632, false);
    auto* header = static_cast<GlossHeader*>(f.view()->header());
    QVERIFY(header->Skinned());
    QWidget* surface = header->viewport();
    const auto centreOf = [&](int item) {
        return QPoint(header->sectionViewportPosition(item) + header->sectionSize(item) / 2, header->height() / 2);
    };
    QTest::mouseMove(surface, centreOf(1));
    QTRY_COMPARE(header->StateItem(), 1);
    QCOMPARE(header->HeaderState(), GlossHeader::Hot);
    QTest::mouseMove(surface, centreOf(2));
    QTRY_COMPARE(header->StateItem(), 2);
    // The hot item is drawn from the lightest frame: its lower half is lighter than its neighbour's.
    const QImage shot = surface->grab().toImage();
    const int lower = header->height() - 5;
    const auto sample = [&](int item) { return shot.pixelColor(header->sectionViewportPosition(item) + 6, lower); };
    QVERIFY(sample(2).lightness() > sample(1).lightness());
    QTest::mousePress(surface, Qt::LeftButton, {}, centreOf(2));
    QCOMPARE(header->HeaderState(), GlossHeader::Pressed);
    QTest::mouseRelease(surface, Qt::LeftButton, {}, centreOf(2));
    QCOMPARE(header->HeaderState(), GlossHeader::Normal);
    f.list.UnSkinHeaders();
    QVERIFY(!header->Skinned());
}

// A 30-pixel thumb is the whole frame squeezed; a 200-pixel one keeps its 4-pixel ends as they are.
void TestGloss::thumbsKeepTheirEndsOnlyWhenLong() {
    const QImage picture = PlacePicture(32, 40);
    const auto thumb = [&](int length, int frame) {
        return Drawn({16, length}, [&](QPainter& p) {
            GlossScrollBar::DrawThumb(p, picture, frame, {0, 0, 16, length}, Qt::Vertical);
        });
    };
    const QImage longThumb = thumb(200, 1);
    for (int row : {0, 3})
        QCOMPARE(From(longThumb, 5, row), QPoint(21, row));
    for (int row : {196, 199})
        QCOMPARE(From(longThumb, 5, row), QPoint(21, row - 160));
    QCOMPARE(From(longThumb, 5, 100).x(), 21);
    QVERIFY(From(longThumb, 5, 100).y() > 3 && From(longThumb, 5, 100).y() < 36);
    const QImage shortThumb = thumb(30, 0);
    QCOMPARE(From(shortThumb, 5, 0), QPoint(5, 0));
    QVERIFY(From(shortThumb, 5, 3).y() != 3);   // squeezed, not kept
    QVERIFY(From(shortThumb, 5, 29).y() >= 38);  // the frame's last rows squeezed in
    // Across the bar the horizontal thumb is the vertical one turned.
    const QImage wide = PlacePicture(80, 16);
    const QImage horizontal = Drawn({200, 16}, [&](QPainter& p) {
        GlossScrollBar::DrawThumb(p, wide, 1, {0, 0, 200, 16}, Qt::Horizontal);
    });
    QCOMPARE(From(horizontal, 3, 7), QPoint(43, 7));
    QCOMPARE(From(horizontal, 199, 7), QPoint(79, 7));
}

void TestGloss::heldButtonsShowTheirPressedFrame() {
    ListFixture f;
    f.addNumbered(200);
    f.list.SkinScrollBars(4, false);
    auto* bar = static_cast<GlossScrollBar*>(f.view()->verticalScrollBar());
    QVERIFY(bar->Skinned());
    QTRY_VERIFY(bar->isVisible());
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.pageStep = bar->pageStep();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    const QRect down = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, bar);
    QVERIFY(!down.isEmpty());
    // Inside the button's face, off its arrow.
    const auto buttonCentre = [&] { return bar->grab().toImage().pixelColor(down.topLeft() + QPoint(3, 3)); };
    const QColor normal = buttonCentre();
    QTest::mousePress(bar, Qt::LeftButton, {}, down.center());
    QCOMPARE(bar->LastAction(), GlossScrollBar::LineForward);
    QVERIFY(bar->value() > 0);
    QVERIFY(buttonCentre() != normal);  // the pressed frame while held
    QTest::mouseRelease(bar, Qt::LeftButton, {}, down.center());
    QCOMPARE(bar->LastAction(), GlossScrollBar::Other);
    QCOMPARE(buttonCentre(), normal);
    f.list.UnSkinScrollBars();
    QVERIFY(!bar->Skinned());
}

QTEST_MAIN(TestGloss)
#include "tst_gloss.moc"
