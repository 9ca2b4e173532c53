#pragma once
// Copies between two surfaces (plain, stretched, blended with one constant opacity); the tab
// strip uses Blit to put its image onto the host's surface. Each takes the destination surface and rectangle
// first, then the source surface and position; a missing surface on either side draws nothing.

#include <QImage>
#include <QPainter>

namespace clsRender {

// Copies a rectangle unscaled, combining source and destination as `mode` says (plain copy by default).
void Blit(QImage* lDstDc, int lDstX, int lDstY, int lDstWidth, int lDstHeight, const QImage* lSrcDc, int lSrcX,
          int lSrcY, QPainter::CompositionMode mode = QPainter::CompositionMode_Source);
// Copies the source rectangle scaled to the destination rectangle, pixel by pixel without smoothing.
void Stretch(QImage* lDstDc, int lDstX, int lDstY, int lDstWidth, int lDstHeight, const QImage* lSrcDc, int lSrcX,
             int lSrcY, int lSrcWidth, int lSrcHeight,
             QPainter::CompositionMode mode = QPainter::CompositionMode_Source);
// Blends the source rectangle, scaled, over the destination at opacity `lTrsIdx` (255 opaque;
// 0 means 200). The source's own alpha is not used.
void AlphaBlit(QImage* lDstDc, int lDstX, int lDstY, int lDstWidth, int lDstHeight, const QImage* lSrcDc, int lSrcX,
               int lSrcY, int lSrcWidth, int lSrcHeight, int lTrsIdx);

}  // namespace clsRender
