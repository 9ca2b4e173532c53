#pragma once
// A skin picture ready for copying: magenta pixels made transparent once, so every piece can be
// drawn with the key colour left out, and the outline (the pixels that are not magenta) of any
// rectangle of it. Pieces of zero width or height draw nothing and are never repeated.

#include <QImage>
#include <QRect>
#include <QRegion>

class QPainter;

class SkinPicture {
public:
    SkinPicture() = default;
    explicit SkinPicture(const QImage& picture);

    bool IsNull() const { return keyed_.isNull(); }
    const QImage& Keyed() const { return keyed_; }

    // `piece` of the picture at `at`, magenta left out.
    void Draw(QPainter& painter, const QRect& piece, QPoint at) const;
    // `piece` repeated rightwards from `from` up to x = `endX`, the last copy cut to fit.
    void TileAcross(QPainter& painter, const QRect& piece, QPoint from, int endX) const;
    // `piece` repeated downwards from `from` up to y = `endY`, the last copy cut to fit.
    void TileDown(QPainter& painter, const QRect& piece, QPoint from, int endY) const;

    // The non-magenta pixels of `piece`, with the piece's top-left corner at (0, 0).
    QRegion Outline(const QRect& piece) const;

private:
    QImage keyed_;  // ARGB32 premultiplied, magenta turned transparent
};
