#include "PictureBox.h"

#include "PixelBlock.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::StretchPicture(const QImage& picture) {
    growCanvas(size());
    QPainter painter(&canvas_);
    painter.drawImage(canvas_.rect(), picture);
    update();
}

void PictureBox::PrintCentred(const QString& text, const QFont& font) {
    growCanvas(size());
    QPainter painter(&canvas_);
    painter.setFont(font);
    painter.setPen(foreColor_);
    painter.drawText(canvas_.rect(), Qt::AlignCenter, text);
    update();
}

void PictureBox::paintEvent(QPaintEvent* event) {
    const bool covered = canvas_.rect().contains(rect());
    if (covered && copyIntoWindowPicture(event->region()))
        return;
    QPainter painter(this);  // clipped to the event's region already
    if (!covered)
        painter.fillRect(rect(), palette().window());
    painter.drawImage(0, 0, canvas_);
}

// A repaint draws into the window's picture, where the canvas's rows can go as they are when
// that picture has the canvas's pixels at one pixel a point. Setting up a painter costs more than
// copying the few thousand pixels an analyser frame changes.
bool PictureBox::copyIntoWindowPicture(const QRegion& region) {
    QPoint offset;
    QPaintDevice* device = redirected(&offset);
    if (device == nullptr || device->devType() != QInternal::Image)
        return false;
    auto* picture = static_cast<QImage*>(device);
    const bool samePixels = picture->format() == QImage::Format_RGB32 ||
                            picture->format() == QImage::Format_ARGB32_Premultiplied;  // RGB32 is opaque ARGB
    if (!samePixels || picture->devicePixelRatio() != 1.0)
        return false;
    for (const QRect& rect : region) {  // within the widget, which the canvas covers
        const QRect target = rect.translated(-offset);
        CopyPixelBlock(*picture, picture->width(), picture->height(), target.left(), target.top(), canvas_, rect.left(),
                       rect.top(), rect.width(), rect.height());
    }
    return true;
}

void PictureBox::resizeEvent(QResizeEvent* event) { growCanvas(event->size()); }

// The persistent picture grows with the area and keeps what was drawn; it never shrinks, so a
// window made narrower and wide again shows the old picture rather than a blank.
void PictureBox::growCanvas(const QSize& size) {
    const QSize wanted = canvas_.size().expandedTo(size);
    if (wanted == canvas_.size())
        return;
    QImage grown(wanted, QImage::Format_RGB32);
    grown.fill(palette().window().color());
    QPainter(&grown).drawImage(0, 0, canvas_);
    canvas_ = grown;
}
