#pragma once
// The level indicator Label9: vertical strokes next to the volume track whose length follows the
// music. It keeps one place and shows its strokes over the first Level() pixels of it; past them
// the window shows through. A new level repaints only the pixels between the old length and the
// new: a label resized with every analyser frame made Qt redo its geometry and the window's
// opaque areas 19 times a second.

#include <QPixmap>
#include <QWidget>

class LevelIndicator : public QWidget {
    Q_OBJECT
public:
    // Strokes tiled from the place's left end; the place's width is the longest level shown.
    LevelIndicator(QWidget* parent, const QRect& place, const QPixmap& strokes);

    // Pixels of strokes shown, from the left.
    int Level() const { return level_; }
    // Shows `pixels` of strokes, at most the place's width.
    void SetLevel(int pixels);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap strokes_;
    int level_ = 0;
};
