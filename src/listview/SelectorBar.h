#pragma once
// The selector bar of the picture look: a bar that glows green from the bottom, framed by bright
// green sides and bottom edge, blended over a clicked row at a constant opacity.

#include <QImage>
#include <QSize>
#include <cstdint>

namespace SelectorBar {

// The built-in bitmap "SELECTORBAR": 41 x 33 pixels, 24-bit colour.
inline constexpr int BitmapWidth = 41, BitmapHeight = 33;
// Columns taken unscaled at each end when the bar is stretched to a row.
inline constexpr int EdgeColumns = 3;
// Opacity limits: below the lower one the value is raised to it; above the upper one it becomes
// `AboveUpperLimit`.
inline constexpr int LowestOpacity = 70, HighestOpacity = 240, AboveUpperLimit = 200;

QImage Bitmap();
// The opacity `requested` (out of 255) as the bar stores it.
uint8_t ClampOpacity(int requested);
// The bitmap stretched to a row of `size`: its three edge columns on each side unscaled, its
// middle columns stretched across the rest, every slice stretched from 33 rows to the height.
QImage StretchedTo(const QImage& bitmap, QSize size);

}  // namespace SelectorBar
