// Draws the program's own pictures (band backgrounds, the analyser board and its gradients, the
// level indicator's strokes, the equalizer's strips, knobs and switches, the decoration strip,
// toolbar buttons, the playlist's row images, its gloss header and scroll bars, the name-entry
// panel's buttons, the album art placeholder, the window icon, and the mini-player's
// liquid-crystal face, buttons and highlights) and the built-in window skin
// (default.skin) into the folder given as the only argument. The pictures are committed; run the
// "artwork" target after changing this file or default_skin.cpp.

#include "default_skin.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <initializer_list>
#include <utility>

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

// An analyser gradient: 5 x 78, a vertical colour ramp from `stops` (0 the bottom, 1 the top).
QImage analyserGradient(std::initializer_list<std::pair<double, QColor>> stops) {
    QImage image(5, 78, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient ramp(0, 77, 0, 0);
    for (const auto& [at, colour] : stops)
        ramp.setColorAt(at, colour);
    p.fillRect(image.rect(), ramp);
    return image;
}

// The six gradients the analyser board cycles through; 4 runs from blue-grey through green and
// yellow to red, 5 (the default) is grey with red at the top.
QImage gradient(int index) {
    switch (index) {
    case 0: return analyserGradient({{0, QColor(0x0E, 0x22, 0x4A)}, {0.6, QColor(0x2A, 0x8C, 0xD8)}, {1, QColor(0xC8, 0xF4, 0xFF)}});
    case 1: return analyserGradient({{0, QColor(0x10, 0x3A, 0x12)}, {0.7, QColor(0x4C, 0xB8, 0x2E)}, {1, QColor(0xD8, 0xFF, 0x7A)}});
    case 2: return analyserGradient({{0, QColor(0x4A, 0x0C, 0x06)}, {0.5, QColor(0xE0, 0x5A, 0x10)}, {1, QColor(0xFF, 0xE8, 0x50)}});
    case 3: return analyserGradient({{0, QColor(0x2A, 0x10, 0x44)}, {0.6, QColor(0x9A, 0x3C, 0xC8)}, {1, QColor(0xFF, 0x9C, 0xE0)}});
    case 4:
        return analyserGradient({{0, QColor(0x50, 0x5C, 0x6E)}, {0.35, QColor(0x30, 0xC0, 0x40)},
                                 {0.7, QColor(0xF0, 0xE0, 0x30)}, {1, QColor(0xF0, 0x20, 0x20)}});
    default:
        return analyserGradient({{0, QColor(0x4A, 0x4A, 0x4A)}, {0.75, QColor(0xB4, 0xB4, 0xB4)},
                                 {0.85, QColor(0xC8, 0x50, 0x40)}, {1, QColor(0xF0, 0x18, 0x18)}});
    }
}

// The level indicator's tile: a 3 x 5 piece of two lit columns and a dark gap.
QImage levelStrokes() {
    QImage image(3, 5, QImage::Format_RGB32);
    image.fill(QColor(0x1D, 0x20, 0x22));
    QPainter p(&image);
    p.fillRect(0, 0, 2, 5, QColor(0x7C, 0xB3, 0x42));
    return image;
}

// An equalizer strip: 9 x 64, a dark groove with a mark at the 0 dB position.
QImage equalizerStrip() {
    QImage image = blank(9, 64);
    QPainter p(&image);
    p.fillRect(QRect(3, 0, 3, 64), QColor(0x12, 0x14, 0x15));
    p.fillRect(QRect(4, 1, 1, 62), QColor(0x3A, 0x3F, 0x44));
    p.fillRect(QRect(0, 31, 9, 1), QColor(0x5A, 0x61, 0x66));
    return image;
}

// An equalizer knob: 8 x 12, a light cap with a groove across it.
QImage equalizerKnob() {
    QImage image = blank(8, 12);
    QPainter p(&image);
    QLinearGradient face(0, 0, 0, 12);
    face.setColorAt(0, QColor(0xD8, 0xDE, 0xD0));
    face.setColorAt(1, QColor(0x7A, 0x80, 0x78));
    p.setPen(QColor(0x15, 0x17, 0x18));
    p.setBrush(face);
    p.drawRect(0, 0, 7, 11);
    p.setPen(QColor(0x2E, 0x32, 0x35));
    p.drawLine(1, 6, 6, 6);
    return image;
}

// The equalizer's switch while on (lit) or off (dark): a round lamp in a 16-pixel square.
QImage equalizerSwitch(bool on) {
    QImage image = blank(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x15, 0x17, 0x18), 1));
    p.setBrush(on ? QColor(0x7C, 0xD3, 0x42) : QColor(0x3A, 0x3F, 0x44));
    p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    return image;
}

