/*
 * Turns a glyph letter into pen strokes or a filled polygon, scaled from the font's pixel height
 * and centred in the box. Draw saves the painter, picks the shape by exact comparison and restores
 * the painter, so the helpers may change pen and brush freely.
 */
#include "SymbolGlyphs.h"

#include <QPainter>
#include <QPolygon>

namespace {
// Share of the font's pixel height the glyphs cover: the cross spans about 45 %, a triangle is
// about 36 % high and half as wide plus one.
constexpr double CrossShare = 0.45;
constexpr double TriangleShare = 0.36;

void DrawCross(QPainter& painter, const QRect& box, int pixelHeight, const QColor& color) {
    // A height of 14 gives round(6.3) = 6; the floor of 3 keeps a cross recognisable at tiny
    // sizes.
    const int side = qMax(3, qRound(pixelHeight * CrossShare));
    const int left = box.left() + (box.width() - side) / 2;
    const int top = box.top() + (box.height() - side) / 2;
    painter.setPen(QPen(color, 1));
    // Two pixels thick, as the glyph's strokes are.
    for (int shift = 0; shift < 2; ++shift) {
        // Ending at side - 2 leaves room for the shift: with side 6 the strokes cover columns 0 to
        // 4, then 1 to 5.
        painter.drawLine(left + shift, top, left + side - 2 + shift, top + side - 1);
        painter.drawLine(left + side - 2 + shift, top, left + shift, top + side - 1);
    }
}

void DrawTriangle(QPainter& painter, const QRect& box, int pixelHeight, const QColor& color, bool pointsLeft) {
    // The | 1 makes the height odd, so the tip has an exact middle row: a height of 17 gives 6,
    // then 7, and a width of 4.
    const int height = qMax(3, qRound(pixelHeight * TriangleShare)) | 1;
    const int width = height / 2 + 1;
    const int left = box.left() + (box.width() - width) / 2;
    const int top = box.top() + (box.height() - height) / 2;
    const int tipX = pointsLeft ? left : left + width - 1;
    const int baseX = pointsLeft ? left + width - 1 : left;
    const QPolygon shape({QPoint(baseX, top), QPoint(tipX, top + height / 2), QPoint(baseX, top + height - 1)});
    painter.setPen(QPen(color, 1));
    painter.setBrush(color);
    painter.drawPolygon(shape);
}
}  // namespace

void SymbolGlyphs::Draw(QPainter& painter, const QString& glyph, const QRect& box, int pixelHeight,
                        const QColor& color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (glyph == QLatin1String("r"))
        DrawCross(painter, box, pixelHeight, color);
    else if (glyph == QLatin1String("3"))
        DrawTriangle(painter, box, pixelHeight, color, true);
    else if (glyph == QLatin1String("4"))
        DrawTriangle(painter, box, pixelHeight, color, false);
    painter.restore();
}
