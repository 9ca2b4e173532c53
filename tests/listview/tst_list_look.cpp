#include "ListFixture.h"
#include "RowDecoration.h"
#include "SelectorBar.h"
#include "clsListItem.h"

#include <QHeaderView>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>
#include <vector>

namespace {

constexpr int32_t A = 0x0000AA, B = 0x00BB00, C = 0xCC0000;
using Colors = std::vector<int32_t>;

QColor Rgb(int32_t bgr) { return ListColor(bgr); }

// The colour of row `row` in the view, away from its text (right end of column 2).
QColor RowPixel(ListFixture& f, int row) {
    QCoreApplication::processEvents();
    const QImage shot = f.view()->viewport()->grab().toImage();
    const QRect cell = f.view()->visualRect(f.view()->model()->index(row, 2));
    return shot.pixelColor(cell.right() - 3, cell.center().y());
}

// A picture file of `size` in one colour.
QString WritePicture(const QString& path, QSize size, QColor color) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(color);
    if (!picture.save(path))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

bool Near(QColor a, QColor b, int tolerance = 2) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

}  // namespace

class TestListLook : public QObject {
    Q_OBJECT
private slots:
    void rowColourTable_data();
    void rowColourTable();
    void rowsAddedAfterTheTableLoseTheCurrentColour();
    void opacityIsClamped_data();
    void opacityIsClamped();
    void selectorBitmapIsTheBuiltInOne();
    void barKeepsItsEdgesWhenStretched();
    void zebraRowsArePaintedFromTheTable();
    void pictureShowsBehindTheRowsUntilRemoved();
    void badPicturesAreRefused();
    void clickBlendsTheBarOverTheRow();
};

void TestListLook::rowColourTable_data() {
    QTest::addColumn<int>("pattern");
    QTest::addColumn<bool>("xp");
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("column");
    QTest::addColumn<Colors>("expected");
    const int32_t lightA = clsListItem::LightenColor(A, 120), lightB = clsListItem::LightenColor(B, 120);
    QTest::newRow("alternating, row 2 current") << 0 << false << 0 << 2 << 0 << Colors{B, A, C, A, B};
    QTest::newRow("bands of two, no current row") << 0 << false << 1 << -1 << 0 << Colors{B, B, A, A, B};
    QTest::newRow("lightened colours") << 0 << true << 0 << -1 << 0 << Colors{lightB, lightA, lightB, lightA, lightB};
    QTest::newRow("swapped pattern, even column") << 3 << false << 0 << 1 << 2 << Colors{B, C, B, A, B};
    QTest::newRow("swapped pattern, odd column") << 3 << false << 0 << 1 << 1 << Colors{A, A, A, B, A};
    QTest::newRow("current row past the end") << 0 << false << 0 << 9 << 0 << Colors{B, A, B, A, B};
}

void TestListLook::rowColourTable() {
    QFETCH(int, pattern);
    QFETCH(bool, xp);
    QFETCH(int, depth);
    QFETCH(int, current);
    QFETCH(int, column);
    QFETCH(Colors, expected);
    RowDecoration decoration;
    decoration.Build(5, pattern, A, B, xp, depth, current, C);
    QVERIFY(decoration.On());
    Colors colors;
    for (int row = 0; row < 5; ++row)
        colors.push_back(decoration.CellColor(row, column, 5).value_or(-1));
    QCOMPARE(colors, expected);
    QCOMPARE(decoration.CellColor(5, column, 5), std::optional<int32_t>());
}

void TestListLook::rowsAddedAfterTheTableLoseTheCurrentColour() {
    RowDecoration decoration;
    decoration.Build(0, 0, A, B, false, 0, 0, C);
    QVERIFY(decoration.On());
    QCOMPARE(decoration.CellColor(0, 0, 1), std::optional<int32_t>(B));  // rebuilt for the new row
    decoration.Build(3, 0, A, B, false, 0, 1, C);
    QCOMPARE(decoration.CellColor(1, 0, 3), std::optional<int32_t>(C));
    QCOMPARE(decoration.CellColor(3, 0, 4), std::optional<int32_t>(A));  // a fourth row came
    QCOMPARE(decoration.CellColor(1, 0, 4), std::optional<int32_t>(A));  // and row 1's colour went
    decoration.Build(2, 7, A, B, false, 0, -1, C);
    QCOMPARE(decoration.CellColor(0, 0, 2), std::optional<int32_t>());  // unknown pattern: no colour
}

