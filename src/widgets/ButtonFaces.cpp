#include "ButtonFaces.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int FaceWidth = 80;
constexpr int NormalHeight = 24;
constexpr int PressedHeight = 22;
constexpr int BrightGrey = 150;
constexpr int DarkGrey = 80;
constexpr int RimGrey = 32;
constexpr qreal RimRadius = 4.0;

QColor grey(int level) { return QColor(level, level, level); }

// A face lit from above: a bright band at the top, reaching the dark shade by the middle.
QImage litFromAbove(int height) {
    QImage face(FaceWidth, height, QImage::Format_RGB888);
    face.fill(grey(RimGrey));
    QLinearGradient shading(0, 0, 0, height);
    shading.setColorAt(0.0, grey(BrightGrey));
    shading.setColorAt(0.15, grey(BrightGrey));
    shading.setColorAt(0.55, grey(DarkGrey));
    shading.setColorAt(1.0, grey(DarkGrey));
    QPainter painter(&face);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath body;
    body.addRoundedRect(QRectF(0.5, 0.5, FaceWidth - 1, height - 1), RimRadius, RimRadius);
    painter.setPen(QPen(grey(RimGrey), 1.0));
    painter.setBrush(shading);
    painter.drawPath(body);
    return face;
}

}  // namespace

QImage NormalButtonFace() { return litFromAbove(NormalHeight); }

// The rim is symmetric, so turning the lit face upside down reverses only the shading.
QImage PressedButtonFace() { return litFromAbove(PressedHeight).mirrored(false, true); }
