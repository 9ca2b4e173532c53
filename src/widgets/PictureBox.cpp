#include "PictureBox.h"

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
    QPainter painter(this);
    painter.setClipRegion(event->region());
    if (!canvas_.rect().contains(rect()))
        painter.fillRect(rect(), palette().window());
    painter.drawImage(0, 0, canvas_);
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
