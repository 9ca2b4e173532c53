#pragma once
// Finding a skin piece's own pixels in a test: the first one the key colour does not cut away.

#include "SkinFile.h"

#include <QImage>

// The first pixel of `piece` in `picture` that is not magenta; (-1, -1) when there is none.
inline QPoint FirstOpaque(const QImage& picture, const QRect& piece) {
    for (int y = piece.top(); y <= piece.bottom(); ++y)
        for (int x = piece.left(); x <= piece.right(); ++x)
            if ((picture.pixel(x, y) | 0xFF000000) != SkinFile::KeyColour)
                return {x, y};
    return {-1, -1};
}