// The equalizer's reset: a "0" on a round face in a 16-pixel square.
QImage equalizerReset() {
    QImage image = blank(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x15, 0x17, 0x18), 1));
    p.setBrush(QColor(0x5A, 0x61, 0x66));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0xD8, 0xDE, 0xD0));
    p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("0"));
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

// A key: a rounded rectangle with a dark rim, shaded from `top` at y = 0 to `bottom` at the
// picture's bottom, antialiased.
void drawKey(QPainter& p, const QRectF& key, qreal radius, QColor top, QColor bottom) {
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient face(0, 0, 0, p.device()->height());
    face.setColorAt(0, top);
    face.setColorAt(1, bottom);
    p.setBrush(face);
    p.setPen(QPen(QColor(0x15, 0x17, 0x18), 1));
    p.drawRoundedRect(key, radius, radius);
}

// A round toolbar button with a glyph drawn by `drawGlyph` inside a 24-pixel square.
template <typename Glyph>
QImage toolButton(Glyph drawGlyph) {
    QImage image = blank(24, 24);
    QPainter p(&image);
    drawKey(p, QRectF(1.5, 1.5, 21, 21), 5, QColor(0x5A, 0x61, 0x66), QColor(0x2E, 0x32, 0x35));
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

// A toolbar button whose glyph is a few straight strokes.
QImage strokeButton(std::initializer_list<QLineF> strokes) {
    return toolButton([&](QPainter& p) {
        for (const QLineF& stroke : strokes)
            p.drawLine(stroke);
    });
}

QImage trayButton() { return strokeButton({{8, 7, 16, 15}, {16, 15, 16, 10}, {16, 15, 11, 15}, {6, 18, 18, 18}}); }

// Toolbar button 1, a new playlist: a sheet with a plus.
QImage newPlaylistButton() {
    return strokeButton({{7, 8, 14, 8}, {7, 12, 12, 12}, {7, 16, 11, 16}, {16, 11, 16, 19}, {12, 15, 20, 15}});
}

// Toolbar button 2, open files: an arrow rising out of a tray.
QImage openFilesButton() { return strokeButton({{12, 16, 12, 6}, {12, 6, 8, 10}, {12, 6, 16, 10}, {6, 18, 18, 18}}); }

// Toolbar button 3 has no command: a plain dot keeps the row's rhythm.
QImage spareButton() {
    return toolButton([](QPainter& p) { p.drawPoint(QPointF(12, 12)); });
}

// Toolbar button 4, scan a folder: a folder outline.
QImage folderButton() {
    return toolButton([](QPainter& p) {
        QPainterPath folder;
        folder.moveTo(6, 17);
        folder.lineTo(6, 7);
        folder.lineTo(10, 7);
        folder.lineTo(12, 9);
        folder.lineTo(18, 9);
        folder.lineTo(18, 17);
        folder.closeSubpath();
        p.drawPath(folder);
    });
}

// Toolbar button 5, the remote control: a handset with two keys.
QImage remoteButton() {
    return toolButton([](QPainter& p) {
        p.drawRoundedRect(QRectF(9, 5, 6, 14), 2, 2);
        p.drawPoint(QPointF(12, 9));
        p.drawPoint(QPointF(12, 14));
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

// The album art placeholder, shown while a track has no picture: a disc on a dark square.
QImage albumArtPlaceholder() {
    QImage image = blank(160, 160);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient face(0, 0, 0, 160);
    face.setColorAt(0, QColor(0x2E, 0x32, 0x35));
    face.setColorAt(1, QColor(0x1B, 0x1D, 0x1F));
    p.fillRect(image.rect(), face);
    p.setPen(QPen(QColor(0x3A, 0x3F, 0x44), 1));
    p.setBrush(QColor(0x15, 0x17, 0x18));
    p.drawEllipse(QPointF(80, 80), 56, 56);
    p.setBrush(Qt::NoBrush);
    for (double r = 24; r < 54; r += 6)
        p.drawEllipse(QPointF(80, 80), r, r);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x7C, 0xB3, 0x42));
    p.drawEllipse(QPointF(80, 80), 16, 16);
    p.setBrush(QColor(0x1B, 0x1D, 0x1F));
    p.drawEllipse(QPointF(80, 80), 3, 3);
    return image;
}

// The mini-player's face, 111 x 26: pale green-grey liquid-crystal glass, lighter at the top,
// with faint pixel columns inside a dark bezel line.
QImage miniLcd() {
    QImage image(111, 26, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient glass(0, 0, 0, 26);
    glass.setColorAt(0, QColor(0xC4, 0xCE, 0xB4));
    glass.setColorAt(1, QColor(0xA2, 0xAE, 0x94));
    p.fillRect(image.rect(), glass);
    p.setPen(QColor(0, 0, 0, 14));
    for (int x = 2; x < 110; x += 2)
        p.drawLine(x, 1, x, 24);
    p.setPen(QColor(0x3A, 0x3F, 0x44));
    p.drawRect(0, 0, 110, 25);
    return image;
}

// A 25 x 12 mini-player button: a dark key with a pale glyph filled by `drawGlyph`.
template <typename Glyph>
QImage miniButton(Glyph drawGlyph) {
    QImage image = blank(25, 12);
    QPainter p(&image);
    drawKey(p, QRectF(0.5, 0.5, 24, 11), 3, QColor(0x4A, 0x50, 0x54), QColor(0x22, 0x25, 0x28));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC8, 0xD4, 0xB8));
    drawGlyph(p);
    return image;
}

// A mini-player button whose glyph is a few filled triangles and bars.
QImage miniGlyphButton(std::initializer_list<QPolygonF> triangles, std::initializer_list<QRectF> bars) {
    return miniButton([&](QPainter& p) {
        for (const QPolygonF& triangle : triangles)
            p.drawPolygon(triangle);
        for (const QRectF& bar : bars)
            p.drawRect(bar);
    });
}

QImage miniPrevious() {
    return miniGlyphButton({QPolygonF({{13, 3}, {13, 9}, {8.5, 6}}), QPolygonF({{18, 3}, {18, 9}, {13.5, 6}})},
                           {QRectF(7, 3, 1.5, 6)});
}

QImage miniNext() {
    return miniGlyphButton({QPolygonF({{7, 3}, {7, 9}, {11.5, 6}}), QPolygonF({{12, 3}, {12, 9}, {16.5, 6}})},
                           {QRectF(16.5, 3, 1.5, 6)});
}

QImage miniPlay() { return miniGlyphButton({QPolygonF({{10, 2.5}, {10, 9.5}, {16, 6}})}, {}); }

QImage miniPause() { return miniGlyphButton({}, {QRectF(9.5, 3, 2, 6), QRectF(13.5, 3, 2, 6)}); }

// The wheel area: an arrow up over an arrow down, the two ways a wheel turn changes the volume.
QImage miniWheel() {
    return miniGlyphButton({QPolygonF({{12.5, 1.5}, {9.5, 5}, {15.5, 5}}), QPolygonF({{12.5, 10.5}, {9.5, 7}, {15.5, 7}})},
                           {});
}

// A 33 x 33 highlight laid over a mini-player button, stretched to its size: a translucent wash
// of `colour` with a brighter rim.
QImage miniHighlight(QColor colour) {
    QImage image = blank(33, 33);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QColor rim = colour;
    rim.setAlpha(150);
    colour.setAlpha(70);
    p.setPen(QPen(rim, 2));
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(1, 1, 31, 31), 8, 8);
    return image;
}

