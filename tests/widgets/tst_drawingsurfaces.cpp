// The off-screen surfaces and the copies between them, checked by the pixels they leave.

#include "MemoryDC.h"
#include "clsRender.h"
#include "clsStoreDc.h"

#include <QPainter>
#include <QtTest>

namespace {

// A translucent colour needs an alpha format such as ARGB32 passed in, because the default RGB32
// does not keep the alpha.
QImage Filled(int width, int height, QColor color, QImage::Format format = QImage::Format_RGB32) {
    QImage image(width, height, format);
    image.fill(color);
    return image;
}

// The bounding box of every pixel that is not `background`.
QRect InkBox(const QImage& image, QRgb background) {
    // Whole pixel values are compared, alpha included, so the background must be given as pixel()
    // returns it, for example qRgb(255, 255, 255) with its alpha of 255. An image of background
    // only gives a null rectangle.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                box |= QRect(x, y, 1, 1);
    return box;
}

}  // namespace

class TestDrawingSurfaces : public QObject {
    Q_OBJECT
private slots:
    void memoryDc_createsOnlyValidSizes();
    void memoryDc_fontUsesThe62Divisor_data();
    void memoryDc_fontUsesThe62Divisor();
    void memoryDc_drawsTextInFontColourAndDirection();
    void memoryDc_copiesPictureToTopLeft();
    void storeDc_onlyEnlarges();
    void storeDc_alphaCopy();
    void storeDc_colorize_data();
    void storeDc_colorize();
    void storeDc_extractBitmapEmptiesStore();
    void render_blitCopiesRectangleOnly();
    void render_stretchScalesWithoutSmoothing();
    void render_alphaBlitOpacity_data();
    void render_alphaBlitOpacity();
    void render_missingSurfaceDrawsNothing();
};

void TestDrawingSurfaces::memoryDc_createsOnlyValidSizes() {
    MemoryDC dc;
    QVERIFY(!dc.hDC());
    QCOMPARE(dc.fontSize(), 0);
    // The font is bold so that FontBold() would turn true if the call had any effect.
    dc.SetFont(QFont("Arial", 20, QFont::Bold));
    QVERIFY2(!dc.FontBold(), "a font is ignored before the surface exists");

    dc.CreateDc(40, 20);
    QVERIFY(dc.hDC());
    QCOMPARE(QSize(dc.width(), dc.height()), QSize(40, 20));

    // A zero width drops the earlier 40 by 20 surface and both sizes. IsCreated() still answers
    // true, so it does not tell whether there is a surface to draw on; hDC() does.
    dc.CreateDc(0, 5);
    QVERIFY(dc.IsCreated());
    QVERIFY(!dc.hDC());
    QCOMPARE(QSize(dc.width(), dc.height()), QSize(0, 0));
}

// Pixels are the rounded points times 96 / 62: 8 gives 12.39, so 12; 10 gives 15.48, so 15; 12
// gives 18.58, so 19. Reading back uses the usual 72 points per inch: 12 pixels are 9 points, 15
// are 11.25, so 11, and 19 are 14.25, so 14. The size read back is thus larger than the one set.
void TestDrawingSurfaces::memoryDc_fontUsesThe62Divisor_data() {
    QTest::addColumn<double>("points");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("readBackPoints");
    QTest::newRow("8 pt") << 8.0 << 12 << 9;
    QTest::newRow("10 pt") << 10.0 << 15 << 11;
    QTest::newRow("12 pt") << 12.0 << 19 << 14;
    QTest::newRow("7.6 pt rounds to 8 first") << 7.6 << 12 << 9;
}

void TestDrawingSurfaces::memoryDc_fontUsesThe62Divisor() {
    QFETCH(double, points);
    QFETCH(int, pixels);
    QFETCH(int, readBackPoints);
    MemoryDC dc;
    dc.CreateDc(10, 10);
    if (dc.hDC()->logicalDpiY() != 96)
        QSKIP("the expected sizes are for a 96 pixels-per-inch screen");
    QFont font("Arial");
    font.setPointSizeF(points);
    font.setBold(true);
    dc.SetFont(font);
    QCOMPARE(dc.fontSize(), readBackPoints);
    QCOMPARE(dc.Font().pointSize(), readBackPoints);
    QVERIFY(dc.FontBold());
    QCOMPARE(dc.FontName(), QString("Arial"));
    QPainter painter;
    // BeginPaint hands the surface's font to the painter, which is where the pixel size can be
    // seen; the getters above report points.
    QVERIFY(dc.BeginPaint(painter));
    QCOMPARE(painter.font().pixelSize(), pixels);
}

