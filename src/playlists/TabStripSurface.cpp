/*
 * Joins a strip to a widget through an image. The strip asks for a surface and gets a pointer to
 * image_; when it has finished, update() schedules the paint event that copies the image to the
 * screen.
 */
#include "TabStripSurface.h"

#include "TabManager.h"

#include <QMouseEvent>
#include <QPainter>

TabStripSurface::TabStripSurface(TabManager& strip, QWidget* band) : QWidget(band), strip_(strip) {
    // Without tracking, Qt delivers moves only while a button is held, so hovering would go
    // unnoticed.
    setMouseTracking(true);
    setGeometry(0, 0, band->width(), SurfaceHeight);
    image_ = QImage(width(), SurfaceHeight, QImage::Format_ARGB32_Premultiplied);
    image_.fill(Qt::transparent);
    connect(&strip_, &TabManager::RequestRedraw, this, [this](QImage*& hDC) { hDC = &image_; });
    connect(&strip_, &TabManager::DrawFinished, this, [this](QImage*) { update(); });
}

void TabStripSurface::SetSurfaceWidth(int width) {
    resize(qMax(1, width), SurfaceHeight);
    image_ = QImage(this->width(), SurfaceHeight, QImage::Format_ARGB32_Premultiplied);
    image_.fill(Qt::transparent);
    // Comes last because the strip paints into the new image, whose contents start out
    // transparent.
    strip_.Redraw();
}

void TabStripSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
}

void TabStripSurface::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        strip_.MouseDown(event->position().x(), event->position().y());
}

void TabStripSurface::mouseMoveEvent(QMouseEvent* event) {
    strip_.MouseMove(event->buttons() & Qt::LeftButton ? 1 : 0, event->position().x(), event->position().y());
}

void TabStripSurface::mouseReleaseEvent(QMouseEvent* event) {
    strip_.MouseUpAt(event->button() == Qt::LeftButton ? 1 : 2, event->position().x(), event->position().y());
}

void TabStripSurface::leaveEvent(QEvent*) { strip_.MouseLeave(); }
