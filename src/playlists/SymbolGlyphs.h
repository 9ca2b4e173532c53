#pragma once
// The three symbol-font glyphs of the tab strip ("r" a cross, "3" a left and "4" a right
// triangle) drawn as shapes of the size the glyphs have in a font of the given pixel height,
// since the symbol font itself is not installed here.

#include <QColor>
#include <QRect>
#include <QString>

class QPainter;

namespace SymbolGlyphs {

// Draws `glyph` centred in `box` in `color` for a font `pixelHeight` high; other glyphs draw nothing.
void Draw(QPainter& painter, const QString& glyph, const QRect& box, int pixelHeight, const QColor& color);

}  // namespace SymbolGlyphs
