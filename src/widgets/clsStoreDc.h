#pragma once
// An image store: a surface holding a picture, optionally keeping its alpha channel, and able to
// recolour itself. Not used by the player yet (meant for the list's selector bar, header and
// scroll-bar pieces).

#include <QColor>
#include <QImage>

class clsStoreDc {
public:
    // Whether pictures loaded afterwards keep a 32-bit copy with alpha.
    bool UseAlpha() const { return useAlpha_; }
    void SetUseAlpha(bool useAlpha) { useAlpha_ = useAlpha; }

    // Grows the store to the picture's size and copies the picture to (0, 0); with UseAlpha a
    // picture without an alpha channel is copied fully opaque. A null picture changes nothing.
    void CreateFromPicture(const QImage& picture);
    // The 32-bit copy of the last picture loaded with UseAlpha; null otherwise.
    const QImage& Handle32() const { return handle32_; }

    // The surface; nullptr while the store is empty.
    QImage* hDC();
    int width() const { return width_; }
    int height() const { return height_; }
    // Only ever enlarge: a larger value makes a new, cleared surface keeping the other
    // dimension; a smaller or equal one is ignored.
    void SetWidth(int width);
    void SetHeight(int height);

    // Gives every pixel the hue and saturation of `color`, keeping its lightness; a
    // `saturation` of 0 takes the colour's own saturation, otherwise it is in 0..1.
    void ColorizeImage(const QColor& color, double saturation);
    // Hands the surface to the caller; the store is empty afterwards.
    QImage ExtractBitmap();

private:
    void Recreate(int width, int height);

    bool useAlpha_ = false;
    QImage image_;
    QImage handle32_;
    int width_ = 0;
    int height_ = 0;
};
