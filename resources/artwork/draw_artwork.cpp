// Draws the program's own pictures (band backgrounds, the analyser board, the decoration strip,
// toolbar buttons, the playlist's row images and the window icon) into the folder given as the
// only argument. The pictures are committed; run the "artwork" target after changing this file.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {
QImage blank(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage verticalBand(int width, int height, QColor top, QColor bottom) {
    QImage image = blank(width, height);
    QPainter p(&image);
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    p.fillRect(image.rect(), gradient);
    p.setPen(top.lighter(135));
    p.drawLine(0, 0, width - 1, 0);
    // A faint groove every 4 pixels gives the band a brushed look that tiles seamlessly.
    p.setPen(QColor(255, 255, 255, 6));
    for (int y = 3; y < height; y += 4)
        p.drawLine(0, y, width - 1, y);
    return image;
}

QImage board() {
    QImage image = blank(256, 76);
    QPainter p(&image);
    p.fillRect(image.rect(), QColor(0x1A, 0x1A, 0x17));
    p.setPen(QColor(0x26, 0x29, 0x27));
    for (int y = 7; y < 76; y += 10)
        p.drawLine(0, y, 255, y);
    for (int x = 0; x < 256; x += 16)
        p.drawLine(x, 0, x, 75);
    return image;
}

QImage decoration() {
    QImage image = verticalBand(30, 165, QColor(0x3A, 0x3F, 0x44), QColor(0x22, 0x25, 0x28));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x7C, 0xB3, 0x42, 160));
    for (int y = 20; y < 150; y += 18)
        p.drawEllipse(QPointF(15, y), 2.5, 2.5);
    return image;
}

// A round toolbar button with a glyph drawn by `drawGlyph` inside a 24-pixel square.
template <typename Glyph>
QImage toolButton(Glyph drawGlyph) {
    QImage image = blank(24, 24);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient face(0, 0, 0, 24);
    face.setColorAt(0, QColor(0x5A, 0x61, 0x66));
    face.setColorAt(1, QColor(0x2E, 0x32, 0x35));
    p.setBrush(face);
    p.setPen(QPen(QColor(0x15, 0x17, 0x18), 1));
    p.drawRoundedRect(QRectF(1.5, 1.5, 21, 21), 5, 5);
    p.setPen(QPen(QColor(0xD8, 0xDE, 0xD0), 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    drawGlyph(p);
    return image;
}

QImage letterButton(const QString& letter) {
    return toolButton([&](QPainter& p) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(15);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, letter);
    });
}

QImage taskbarButton() {
    return toolButton([](QPainter& p) {
        p.drawRect(QRectF(6, 7, 12, 7));
        p.drawLine(QPointF(6, 18), QPointF(18, 18));
    });
}

QImage trayButton() {
    return toolButton([](QPainter& p) {
        p.drawLine(QPointF(8, 7), QPointF(16, 15));
        p.drawLine(QPointF(16, 15), QPointF(16, 10));
        p.drawLine(QPointF(16, 15), QPointF(11, 15));
        p.drawLine(QPointF(6, 18), QPointF(18, 18));
    });
}

// Row image 0 of the playlist: a quiet note mark on a transparent 16-pixel square.
QImage ordinaryRow() {
    QImage image = blank(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x8A, 0x90, 0x88));
    p.drawEllipse(QPointF(6.5, 11.5), 2.5, 2);
    p.drawRect(QRectF(8, 3, 1.2, 8.5));
    p.drawRect(QRectF(8, 3, 4, 1.6));
    return image;
}

// Row image 1 of the playlist, the row now playing: a bright green play triangle.
QImage currentRow() {
    QImage image = blank(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    triangle.moveTo(4, 3);
    triangle.lineTo(13, 8);
    triangle.lineTo(4, 13);
    triangle.closeSubpath();
    p.setPen(QPen(QColor(0x2E, 0x5E, 0x1E), 1));
    p.setBrush(QColor(0x7C, 0xD3, 0x42));
    p.drawPath(triangle);
    return image;
}

QImage icon() {
    QImage image = blank(64, 64);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient face(0, 0, 64, 64);
    face.setColorAt(0, QColor(0x7C, 0xB3, 0x42));
    face.setColorAt(1, QColor(0x2E, 0x5E, 0x1E));
    p.setBrush(face);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 14, 14);
    QPainterPath z;
    z.moveTo(18, 18);
    z.lineTo(46, 18);
    z.lineTo(20, 46);
    z.lineTo(46, 46);
    p.setPen(QPen(Qt::white, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(z);
    return image;
}
}  // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const std::pair<const char*, QImage> pictures[] = {
        {"top_band.png", verticalBand(64, 165, QColor(0x30, 0x34, 0x38), QColor(0x1D, 0x20, 0x22))},
        {"tab_band.png", verticalBand(64, 52, QColor(0x2C, 0x30, 0x33), QColor(0x23, 0x26, 0x28))},
        {"toolbar.png", verticalBand(64, 28, QColor(0x36, 0x3A, 0x3E), QColor(0x26, 0x29, 0x2C))},
        {"info_panel.png", verticalBand(64, 216, QColor(0x2A, 0x2E, 0x31), QColor(0x1B, 0x1D, 0x1F))},
        {"board.png", board()},
        {"decoration.png", decoration()},
        {"tool_info.png", letterButton(QStringLiteral("i"))},
        {"tool_help.png", letterButton(QStringLiteral("?"))},
        {"tool_taskbar.png", taskbarButton()},
        {"tool_tray.png", trayButton()},
        {"zarno.png", icon()},
        {"row_ordinary.png", ordinaryRow()},
        {"row_current.png", currentRow()},
    };
    for (const auto& [name, image] : pictures)
        if (!image.save(out.filePath(QLatin1String(name))))
            return 1;
    return 0;
}
