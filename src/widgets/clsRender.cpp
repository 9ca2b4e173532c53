/*
 * Draws part of one image onto another through a short-lived painter. Blit is a Stretch with equal
 * sizes; Stretch and AlphaBlit both check the surfaces and then go through Draw.
 */
#include "clsRender.h"

namespace {

// Opacity used when a caller asks for 0, so a blend never silently draws nothing.
constexpr int DefaultOpacity = 200;

bool Drawable(const QImage* dst, const QImage* src) {
    return dst && src && !dst->isNull() && !src->isNull();
}

void Draw(QImage* dst, const QRect& target, const QImage& src, const QRect& source,
          QPainter::CompositionMode mode, double opacity) {
    // The painter ends with this function. The caller must have no painter active on the
    // destination, since an image takes one at a time.
    QPainter painter(dst);
    painter.setCompositionMode(mode);
    painter.setOpacity(opacity);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, src, source);
}

}  // namespace

namespace clsRender {

void Blit(QImage* lDstDc, int lDstX, int lDstY, int lDstWidth, int lDstHeight, const QImage* lSrcDc, int lSrcX,
          int lSrcY, QPainter::CompositionMode mode) {
    // The destination size doubles as the source size, so the scale is 1; Stretch does the null
    // checks.
    Stretch(lDstDc, lDstX, lDstY, lDstWidth, lDstHeight, lSrcDc, lSrcX, lSrcY, lDstWidth, lDstHeight, mode);
}

void Stretch(QImage* lDstDc, int lDstX, int lDstY, int lDstWidth, int lDstHeight, const QImage* lSrcDc, int lSrcX,
             int lSrcY, int lSrcWidth, int lSrcHeight, QPainter::CompositionMode mode) {
    if (!Drawable(lDstDc, lSrcDc))
        return;
    Draw(lDstDc, QRect(lDstX, lDstY, lDstWidth, lDstHeight), *lSrcDc, QRect(lSrcX, lSrcY, lSrcWidth, lSrcHeight),
         mode, 1.0);
}

void AlphaBlit(QImage* lDstDc, int lDstX, int lDstY, int lDstWidth, int lDstHeight, const QImage* lSrcDc, int lSrcX,
               int lSrcY, int lSrcWidth, int lSrcHeight, int lTrsIdx) {
    if (!Drawable(lDstDc, lSrcDc))
        return;
    // 0 becomes 200, about 0.78 after the division below; -5 becomes 0 and 300 becomes 255.
    const int opacity = lTrsIdx == 0 ? DefaultOpacity : qBound(0, lTrsIdx, 255);
    // Only the constant opacity blends: the source's own alpha is dropped first.
    const QImage opaque = lSrcDc->copy(lSrcX, lSrcY, lSrcWidth, lSrcHeight).convertToFormat(QImage::Format_RGB32);
    // The copy already starts at the source position, so its whole rectangle is drawn. Its pixels
    // are opaque, which leaves the painter's opacity as the only blend factor.
    Draw(lDstDc, QRect(lDstX, lDstY, lDstWidth, lDstHeight), opaque, opaque.rect(),
         QPainter::CompositionMode_SourceOver, opacity / 255.0);
}

}  // namespace clsRender