void TestListLook::opacityIsClamped_data() {
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("stored");
    QTest::newRow("250") << 250 << 200;
    QTest::newRow("241") << 241 << 200;
    QTest::newRow("240") << 240 << 240;
    QTest::newRow("100") << 100 << 100;
    QTest::newRow("70") << 70 << 70;
    QTest::newRow("10") << 10 << 70;
}

void TestListLook::opacityIsClamped() {
    QFETCH(int, requested);
    QFETCH(int, stored);
    ListFixture f;
    QVERIFY(f.list.AlphaSelectorBar(requested, false, false));
    QCOMPARE(int(f.list.AlphaBarTransparency()), stored);
}

void TestListLook::selectorBitmapIsTheBuiltInOne() {
    const QImage bitmap = SelectorBar::Bitmap();
    QCOMPARE(bitmap.size(), QSize(41, 33));
    const QRgb black = qRgb(0, 0, 0), frame = qRgb(115, 184, 0);
    struct Pixel {
        int x, y;
        QRgb color;
    };
    const Pixel pixels[] = {{0, 0, black},     {20, 2, black},  {40, 15, black},           {0, 20, black},
                            {1, 3, frame},     {39, 30, frame}, {1, 31, black},            {2, 31, frame},
                            {38, 31, frame},   {39, 31, black}, {20, 32, black},           {2, 9, black},
                            {2, 10, qRgb(6, 10, 0)},            {38, 18, qRgb(58, 96, 0)}, {20, 19, qRgb(55, 88, 0)},
                            {20, 30, qRgb(108, 180, 0)}};
    for (const Pixel& p : pixels)
        QVERIFY2(bitmap.pixel(p.x, p.y) == p.color, qPrintable(QStringLiteral("pixel %1,%2").arg(p.x).arg(p.y)));
}

// A row of 600 x 17: the bitmap's three edge columns on each side stay one pixel wide; its middle
// is stretched between them.
void TestListLook::barKeepsItsEdgesWhenStretched() {
    const QImage bitmap = SelectorBar::Bitmap();
    const QImage bar = SelectorBar::StretchedTo(bitmap, QSize(600, 17));
    QCOMPARE(bar.size(), QSize(600, 17));
    const QRgb black = qRgb(0, 0, 0), frame = qRgb(115, 184, 0);
    const int middle = 8;
    QCOMPARE(bar.pixel(0, middle), black);
    QCOMPARE(bar.pixel(1, middle), frame);
    QCOMPARE(bar.pixel(598, middle), frame);
    QCOMPARE(bar.pixel(599, middle), black);
    // Columns 2 and 597 are the bitmap's columns 2 and 38: inner colours, not the frame.
    QCOMPARE(bar.pixel(2, 16), black);  // last row: the bitmap's black bottom row
    QVERIFY(bar.pixel(2, middle) != frame);
    for (int x : {3, 150, 300, 596})
        QCOMPARE(bar.pixel(x, middle), bar.pixel(2, middle));
    QCOMPARE(bar.pixel(300, 0), black);  // top rows of the bitmap are black
}

void TestListLook::zebraRowsArePaintedFromTheTable() {
    ListFixture f;
    f.addNumbered(5);
    f.list.RowDecoration(0, A, B, false, 0, 2, C);
    QVERIFY(f.list.CustomDraw());
    const QColor expected[] = {Rgb(B), Rgb(A), Rgb(C), Rgb(A), Rgb(B)};
    for (int row = 0; row < 5; ++row)
        QCOMPARE(RowPixel(f, row), expected[row]);
    // A row added without a new table: painting it rebuilds the table without the current row's
    // colour, which the next paint of row 2 shows.
    f.add(QStringLiteral("later"));
    QCOMPARE(RowPixel(f, 5), Rgb(A));
    QCOMPARE(RowPixel(f, 2), Rgb(B));
    f.list.SetCustomDraw(false);  // the list's own colours again
    f.list.SetBackColor(0x102030);
    QCOMPARE(RowPixel(f, 1), Rgb(0x102030));
}

