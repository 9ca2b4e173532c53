/*
 * Paints the picture once down and repeated across the widget's current width, clipped to the
 * exposed region; a null picture paints nothing.
 */
#include "TiledPicture.h"

#include <QPaintEvent>
#include <QPainter>

TiledPicture::TiledPicture(QWidget* parent) : QWidget(parent) {}

void TiledPicture::SetTile(const QPixmap& tile) {
    tile_ = tile;
    update();
}

void TiledPicture::paintEvent(QPaintEvent* event) {
    if (tile_.isNull())
        return;
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.drawTiledPixmap(QRect(0, 0, width(), tile_.height()), tile_);
}
