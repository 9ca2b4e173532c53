#include "PixelBlock.h"

#include <algorithm>
#include <cstring>

void CopyPixelBlock(QImage& target, int limitWidth, int limitHeight, int left, int top, const QImage& source,
                    int sourceLeft, int sourceTop, int width, int height) {
    const int firstRow = std::max({0, -top, -sourceTop});
    const int endRow = std::min({height, limitHeight - top, source.height() - sourceTop});
    const int firstColumn = std::max({0, -left, -sourceLeft});
    const int endColumn = std::min({width, limitWidth - left, source.width() - sourceLeft});
    if (firstColumn >= endColumn || firstRow >= endRow)
        return;
    const std::size_t bytes = std::size_t(endColumn - firstColumn) * sizeof(QRgb);
    uchar* const to = target.bits();  // detaches once, not once a row
    const qsizetype toStride = target.bytesPerLine(), fromStride = source.bytesPerLine();
    for (int row = firstRow; row < endRow; ++row)
        std::memcpy(reinterpret_cast<QRgb*>(to + (top + row) * toStride) + left + firstColumn,
                    reinterpret_cast<const QRgb*>(source.constBits() + (sourceTop + row) * fromStride) + sourceLeft +
                        firstColumn,
                    bytes);
}
