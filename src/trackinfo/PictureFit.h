#pragma once
// Where a picture goes in the album art box: the largest size that fits, proportions kept,
// centred. Pure arithmetic, so the numbers can be checked without a widget.

#include <QRect>
#include <QSize>

// The rectangle inside a box of `box` pixels that shows a picture of `picture` pixels scaled up
// or down to the largest size that fits, centred; sizes and offsets rounded to whole pixels.
// Empty when either size has no area.
QRect FittedPictureRect(const QSize& picture, const QSize& box);
