/*
 * Keeps an off-screen image that grows on demand and can be filled from a picture, recoloured and
 * handed over. CreateFromPicture sizes the surface before painting on it. ColorizeImage takes each
 * pixel through hue, lightness and saturation and back, keeping its lightness and alpha.
 * ExtractBitmap gives the image away and leaves the store empty.
 */
#include "clsStoreDc.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Hue in sixths of the circle (0 to 6), lightness and saturation in 0..1.
struct Hls {
    double hue = 0, lightness = 0, saturation = 0;
};

Hls ToHls(QRgb rgb) {
    const double r = qRed(rgb) / 255.0, g = qGreen(rgb) / 255.0, b = qBlue(rgb) / 255.0;
    const double max = std::max({r, g, b}), min = std::min({r, g, b});
    Hls hls;
    hls.lightness = (max + min) / 2;
    if (max == min)
        return hls;  // grey: hue and saturation 0
    const double delta = max - min;
    // Divides by the widest spread possible at this lightness, so the result reaches 1 at full
    // colour. Greys have returned already, so neither divisor is 0.
    hls.saturation = hls.lightness <= 0.5 ? delta / (max + min) : delta / (2 - max - min);
    if (r == max)
        hls.hue = (g - b) / delta;
    else if (g == max)
        hls.hue = 2 + (b - r) / delta;
    else
        hls.hue = 4 + (r - g) / delta;
    // Reds leaning to blue come out negative: (255, 0, 128) gives about -0.5, which wraps to 5.5.
    if (hls.hue < 0)
        hls.hue += 6;
    return hls;
}

// Gives one channel's level around the circle: rising from p to q in the first sixth, q up to 3,
// falling back to p at 4, then p. One wrap is enough because callers shift the hue by at most 2.
double Channel(double p, double q, double hue) {
    if (hue < 0)
        hue += 6;
    if (hue >= 6)
        hue -= 6;
    if (hue < 1)
        return p + (q - p) * hue;
    if (hue < 3)
        return q;
    if (hue < 4)
        return p + (q - p) * (4 - hue);
    return p;
}

QRgb FromHls(const Hls& hls, int alpha) {
    double r = hls.lightness, g = hls.lightness, b = hls.lightness;
    if (hls.saturation > 0) {
        // q is the highest channel level and p the lowest, with the lightness midway. Pure red
        // (hue 0, lightness 0.5, saturation 1) gives q = 1 and p = 0, and the shifts below yield
        // 1, 0, 0.
        const double q = hls.lightness <= 0.5 ? hls.lightness * (1 + hls.saturation)
                                              : hls.lightness + hls.saturation - hls.lightness * hls.saturation;
        const double p = 2 * hls.lightness - q;
        r = Channel(p, q, hls.hue + 2);
        g = Channel(p, q, hls.hue);
        b = Channel(p, q, hls.hue - 2);
    }
    return qRgba(qRound(r * 255), qRound(g * 255), qRound(b * 255), alpha);
}

}  // namespace

void clsStoreDc::CreateFromPicture(const QImage& picture) {
    if (picture.isNull())
        return;
    // The surface never shrinks here: a 40x20 picture on a 100x50 surface leaves the old pixels
    // outside its corner.
    SetWidth(picture.width());
    SetHeight(picture.height());
    // A picture without an alpha channel converts with every pixel opaque.
    handle32_ = useAlpha_ ? picture.convertToFormat(QImage::Format_ARGB32) : QImage();
    QPainter painter(&image_);
    // Replaces the pixels, alpha included, instead of blending with what was there.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, useAlpha_ ? handle32_ : picture);
}

QImage* clsStoreDc::hDC() {
    return image_.isNull() ? nullptr : &image_;
}

void clsStoreDc::SetWidth(int width) {
    if (width > width_)
        Recreate(width, height_);
}

void clsStoreDc::SetHeight(int height) {
    if (height > height_)
        Recreate(width_, height);
}

// Discards the old pixels. The sizes are stored even when no image can be made yet: from 0x0,
// setting width 100 only records it, and setting height 20 then allocates 100x20.
void clsStoreDc::Recreate(int width, int height) {
    width_ = width;
    height_ = height;
    image_ = QImage();
    if (width <= 0 || height <= 0)
        return;
    image_ = QImage(width, height, useAlpha_ ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image_.fill(0);
}

void clsStoreDc::ColorizeImage(const QColor& color, double saturation) {
    if (image_.isNull())
        return;
    const Hls target = ToHls(color.rgb());
    // 0 means the colour's own saturation; other values are expected within 0..1, as FromHls does
    // not clamp.
    const double targetSaturation = saturation == 0 ? target.saturation : saturation;
    for (int y = 0; y < image_.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
        for (int x = 0; x < image_.width(); ++x) {
            Hls pixel = ToHls(row[x]);
            pixel.hue = target.hue;
            pixel.saturation = targetSaturation;
            row[x] = FromHls(pixel, qAlpha(row[x]));
        }
    }
}

QImage clsStoreDc::ExtractBitmap() {
    QImage bitmap = image_;
    image_ = QImage();
    handle32_ = QImage();
    // With the old sizes kept, a later request no larger than them would allocate nothing.
    width_ = 0;
    height_ = 0;
    return bitmap;
}
