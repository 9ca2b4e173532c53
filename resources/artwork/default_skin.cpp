// The picture is 216 x 112: the frame of a small window fills x 6 to 209, its pieces cut along
// the caption's ends and the borders' ends; the caption buttons and the menu bar's pieces sit in
// the frame's free inner part. The record gives the pieces' rectangles in that picture and the
// window places the program draws them at. Pieces repeated across or down a window (the caption
// middle, the borders, the bottom middle, the menu bar middles) are drawn uniform that way.

#include "default_skin.h"

#include "SkinFile.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <array>

namespace {

using namespace SkinFile;

const QColor Key = QColor::fromRgb(KeyColour);
const QColor Outline(0x15, 0x17, 0x18);
const QColor Rim(0x5A, 0x61, 0x66);
const QColor Shade(0x1D, 0x20, 0x22);
const QColor Body(0x2A, 0x2E, 0x31);
const QColor CaptionTop(0x30, 0x34, 0x38);
const QColor Accent(0x7C, 0xB3, 0x42);

constexpr int FrameRight = 210;  // the picture column just right of the frame

// The menu bar's pieces come in sets of three (left end, middle, right end).
enum MenuSet { Bar, HotItem, PressedItem, MenuSetCount };

// Frame pieces in file order: corners, borders, the caption's ends and middle, the bottom's.
const std::array<QRect, PieceCount> FramePieces = {{
    {6, 0, 5, 31}, {6, 31, 5, 76}, {6, 107, 5, 5},
    {11, 0, 6, 31}, {17, 0, 91, 31}, {108, 0, 97, 31},
    {205, 0, 5, 31}, {205, 31, 5, 76}, {205, 107, 5, 5},
    {11, 107, 5, 5}, {16, 107, 184, 5}, {200, 107, 5, 5},
}};

// Where each button stands: its left edge leftwards from the window's right edge, its top.
const std::array<QPoint, ButtonCount> ButtonPlaces = {{{67, 9}, {45, 9}, {45, 9}, {24, 9}}};

QRect ButtonPiece(int button, int state) { return QRect(14 + state * 19, 33 + button * 17, 18, 16); }

// A menu set's left end, middle and right end, 19 high.
std::array<QRect, 3> MenuPieces(int set) {
    const int left = 100 + set * 30;
    return {QRect(left, 33, 3, 19), QRect(left + 3, 33, 20, 19), QRect(left + 23, 33, 3, 19)};
}

QRect MenuSpan(int set) {
    const std::array<QRect, 3> pieces = MenuPieces(set);
    return pieces[0].united(pieces[2]);
}

void DrawFrame(QPainter& p) {
    QLinearGradient caption(0, 0, 0, 31);
    caption.setColorAt(0, CaptionTop);
    caption.setColorAt(1, Shade);
    p.fillRect(QRect(6, 0, 204, 31), caption);
    p.fillRect(QRect(6, 31, 204, 81), Body);
    p.setPen(Rim);
    p.drawLine(7, 1, 208, 1);
    p.drawLine(7, 1, 7, 110);
    p.setPen(Shade);
    p.drawLine(208, 2, 208, 110);
    p.drawLine(8, 110, 208, 110);
    p.setPen(Accent.darker(160));
    p.drawLine(11, 29, 204, 29);
    p.setPen(Outline);
    p.drawRect(6, 0, 203, 111);   // the frame's outer edge
    p.drawRect(10, 30, 195, 77);  // its inner edge around the client area
}

// Rounds the top corners: the outermost pixels become the key colour, the outline follows the cut.
void CutCorners(QPainter& p) {
    const QPoint cut[] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}};
    const QPoint edge[] = {{1, 1}, {2, 1}, {1, 2}};
    for (const int mirror : {0, 1}) {
        const auto at = [mirror](QPoint offset) {
            return QRect(mirror ? FrameRight - 1 - offset.x() : 6 + offset.x(), offset.y(), 1, 1);
        };
        for (const QPoint offset : cut) p.fillRect(at(offset), Key);
        for (const QPoint offset : edge) p.fillRect(at(offset), Outline);
    }
}

// The dark well on the caption's right end the buttons stand in.
void DrawButtonWell(QPainter& p) {
    p.setPen(Outline);
    p.setBrush(Shade);
    p.drawRoundedRect(QRectF(140.5, 6.5, 63, 20), 4, 4);
    p.setPen(Rim.darker(150));
    p.drawLine(QPointF(143, 26.5), QPointF(201, 26.5));
}

