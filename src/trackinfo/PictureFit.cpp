#include "PictureFit.h"

#include <QtMath>

QRect FittedPictureRect(const QSize& picture, const QSize& box) {
    if (picture.isEmpty() || box.isEmpty())
        return {};
    const double w = picture.width(), h = picture.height();
    const double sw = box.width(), sh = box.height();
    // Full height when the width at full height still fits, otherwise full width.
    const QSize drawn = sh / h * w <= sw ? QSize(qRound(w * sh / h), box.height())
                                         : QSize(box.width(), qRound(h * sw / w));
    return {QPoint(qRound((sw - drawn.width()) / 2), qRound((sh - drawn.height()) / 2)), drawn};
}
