/*
 * Draws the bar's bitmap from constants, limits its opacity and stretches it to a row. Bitmap asks
 * pixel for the colour of each position, and pixel takes the inner columns from the glow table.
 * StretchedTo works on the bitmap it is handed, so a caller can build that once and stretch it for
 * each row size.
 */
#include "SelectorBar.h"

#include <QPainter>
#include <array>

namespace SelectorBar {
namespace {

const QRgb Black = qRgb(0, 0, 0);
const QRgb Frame = qRgb(115, 184, 0);
// The glow of rows 10 to 30, one colour per row across the inner columns.
constexpr std::array<std::array<int, 2>, 21> Glow{{{6, 10},   {10, 16},  {16, 26},  {25, 42},  {35, 58},  {40, 64},
                                                   {47, 78},  {49, 82},  {58, 96},  {55, 88},  {58, 96},  {60, 100},
                                                   {72, 116}, {72, 116}, {74, 124}, {74, 124}, {83, 138}, {89, 148},
                                                   {95, 158}, {100, 166}, {108, 180}}};
constexpr int GlowTop = 10, FrameTop = 3, FrameBottom = 30, BottomEdge = 31;

QRgb innerColor(int row) {
    if (row < GlowTop)
        return Black;
    // pixel has already dealt with rows 31 and 32, so `row` is at most 30 and the index at most
    // 20, the table's last entry.
    const auto& [red, green] = Glow[row - GlowTop];
    return qRgb(red, green, 0);
}

QRgb pixel(int x, int y) {
    const int last = BitmapWidth - 1;
    // The outer border is tested first, so it wins at the corners.
    if (y < FrameTop || y == BitmapHeight - 1 || x == 0 || x == last)
        return Black;
    if (y == BottomEdge)
        return x == 1 || x == last - 1 ? Black : Frame;
    if (x == 1 || x == last - 1)
        return Frame;
    return innerColor(y);
}

}  // namespace

QImage Bitmap() {
    QImage bitmap(BitmapWidth, BitmapHeight, QImage::Format_RGB32);
    for (int y = 0; y < BitmapHeight; ++y)
        for (int x = 0; x < BitmapWidth; ++x)
            bitmap.setPixel(x, y, pixel(x, y));
    return bitmap;
}

uint8_t ClampOpacity(int requested) {
    if (requested < LowestOpacity)
        return LowestOpacity;
    // 240 stays 240 but 241 drops to 200.
    if (requested > HighestOpacity)
        return AboveUpperLimit;
    return uint8_t(requested);
}

QImage StretchedTo(const QImage& bitmap, QSize size) {
    QImage bar(size, QImage::Format_RGB32);
    bar.fill(Qt::black);
    // Below 6 pixels the two unscaled edges would overlap, so the bar stays black.
    if (size.width() < 2 * EdgeColumns || size.height() <= 0)
        return bar;
    const int height = size.height(), middle = bitmap.width() - 2 * EdgeColumns;
    QPainter painter(&bar);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(0, 0, EdgeColumns, height), bitmap, QRect(0, 0, EdgeColumns, bitmap.height()));
    painter.drawImage(QRect(size.width() - EdgeColumns, 0, EdgeColumns, height), bitmap,
                      QRect(bitmap.width() - EdgeColumns, 0, EdgeColumns, bitmap.height()));
    painter.drawImage(QRect(EdgeColumns, 0, size.width() - 2 * EdgeColumns, height), bitmap,
                      QRect(EdgeColumns, 0, middle, bitmap.height()));
    return bar;
}

}  // namespace SelectorBar