// The program's icon, drawn on a 64-unit grid at `size` pixels.
QImage icon(int size = 64) {
    QImage image = blank(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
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

// The list's "gloss" look for its header and scroll bars: 24-bit pictures without transparency,
// several frames side by side.

// A glass bar of `frames` frames of `size`: a light upper half over a darker lower half, a light
// top edge and a dark rim; each frame's `lift` makes it lighter (normal, pressed, hot, spare).
QImage glassFrames(QSize size, std::initializer_list<int> lifts, Qt::Orientation split) {
    QImage image(size.width() * int(lifts.size()), size.height(), QImage::Format_RGB32);
    QPainter p(&image);
    int left = 0;
    for (int lift : lifts) {
        const QRect frame(left, 0, size.width(), size.height());
        const QColor light(0x8E + lift, 0x92 + lift, 0x96 + lift), dark(0x5A + lift, 0x5E + lift, 0x62 + lift);
        QRect first = frame, second = frame;
        if (split == Qt::Horizontal) {
            first.setHeight(frame.height() / 2);
            second.setTop(first.bottom() + 1);
        } else {
            first.setWidth(frame.width() / 2);
            second.setLeft(first.right() + 1);
        }
        p.fillRect(first, light);
        p.fillRect(second, dark);
        p.setPen(QColor(0x2A, 0x2C, 0x2E));
        p.drawRect(frame.adjusted(0, 0, -1, -1));
        p.setPen(light.lighter(125));
        p.drawLine(frame.left() + 1, frame.top() + 1, frame.right() - 1, frame.top() + 1);
        left += size.width();
    }
    return image;
}

// A scroll button of two 18 x 18 frames (normal, pressed) with an arrow pointing `towards`.
QImage glossButton(Qt::ArrowType towards) {
    QImage image(36, 18, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int frame = 0; frame < 2; ++frame) {
        const QRectF face(frame * 18, 0, 18, 18);
        p.fillRect(face, frame == 0 ? QColor(0x4A, 0x4E, 0x52) : QColor(0x6A, 0x6E, 0x72));
        p.setPen(QColor(0x9A, 0x9E, 0xA2));
        p.drawRect(face.adjusted(0.5, 0.5, -0.5, -0.5));
        const QPointF c = face.center();
        QPolygonF arrow;
        switch (towards) {
        case Qt::UpArrow: arrow << c + QPointF(-4, 2) << c + QPointF(4, 2) << c + QPointF(0, -3); break;
        case Qt::DownArrow: arrow << c + QPointF(-4, -2) << c + QPointF(4, -2) << c + QPointF(0, 3); break;
        case Qt::LeftArrow: arrow << c + QPointF(2, -4) << c + QPointF(2, 4) << c + QPointF(-3, 0); break;
        default: arrow << c + QPointF(-2, -4) << c + QPointF(-2, 4) << c + QPointF(3, 0); break;
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xE0, 0xE0, 0xE0));
        p.drawPolygon(arrow);
    }
    return image;
}

// The name-entry panel's buttons, 20 x 20: a green tick to apply, a red cross to drop.
QImage nameButton(bool apply) {
    QImage image = blank(20, 20);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x3A, 0x3D, 0x40));
    p.setPen(QColor(0x8E, 0x92, 0x96));
    p.drawRoundedRect(QRectF(0.5, 0.5, 19, 19), 3, 3);
    p.setPen(QPen(apply ? QColor(0x73, 0xB8, 0x00) : QColor(0xD0, 0x40, 0x30), 2.5, Qt::SolidLine, Qt::RoundCap));
    if (apply) {
        p.drawLine(QPointF(5, 10.5), QPointF(8.5, 14));
        p.drawLine(QPointF(8.5, 14), QPointF(15, 6));
    } else {
        p.drawLine(QPointF(6, 6), QPointF(14, 14));
        p.drawLine(QPointF(14, 6), QPointF(6, 14));
    }
    return image;
}