void TestDrawingSurfaces::memoryDc_drawsTextInFontColourAndDirection() {
    // Each direction gets a fresh surface, so ink from the first pass cannot widen the box
    // measured in the second.
    for (bool vertical : {false, true}) {
        MemoryDC dc;
        dc.CreateDc(120, 120);
        dc.hDC()->fill(Qt::white);
        dc.SetFontVertical(vertical);
        dc.SetFont(QFont("Arial", 8));
        dc.SetFontColor(Qt::red);
        // The pen is blue only to be told apart from the red font colour if the text were drawn
        // with it.
        dc.SetPen(QPen(Qt::blue));
        QPainter painter;
        QVERIFY(dc.BeginPaint(painter));
        dc.DrawText(painter, QPoint(60, 60), "WWWWWW");
        // Painting has to end before the image is read.
        painter.end();

        const QRect ink = InkBox(*dc.hDC(), qRgb(255, 255, 255));
        QVERIFY(!ink.isEmpty());
        // Six wide letters make a long, thin line of ink, so a factor of two tells the directions
        // apart whatever the exact glyph sizes are.
        QVERIFY2(vertical ? ink.height() > 2 * ink.width() : ink.width() > 2 * ink.height(),
                 qPrintable(QString("ink %1x%2").arg(ink.width()).arg(ink.height())));
        bool red = false;
        for (int y = ink.top(); y <= ink.bottom(); ++y)
            for (int x = ink.left(); x <= ink.right(); ++x) {
                const QColor c = dc.hDC()->pixelColor(x, y);
                // The white background also has a red of 255, so the low green is what marks a
                // pixel as text.
                red |= c.red() == 255 && c.green() < 100;
                // Red blended with white keeps its red at 255, so smoothed edges pass, while blue
                // text would have more blue than red.
                QVERIFY2(c.red() >= c.blue(), "text must not take the pen's colour");
            }
        QVERIFY(red);
    }
}

void TestDrawingSurfaces::memoryDc_copiesPictureToTopLeft() {
    MemoryDC dc;
    dc.CreateDc(10, 10);
    dc.hDC()->fill(Qt::white);
    // The surface keeps its 10 by 10 size, and the pixels outside the 3 by 2 picture stay white.
    dc.CreateFromPicture(Filled(3, 2, Qt::green));
    QCOMPARE(InkBox(*dc.hDC(), qRgb(255, 255, 255)), QRect(0, 0, 3, 2));
    QCOMPARE(dc.hDC()->pixelColor(2, 1), QColor(Qt::green));
}

void TestDrawingSurfaces::storeDc_onlyEnlarges() {
    clsStoreDc store;
    store.CreateFromPicture(Filled(4, 3, Qt::red));
    QCOMPARE(store.hDC()->pixelColor(3, 2), QColor(Qt::red));

    // A smaller width and an equal height are both ignored, and the pixels survive because no new
    // surface is made.
    store.SetWidth(2);
    store.SetHeight(3);
    QCOMPARE(QSize(store.width(), store.height()), QSize(4, 3));
    QCOMPARE(store.hDC()->pixelColor(3, 2), QColor(Qt::red));

    // Growing one side replaces the surface, so whatever was drawn before is lost; set the size
    // before drawing.
    store.SetWidth(8);
    QCOMPARE(QSize(store.width(), store.height()), QSize(8, 3));
    QCOMPARE(store.hDC()->size(), QSize(8, 3));
    QVERIFY2(store.hDC()->pixelColor(0, 0) != QColor(Qt::red), "a larger surface starts cleared");

    // Each side is treated on its own: the width of 8 stays although the picture is only 2 wide,
    // and the height grows from 3 to 6.
    store.CreateFromPicture(Filled(2, 6, Qt::blue));
    QCOMPARE(QSize(store.width(), store.height()), QSize(8, 6));
    QCOMPARE(store.hDC()->pixelColor(1, 5), QColor(Qt::blue));
}

