#pragma once
// An off-screen surface of a given size with its own font, pen, brush and text colour. Widgets
// paint a whole frame into one and copy it to the screen in one go. The surface is identified to
// other code by hDC(), which the copy operations of clsRender take.

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPen>

class QPainter;

class MemoryDC {
public:
    // Drops any earlier surface, font, pen and brush and makes an empty surface of this size;
    // a size that cannot be made leaves width and height 0. The surface counts as created either way.
    void CreateDc(int width, int height);
    // Copies `picture`, at its own size, to (0, 0) of the surface.
    void CreateFromPicture(const QImage& picture);

    // The surface; nullptr while there is none.
    QImage* hDC();
    // True once CreateDc ran.
    bool IsCreated() const { return created_; }
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }

    // Face name of the selected font, at most 80 characters.
    QString FontName() const;
    // Size in points of the selected font, as the surface's resolution gives it; 0 before creation.
    int fontSize() const;
    // The selected font with its size in points as fontSize() gives it.
    QFont Font() const;
    // Selects a font sized `font.pointSize()` x pixels per inch / 62 pixels (so it comes out
    // larger than the nominal size); ignored before creation.
    void SetFont(const QFont& font);
    // Whether the last font set was bold.
    bool FontBold() const { return fontBold_; }
    // Text is drawn rotated by 90 degrees counter-clockwise with the fonts set afterwards.
    void SetFontVertical(bool vertical) { fontVertical_ = vertical; }

    QColor FontColor() const { return fontColor_; }
    void SetFontColor(const QColor& color) { fontColor_ = color; }
    QBrush Brush() const { return brush_; }
    void SetBrush(const QBrush& brush) { brush_ = brush; }
    QPen Pen() const { return pen_; }
    void SetPen(const QPen& pen) { pen_ = pen; }

    // Starts `painter` on the surface with the surface's font, pen and brush; false with no surface.
    bool BeginPaint(QPainter& painter);
    // Draws `text` in the font colour at `position` (the baseline's start), rotated when the font is vertical.
    void DrawText(QPainter& painter, QPoint position, const QString& text) const;

private:
    int DotsPerInchY() const;

    QImage image_;
    QFont font_;
    QPen pen_;
    QBrush brush_;
    QColor fontColor_ = Qt::black;
    bool fontBold_ = false;
    bool fontVertical_ = false;
    bool fontIsVertical_ = false;
    bool created_ = false;
};
