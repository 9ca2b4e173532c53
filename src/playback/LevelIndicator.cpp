#include "LevelIndicator.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

LevelIndicator::LevelIndicator(QWidget* parent, const QRect& place, const QPixmap& strokes)
    : QWidget(parent), strokes_(strokes) {
    setGeometry(place);
    // The place is wider than the strokes mostly are; a click there is for what lies below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LevelIndicator::SetLevel(int pixels) {
    pixels = std::clamp(pixels, 0, width());
    if (pixels == level_)
        return;
    const int from = std::min(pixels, level_), to = std::max(pixels, level_);
    level_ = pixels;
    update(from, 0, to - from, height());
}

void LevelIndicator::paintEvent(QPaintEvent* event) {
    const QRect shown = QRect(0, 0, level_, height()) & event->rect();
    if (shown.isEmpty() || strokes_.isNull())
        return;
    QPainter painter(this);
    painter.drawTiledPixmap(shown, strokes_, shown.topLeft());
}