void TestDrawingSurfaces::storeDc_alphaCopy() {
    clsStoreDc plain;
    plain.CreateFromPicture(Filled(2, 2, Qt::red));
    // Without SetUseAlpha the store keeps no 32-bit alpha copy, and Handle32() is a null image.
    QVERIFY(plain.Handle32().isNull());

    clsStoreDc opaque;
    opaque.SetUseAlpha(true);
    QImage noAlpha(2, 2, QImage::Format_RGB32);
    noAlpha.fill(0x00336699);  // the unused byte is 0, as in a 24-bit bitmap
    opaque.CreateFromPicture(noAlpha);
    // A picture whose format has no alpha must come out opaque. Taking its unused zero byte as
    // alpha would make it invisible.
    QCOMPARE(opaque.Handle32().pixel(1, 1), qRgba(0x33, 0x66, 0x99, 255));
    QCOMPARE(qAlpha(opaque.hDC()->pixel(1, 1)), 255);

    clsStoreDc translucent;
    translucent.SetUseAlpha(true);
    QImage withAlpha(2, 2, QImage::Format_ARGB32);
    withAlpha.fill(qRgba(10, 20, 30, 100));
    translucent.CreateFromPicture(withAlpha);
    // Real alpha is kept, and the colours are not multiplied by it: 10, 20, 30 come back unchanged
    // at alpha 100.
    QCOMPARE(translucent.Handle32().pixel(0, 0), qRgba(10, 20, 30, 100));
    QCOMPARE(translucent.hDC()->pixel(0, 0), qRgba(10, 20, 30, 100));
}

// Hue comes from the tint and lightness from the pixel; a saturation of 0 takes the tint's own.
// Blue has lightness 0.5, so at saturation 0.5 the channels spread by 0.25 around it: 0.75 gives
// 191 and 0.25 gives 64. Grey 128 is just above half lightness, which is why full red comes out as
// (255, 1, 1).
void TestDrawingSurfaces::storeDc_colorize_data() {
    QTest::addColumn<QColor>("pixel");
    QTest::addColumn<QColor>("tint");
    QTest::addColumn<double>("saturation");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("grey by grey stays") << QColor(90, 90, 90) << QColor(200, 200, 200) << 0.0 << QColor(90, 90, 90);
    QTest::newRow("grey takes red") << QColor(128, 128, 128) << QColor(255, 0, 0) << 0.0 << QColor(255, 1, 1);
    QTest::newRow("blue takes green at half") << QColor(0, 0, 255) << QColor(0, 255, 0) << 0.5 << QColor(64, 191, 64);
    QTest::newRow("white keeps its lightness") << QColor(255, 255, 255) << QColor(0, 0, 255) << 0.0
                                               << QColor(255, 255, 255);
    QTest::newRow("dark red to blue hue") << QColor(128, 0, 0) << QColor(0, 0, 255) << 0.0 << QColor(0, 0, 128);
}

void TestDrawingSurfaces::storeDc_colorize() {
    QFETCH(QColor, pixel);
    QFETCH(QColor, tint);
    QFETCH(double, saturation);
    QFETCH(QColor, expected);
    clsStoreDc store;
    store.CreateFromPicture(Filled(3, 2, pixel));
    store.ColorizeImage(tint, saturation);
    // The first and the last pixel, so a pass that stops short of the last row or column is
    // noticed.
    for (QPoint at : {QPoint(0, 0), QPoint(2, 1)})
        QCOMPARE(store.hDC()->pixelColor(at), expected);
}

void TestDrawingSurfaces::storeDc_extractBitmapEmptiesStore() {
    clsStoreDc store;
    store.CreateFromPicture(Filled(3, 3, Qt::yellow));
    // The image is handed over to the caller: the store has neither surface nor width afterwards.
    const QImage bitmap = store.ExtractBitmap();
    QCOMPARE(bitmap.pixelColor(2, 2), QColor(Qt::yellow));
    QVERIFY(!store.hDC());
    QCOMPARE(store.width(), 0);
}

