#pragma once
// A band whose background is one picture repeated horizontally from the left edge, so that a
// band wider than the window never shows an unpainted area when the window grows.

#include <QPixmap>
#include <QWidget>

class TiledPicture : public QWidget {
    Q_OBJECT
public:
    explicit TiledPicture(QWidget* parent = nullptr);

    // The picture repeated across the band; rows below its height stay the band's colour.
    void SetTile(const QPixmap& tile);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap tile_;
};
