#pragma once
// A picture area with a persistent picture: what is drawn into Canvas() stays until it is drawn
// over, and the widget shows it on every repaint. Areas outside the picture show BackColor.

#include <QColor>
#include <QImage>
#include <QWidget>

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // The persistent picture, kept at the widget's size; draw into it, then call update().
    QImage& Canvas() { return canvas_; }
    // Fills the persistent picture with `picture` stretched over the whole area.
    void StretchPicture(const QImage& picture);
    // Colour of text printed with PrintCentred.
    void SetForeColor(const QColor& color) { foreColor_ = color; }
    // Prints `text` centred on the persistent picture in the given font.
    void PrintCentred(const QString& text, const QFont& font);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void growCanvas(const QSize& size);
    // Copies `region` of the canvas straight into the picture a repaint draws into; false when
    // that picture cannot take the canvas's pixels as they are.
    bool copyIntoWindowPicture(const QRegion& region);

    QImage canvas_;
    QColor foreColor_ = Qt::black;
};