void TestDrawingSurfaces::render_blitCopiesRectangleOnly() {
    QImage src(4, 4, QImage::Format_RGB32);
    // Every source pixel gets its own colour, so a copy shifted by one pixel cannot pass.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            src.setPixel(x, y, qRgb(x * 60, y * 60, 7));
    QImage dst = Filled(5, 5, Qt::white);
    clsRender::Blit(&dst, 1, 1, 2, 2, &src, 2, 2);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            const bool inside = x >= 1 && x <= 2 && y >= 1 && y <= 2;
            // The copy goes from (2, 2) to (1, 1), so each target pixel comes from one further
            // right and down; its last pixel, (2, 2), comes from (3, 3), the source's corner.
            QCOMPARE(dst.pixel(x, y), inside ? src.pixel(x + 1, y + 1) : qRgb(255, 255, 255));
        }
}

void TestDrawingSurfaces::render_stretchScalesWithoutSmoothing() {
    QImage src(2, 1, QImage::Format_RGB32);
    src.setPixel(0, 0, qRgb(255, 0, 0));
    src.setPixel(1, 0, qRgb(0, 0, 255));
    QImage dst = Filled(8, 4, Qt::white);
    // Two source pixels over eight columns give four columns each. Smoothing would mix red and
    // blue near columns 3 and 4; rows 0 and 3 lie outside the target and stay white.
    clsRender::Stretch(&dst, 0, 1, 8, 2, &src, 0, 0, 2, 1);
    for (int x = 0; x < 8; ++x) {
        QCOMPARE(dst.pixel(x, 0), qRgb(255, 255, 255));
        QCOMPARE(dst.pixel(x, 1), x < 4 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
        QCOMPARE(dst.pixel(x, 2), dst.pixel(x, 1));
        QCOMPARE(dst.pixel(x, 3), qRgb(255, 255, 255));
    }
}

// White blended over black leaves the opacity itself as the channel value, so the expected column
// is also the opacity in effect. Zero does not mean invisible here but stands for 200.
void TestDrawingSurfaces::render_alphaBlitOpacity_data() {
    QTest::addColumn<int>("opacity");
    QTest::addColumn<int>("expected");
    QTest::newRow("0 means 200") << 0 << 200;
    QTest::newRow("255 is opaque") << 255 << 255;
    QTest::newRow("half") << 128 << 128;
}

void TestDrawingSurfaces::render_alphaBlitOpacity() {
    QFETCH(int, opacity);
    QFETCH(int, expected);
    // A fully transparent source still blends: only the constant opacity counts.
    for (const QImage& src : {Filled(2, 2, Qt::white), Filled(2, 2, QColor(255, 255, 255, 0), QImage::Format_ARGB32)}) {
        QImage dst = Filled(4, 4, Qt::black);
        clsRender::AlphaBlit(&dst, 0, 0, 4, 4, &src, 0, 0, 2, 2, opacity);
        for (QPoint at : {QPoint(0, 0), QPoint(3, 3)}) {
            const int red = qRed(dst.pixel(at));
            // Two steps of tolerance allow for rounding in the blend. If the source's own alpha
            // counted, the transparent picture would leave 0.
            QVERIFY2(qAbs(red - expected) <= 2, qPrintable(QString::number(red)));
        }
    }
}

void TestDrawingSurfaces::render_missingSurfaceDrawsNothing() {
    QImage dst = Filled(2, 2, Qt::white);
    // A null image and a null pointer both count as a missing surface, and both must leave the
    // target as it was.
    const QImage empty;
    clsRender::Blit(&dst, 0, 0, 2, 2, &empty, 0, 0);
    clsRender::AlphaBlit(&dst, 0, 0, 2, 2, nullptr, 0, 0, 2, 2, 255);
    QCOMPARE(dst, Filled(2, 2, Qt::white));
    const QImage src = Filled(2, 2, Qt::red);
    // With no target there are no pixels to compare; the check is that the call returns.
    clsRender::Stretch(nullptr, 0, 0, 2, 2, &src, 0, 0, 2, 2);
}

QTEST_MAIN(TestDrawingSurfaces)
#include "tst_drawingsurfaces.moc"