void DrawGlyph(QPainter& p, int button) {
    switch (button) {
    case Minimize: p.drawLine(QPointF(5.5, 11.5), QPointF(12.5, 11.5)); break;
    case Maximize:
        p.drawRect(QRectF(5.5, 4.5, 7, 7));
        p.drawLine(QPointF(5.5, 5.5), QPointF(12.5, 5.5));
        break;
    case Restore:
        p.drawPolyline(QPolygonF({QPointF(7.5, 5.5), QPointF(7.5, 3.5), QPointF(13.5, 3.5), QPointF(13.5, 8.5),
                                  QPointF(11.5, 8.5)}));
        p.drawRect(QRectF(4.5, 6.5, 7, 6));
        break;
    default:
        p.drawLine(QPointF(5.5, 4.5), QPointF(12.5, 11.5));
        p.drawLine(QPointF(12.5, 4.5), QPointF(5.5, 11.5));
        break;
    }
}

// A button face: lighter while hot (the close button turns red), darker and its glyph one pixel
// lower right while pressed, dim while the window is inactive.
void DrawButton(QPainter& p, int button, int state) {
    const QRect piece = ButtonPiece(button, state);
    p.fillRect(piece, Shade);
    const bool close = button == Close;
    const QColor faces[ButtonStateCount][2] = {
        {QColor(0x4A, 0x4F, 0x54), CaptionTop},
        {close ? QColor(0xD0, 0x50, 0x40) : QColor(0x6E, 0x75, 0x7A),
         close ? QColor(0x98, 0x2C, 0x22) : QColor(0x48, 0x4E, 0x53)},
        {Shade, Body},
        {Body, Body},
    };
    const QColor glyphs[ButtonStateCount] = {QColor(0xD8, 0xDE, 0xD0), Qt::white, QColor(0xB8, 0xBE, 0xB0),
                                             QColor(0x6A, 0x6F, 0x74)};
    QLinearGradient face(0, piece.top(), 0, piece.bottom());
    face.setColorAt(0, faces[state][0]);
    face.setColorAt(1, faces[state][1]);
    p.setPen(Outline);
    p.setBrush(face);
    p.drawRoundedRect(QRectF(piece).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    p.save();
    p.translate(piece.topLeft() + (state == Pressed ? QPoint(1, 1) : QPoint()));
    p.setPen(QPen(glyphs[state], close ? 1.6 : 1.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    DrawGlyph(p, button);
    p.restore();
}

// The menu bar (light grey for black item texts), the hot item's dark highlight (white texts)
// and the pressed item's light one (brown texts), each on the bar's own background.
void DrawMenuSet(QPainter& p, int set) {
    const QRect span = MenuSpan(set);
    QLinearGradient bar(0, span.top(), 0, span.bottom());
    bar.setColorAt(0, QColor(0x98, 0x9C, 0xA0));
    bar.setColorAt(1, QColor(0x78, 0x7C, 0x80));
    p.fillRect(span, bar);
    p.setPen(QColor(0xB4, 0xB8, 0xBC));
    p.drawLine(span.left(), span.top(), span.right(), span.top());
    p.setPen(QColor(0x5A, 0x5E, 0x62));
    p.drawLine(span.left(), span.bottom(), span.right(), span.bottom());
    if (set == Bar) return;
    const QRectF highlight = QRectF(span).adjusted(0.5, 1.5, -0.5, -1.5);
    p.setPen(set == HotItem ? Outline : QColor(0x6A, 0x6F, 0x74));
    p.setBrush(set == HotItem ? CaptionTop : QColor(0xD8, 0xDE, 0xD0));
    p.drawRoundedRect(highlight, 2.5, 2.5);
    if (set == HotItem) {
        p.setPen(Accent);
        p.drawLine(QPointF(span.left() + 3, highlight.bottom() - 1), QPointF(span.right() - 2, highlight.bottom() - 1));
    }
}

QImage SkinPicture() {
    QImage picture(216, 112, QImage::Format_RGB32);
    picture.fill(Key);
    QPainter p(&picture);
    DrawFrame(p);
    CutCorners(p);
    p.setRenderHint(QPainter::Antialiasing);
    DrawButtonWell(p);
    for (int button = 0; button < ButtonCount; ++button)
        for (int state = 0; state < ButtonStateCount; ++state)
            DrawButton(p, button, state);
    for (int set = 0; set < MenuSetCount; ++set)
        DrawMenuSet(p, set);
    return picture;
}

// The record's colours: red in the lowest byte, then green, then blue.
quint32 Stored(int red, int green, int blue) { return quint32(red | green << 8 | blue << 16); }

void PutRect(QDataStream& out, const QRect& rect) {
    out << qint32(rect.x()) << qint32(rect.y()) << qint32(rect.width()) << qint32(rect.height());
}

void PutText(QDataStream& out, const QByteArray& text, int size, char padding) {
    out.writeRawData(text.leftJustified(size, padding, true).constData(), size);
}

// The caption's and the menu's font: 11 pixels high, normal weight, the Cyrillic character set.
void PutFont(QDataStream& out) {
    out << qint32(-11) << qint32(0) << qint32(0) << qint32(0) << qint32(400);
    out << quint8(0) << quint8(0) << quint8(0) << quint8(204) << quint8(0) << quint8(0) << quint8(0) << quint8(0);
    PutText(out, "MS Sans Serif", 32, '\0');
}

void PutFrameAndButtons(QDataStream& out) {
    for (int set = 0; set < 2; ++set)  // active, then inactive: one frame serves both
        for (const QRect& piece : FramePieces) PutRect(out, piece);
    for (int button = 0; button < ButtonCount; ++button) {
        for (int state = 0; state < ButtonStateCount; ++state) PutRect(out, ButtonPiece(button, state));
        out << qint32(ButtonPlaces[button].x()) << qint32(ButtonPlaces[button].y());
    }
}

void PutCaptionAndIcon(QDataStream& out) {
    out << qint32(39) << qint32(1) << qint32(104) << qint32(24);  // the caption text's box
    out << Stored(255, 255, 255) << Stored(192, 192, 192);
    PutFont(out);
    out << quint8(0) << qint32(AlignCentre) << quint16(0);
    out << qint32(13) << qint32(5) << qint32(16) << qint32(16) << quint8(1);  // the icon's place and size
}

void PutMenuAndWindow(QDataStream& out) {
    for (int set = 0; set < MenuSetCount; ++set)
        for (const QRect& piece : MenuPieces(set)) PutRect(out, piece);
    out << Stored(0, 0, 0) << Stored(255, 255, 255) << Stored(151, 75, 0) << Stored(136, 136, 136);
    PutFont(out);
    out << quint8(0) << quint32(1) << Stored(129, 129, 129) << quint16(0);  // the menu's background, no shadow
    out << qint32(77) << qint32(225);  // the smallest window
    PutRect(out, QRect(0, 0, 0, 0));   // no client picture
    out << qint32(NoColour) << Stored(255, 0, 255);
    PutText(out, "Zarno dark frame", 480, ' ');
}

// The property bag holding the one picture property "skinpicture": the BMP after the name, the
// picture class identifier and the picture stream's marker and byte count.
QByteArray PictureBag(const QImage& picture) {
    QByteArray bmp;
    QBuffer device(&bmp);
    device.open(QIODevice::WriteOnly);
    picture.save(&device, "BMP");
    QByteArray name;
    for (const char c : QByteArray("skinpicture") + '\0') name.append(c).append('\0');
    static const char classId[16] = {'\x04', '\x52', '\xE3', '\x0B', '\x91', '\x8F', '\xCE', '\x11',
                                     '\x9D', '\xE3', '\x00', '\xAA', '\x00', '\x4B', '\xB8', '\x51'};
    QByteArray rest;
    QDataStream out(&rest, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint32(name.size());
    out.writeRawData(name.constData(), int(name.size()));
    out.writeRawData(classId, sizeof classId);
    out.writeRawData("lt\0\0", 4);
    out << quint32(bmp.size());
    out.writeRawData(bmp.constData(), int(bmp.size()));
    out << quint32(0);
    QByteArray bag;
    QDataStream head(&bag, QIODevice::WriteOnly);
    head.setByteOrder(QDataStream::LittleEndian);
    head << quint32(1) << quint32(1) << quint32(rest.size());
    return bag + rest;
}

}  // namespace

bool WriteDefaultSkin(const QString& path) {
    QByteArray skin;
    QDataStream out(&skin, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData(Signature, sizeof Signature - 1);
    out << quint16(1) << quint32(0);
    PutFrameAndButtons(out);
    PutCaptionAndIcon(out);
    PutMenuAndWindow(out);
    skin += PictureBag(SkinPicture());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(skin) == skin.size();
}
