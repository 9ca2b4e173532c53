#pragma once
// The piece of the tab band the strip draws into: it keeps the strip's image, hands it to the
// strip when asked, shows it, and forwards its mouse events to the strip in pixels. Only a left
// button press goes to MouseDown (the strip selects on it); moves and releases carry the button
// code, 1 for left and 2 for any other.

#include <QImage>
#include <QWidget>

class TabManager;

class TabStripSurface : public QWidget {
    Q_OBJECT
public:
    // Height of the surface: the strip's row above the toolbar.
    static constexpr int SurfaceHeight = 24;

    // A surface at the top of `band` for `strip`, which must outlive it.
    TabStripSurface(TabManager& strip, QWidget* band);

    // Resizes the surface to `width` pixels and repaints the strip into it.
    void SetSurfaceWidth(int width);
    // The image the strip last painted.
    const QImage& Image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    TabManager& strip_;
    QImage image_;
};
