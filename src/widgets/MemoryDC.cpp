/*
 * Keeps an image together with the drawing state that BeginPaint loads into a painter. CreateDc
 * comes first, since SetFont is ignored until then and painting needs an image. Font sizes depend
 * on the resolution stored in the image, so a font is converted to pixels when it is selected.
 */
#include "MemoryDC.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace {
// The divisor that turns points into pixels: 62 rather than 72 keeps the program's text as
// large as its layouts were drawn for (Arial 8 is 12 pixels high at 96 pixels per inch).
constexpr double PointsDivisor = 62.0;
constexpr int MaxFontNameLength = 80;
constexpr double MetresPerInch = 0.0254;
}  // namespace

void MemoryDC::CreateDc(int width, int height) {
    image_ = QImage();
    font_ = QFont();
    pen_ = QPen();
    brush_ = QBrush();
    fontIsVertical_ = false;
    // Set before the size check, so a surface that could not be made still accepts a font, which
    // then keeps its own size.
    created_ = true;
    if (width <= 0 || height <= 0)
        return;
    image_ = QImage(width, height, QImage::Format_RGB32);
    if (image_.isNull())
        return;
    // A fresh display-compatible surface is black, and carries the screen's resolution.
    image_.fill(Qt::black);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // At 96 dots per inch this stores 96 / 0.0254, rounded to 3780 dots per metre, which
        // logicalDpiY turns back into 96.
        image_.setDotsPerMeterX(qRound(screen->logicalDotsPerInchX() / MetresPerInch));
        image_.setDotsPerMeterY(qRound(screen->logicalDotsPerInchY() / MetresPerInch));
    }
}

void MemoryDC::CreateFromPicture(const QImage& picture) {
    QPainter painter;
    if (picture.isNull() || !BeginPaint(painter))
        return;
    // Source mode replaces the black pixels instead of blending a translucent picture with them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, picture);
}

QImage* MemoryDC::hDC() {
    return image_.isNull() ? nullptr : &image_;
}

QString MemoryDC::FontName() const {
    return font_.family().left(MaxFontNameLength);
}

int MemoryDC::DotsPerInchY() const {
    return image_.isNull() ? 0 : image_.logicalDpiY();
}

int MemoryDC::fontSize() const {
    const int dpi = DotsPerInchY();
    if (dpi == 0)
        return 0;
    // pixelSize() is -1 for a font sized in points, hence the second branch. A font requested at 8
    // points on a 96 dpi surface is stored as 12 pixels and reported as 12 * 72 / 96 = 9 points.
    const double pixels = font_.pixelSize() > 0 ? font_.pixelSize() : font_.pointSizeF() * dpi / 72.0;
    return qRound(pixels * 72.0 / dpi);
}

QFont MemoryDC::Font() const {
    QFont font = font_;
    if (fontSize() > 0)
        font.setPointSize(fontSize());
    return font;
}

void MemoryDC::SetFont(const QFont& font) {
    if (!created_)
        return;
    fontBold_ = font.bold();
    // The direction is latched here, so SetFontVertical has no effect on a font already selected.
    fontIsVertical_ = fontVertical_;
    font_ = font;
    const double points = qRound(font.pointSizeF());
    const int pixels = qRound(points * DotsPerInchY() / PointsDivisor);
    // A font sized in pixels has a point size of -1; the result is then not positive and the font
    // keeps its pixel size.
    if (pixels > 0)
        font_.setPixelSize(pixels);
}

bool MemoryDC::BeginPaint(QPainter& painter) {
    if (image_.isNull() || !painter.begin(&image_))
        return false;
    painter.setFont(font_);
    painter.setPen(pen_);
    painter.setBrush(brush_);
    return true;
}

void MemoryDC::DrawText(QPainter& painter, QPoint position, const QString& text) const {
    painter.save();
    painter.setPen(fontColor_);
    painter.setFont(font_);
    // Moving the origin first makes the rotation turn about the text's start.
    painter.translate(position);
    if (fontIsVertical_)
        painter.rotate(-90);
    painter.drawText(QPoint(0, 0), text);
    painter.restore();
}