void TestListLook::pictureShowsBehindTheRowsUntilRemoved() {
    QTemporaryDir folder;
    const QString red = WritePicture(folder.filePath(QStringLiteral("red.png")), QSize(8, 8), Qt::red);
    ListFixture f;
    f.addNumbered(3);
    f.list.SetBackColor(0x203040);
    QVERIFY(f.list.BackgroundPicture(red, 16, true));
    QVERIFY(f.list.HasBackgroundPicture());
    QCOMPARE(RowPixel(f, 1), QColor(Qt::red));  // rows are transparent over the tiles
    const QImage shot = f.view()->viewport()->grab().toImage();
    QCOMPARE(shot.pixelColor(shot.width() - 2, shot.height() - 2), QColor(Qt::red));  // below the rows too
    QVERIFY(f.list.BackgroundPicture(red, -1, true));
    QVERIFY(!f.list.HasBackgroundPicture());
    QCOMPARE(RowPixel(f, 1), Rgb(0x203040));
    // Once, centred: the picture in the middle of the view, the list's colour around it.
    QVERIFY(f.list.BackgroundPicture(red, 0, true));
    const QImage once = f.view()->viewport()->grab().toImage();
    QCOMPARE(once.pixelColor(once.rect().center()), QColor(Qt::red));
    QCOMPARE(once.pixelColor(once.width() - 2, once.height() - 2), Rgb(0x203040));
}

void TestListLook::badPicturesAreRefused() {
    QTemporaryDir folder;
    QFile text(folder.filePath(QStringLiteral("notes.jpg")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a picture at all");
    text.close();
    const QString huge = WritePicture(folder.filePath(QStringLiteral("wide.png")), QSize(9000, 4), Qt::blue);
    ListFixture f;
    QSignalSpy errors(&f.list, &ucHyperListNG::eHErrCond);
    QVERIFY(!f.list.BackgroundPicture(folder.filePath(QStringLiteral("missing.jpg")), 16, true));
    QVERIFY(!f.list.BackgroundPicture(text.fileName(), 16, true));
    QVERIFY(!f.list.HasBackgroundPicture());
    QCOMPARE(errors.count(), 2);
    QCOMPARE(errors.first().first().toString(), QStringLiteral("BackgroundPicture"));
    QVERIFY(f.list.BackgroundPicture(huge, 16, true));  // read scaled down
    // A picture that went away since it was shown still goes when the look changes.
    QVERIFY(QFile::remove(huge));
    QVERIFY(f.list.BackgroundPicture(huge, -1, true));
    QVERIFY(!f.list.HasBackgroundPicture());
}

// The picture look over a black list: a click blends the bar over the whole row at 100/255, and
// the next paint of the row leaves it out.
void TestListLook::clickBlendsTheBarOverTheRow() {
    ListFixture f;
    f.addNumbered(4);
    f.list.SetBackColor(0x000000);
    f.list.SetCustomDraw(false);
    f.list.SetAlphaBarActive(true);
    f.list.AlphaSelectorBar(100, false, false);
    QVERIFY(f.list.AlphaBarActive());
    QSignalSpy errors(&f.list, &ucHyperListNG::eHErrCond);
    QWidget* viewport = f.view()->viewport();
    const QRect cell = f.view()->visualRect(f.view()->model()->index(1, 2));
    const QRect row(0, cell.top(), f.view()->header()->length(), cell.height());
    const QImage bar = SelectorBar::StretchedTo(SelectorBar::Bitmap(), row.size());
    const QPoint probe(cell.right() - 3, cell.top() + cell.height() - 3);  // the glowing lower part
    const QColor source = bar.pixelColor(probe - row.topLeft());
    const QColor expected(source.red() * 100 / 255, source.green() * 100 / 255, source.blue() * 100 / 255);
    QVERIFY(source.green() > 100);

    QTest::mouseClick(viewport, Qt::LeftButton, {}, f.rowCentre(1));
    const QImage withBar = viewport->grab().toImage();  // the paint the click asked for
    QVERIFY2(Near(withBar.pixelColor(probe), expected, 3),
             qPrintable(withBar.pixelColor(probe).name() + " vs " + expected.name()));
    QCOMPARE(withBar.pixelColor(row.left(), probe.y()), QColor(Qt::black));  // the frame's black edge
    const QImage later = viewport->grab().toImage();
    QCOMPARE(later.pixelColor(probe), QColor(Qt::black));  // repainted: the bar is gone
    QCOMPARE(errors.count(), 0);

    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(10, viewport->height() - 3));  // below the rows
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.first().first().toString(), QStringLiteral("DrawAlphaSelectorBar"));
}

QTEST_MAIN(TestListLook)
#include "tst_list_look.moc"