QImage slate(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0x2F, 0x4F, 0x4F).darker(160));
    return image;
}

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
        {"tool_newlist.png", newPlaylistButton()},
        {"tool_open.png", openFilesButton()},
        {"tool_spare.png", spareButton()},
        {"tool_folder.png", folderButton()},
        {"tool_remote.png", remoteButton()},
        {"zarno.png", icon()},
        {"row_ordinary.png", ordinaryRow()},
        {"row_current.png", currentRow()},
        {"album_art_placeholder.png", albumArtPlaceholder()},
        {"gradient0.png", gradient(0)},
        {"gradient1.png", gradient(1)},
        {"gradient2.png", gradient(2)},
        {"gradient3.png", gradient(3)},
        {"gradient4.png", gradient(4)},
        {"gradient5.png", gradient(5)},
        {"level_strokes.png", levelStrokes()},
        {"eq_strip.png", equalizerStrip()},
        {"eq_knob.png", equalizerKnob()},
        {"eq_on.png", equalizerSwitch(true)},
        {"eq_off.png", equalizerSwitch(false)},
        {"eq_reset.png", equalizerReset()},
        {"gloss_header.png", glassFrames({40, 16}, {0, 16, 32, 0}, Qt::Horizontal)},
        {"gloss_up.png", glossButton(Qt::UpArrow)},
        {"gloss_down.png", glossButton(Qt::DownArrow)},
        {"gloss_left.png", glossButton(Qt::LeftArrow)},
        {"gloss_right.png", glossButton(Qt::RightArrow)},
        {"gloss_vthumb.png", glassFrames({16, 40}, {0, 24}, Qt::Vertical)},
        {"gloss_hthumb.png", glassFrames({40, 16}, {0, 24}, Qt::Horizontal)},
        {"gloss_vtrack.png", slate(15, 16)},
        {"gloss_htrack.png", slate(16, 15)},
        {"gloss_corner.png", slate(16, 16)},
        {"name_ok.png", nameButton(true)},
        {"name_cancel.png", nameButton(false)},
        {"mini_lcd.png", miniLcd()},
        {"mini_previous.png", miniPrevious()},
        {"mini_pause.png", miniPause()},
        {"mini_play.png", miniPlay()},
        {"mini_next.png", miniNext()},
        {"mini_wheel.png", miniWheel()},
        {"mini_hover.png", miniHighlight(QColor(0xF0, 0xF4, 0xE8))},
        {"mini_pressed.png", miniHighlight(QColor(0x7C, 0xB3, 0x42))},
    };
    for (const auto& [name, image] : pictures)
        if (!image.save(out.filePath(QLatin1String(name))))
            return 1;
    // The icon at the desktop's standard sizes, for the installed copy's icon theme folders.
    if (!out.mkpath(QStringLiteral("icons")))
        return 1;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        if (!icon(size).save(out.filePath(QStringLiteral("icons/zarno-%1.png").arg(size))))
            return 1;
    return WriteDefaultSkin(out.filePath(QStringLiteral("default.skin"))) ? 0 : 1;
}
