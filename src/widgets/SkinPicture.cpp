/*
 * Turns the key colour transparent once, on construction, so that drawing, tiling and outlining
 * all read the same prepared image and need no colour test of their own.
 */
#include "SkinPicture.h"

#include "SkinFile.h"

#include <QBitmap>
#include <QPainter>

SkinPicture::SkinPicture(const QImage& picture) {
    // In this format each pixel is one QRgb, so rows can be edited in place; scanLine detaches,
    // leaving the caller's image unchanged. The comparison ignores alpha.
    QImage keyed = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < keyed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x)
            if ((line[x] | 0xFF000000) == SkinFile::KeyColour)
                line[x] = 0;
    }
    keyed_ = keyed.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void SkinPicture::Draw(QPainter& painter, const QRect& piece, QPoint at) const {
    if (!piece.isEmpty())
        painter.drawImage(at, keyed_, piece);
}

void SkinPicture::TileAcross(QPainter& painter, const QRect& piece, QPoint from, int endX) const {
    if (piece.isEmpty())
        return;
    // From x 10 to 30 a piece 8 wide lands at 10, 18 and 26, the last 4 wide. A zero width would
    // never advance x, hence the check above.
    for (int x = from.x(); x < endX; x += piece.width())
        painter.drawImage(QPoint(x, from.y()), keyed_, QRect(piece.topLeft(), QSize(std::min(piece.width(), endX - x), piece.height())));
}

void SkinPicture::TileDown(QPainter& painter, const QRect& piece, QPoint from, int endY) const {
    if (piece.isEmpty())
        return;
    for (int y = from.y(); y < endY; y += piece.height())
        painter.drawImage(QPoint(from.x(), y), keyed_, QRect(piece.topLeft(), QSize(piece.width(), std::min(piece.height(), endY - y))));
}

QRegion SkinPicture::Outline(const QRect& piece) const {
    if (piece.isEmpty())
        return {};
    // createAlphaMask gives 1 for the pixels that are drawn.
    return QRegion(QBitmap::fromImage(keyed_.copy(piece).createAlphaMask()));
}
