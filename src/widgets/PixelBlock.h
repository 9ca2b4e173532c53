#pragma once
// Plain pixel copies between 32-bit pictures, clipped, without a painter: for pictures that
// change a few small blocks many times a second.

#include <QImage>

// Copies a `width` x `height` block whose top left is (sourceLeft, sourceTop) in `source` to
// (left, top) in `target`, clipped to `source` and to the first `limitWidth` x `limitHeight` pixels
// of `target`. Both pictures are 32-bit.
void CopyPixelBlock(QImage& target, int limitWidth, int limitHeight, int left, int top, const QImage& source,
                    int sourceLeft, int sourceTop, int width, int height);
