/*
 * Paints a tab strip piece by piece on the given QPainter, while the MemoryDC holds the current
 * font and the device used for measuring. DrawItem chooses background, tab or button by item type,
 * CalculateTabWidth sizes a tab from its caption, and DrawShortcut centres a number in a
 * rectangle. Only the label colour is kept between calls; selection, hover and enabled state are
 * read from the TabItem each time.
 */
#include "DefaultPainter.h"

#include "MemoryDC.h"
#include "SymbolGlyphs.h"
#include "TabItem.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

namespace {
const QColor BackgroundTop(65, 65, 65);
const QColor BackgroundBottom(69, 69, 69);
const QColor SelectedTop(224, 224, 224);
const QColor Edge(64, 64, 64);
const QColor ButtonFill(88, 88, 88);
const QColor ButtonFrame(192, 0, 0);
const QColor LightText(192, 192, 192);
const QString CaptionFace = QStringLiteral("Arial");
const QString SymbolFace = QStringLiteral("Marlett");
constexpr int MeasureFontSize = 8;
constexpr int CaptionFontSize = 7;
constexpr int CloseGlyphSize = 11;
constexpr int ScrollGlyphSize = 15;
constexpr int CaptionPadding = 12;
constexpr int FirstTabPadding = 6;

QFont Face(const QString& family, int points, bool bold) {
    QFont font(family, points);
    font.setBold(bold);
    return font;
}

// Right and Bottom are exclusive: Left 10 and Right 50 give a width of 40.
QRect ToQRect(const TabRect& r) {
    return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

// One colour per row, from `top` on the first row to `bottom` on the last.
void VerticalGradient(QPainter& painter, const TabRect& r, const QColor& top, const QColor& bottom) {
    const int rows = r.Bottom - r.Top;
    for (int i = 0; i < rows; ++i) {
        // A single row would divide by zero, so it takes the top colour. With five rows from 224
        // to 64, the middle row has t = 0.5 and gets 144.
        const double t = rows > 1 ? double(i) / (rows - 1) : 0.0;
        const QColor colour(qRound(top.red() + (bottom.red() - top.red()) * t),
                            qRound(top.green() + (bottom.green() - top.green()) * t),
                            qRound(top.blue() + (bottom.blue() - top.blue()) * t));
        painter.fillRect(r.Left, r.Top + i, r.Right - r.Left, 1, colour);
    }
}

// Draws straight or 45-degree segments through `points`, leaving out the final point as a
// pen moved from point to point does.
void PolyLine(QPainter& painter, const QColor& colour, std::initializer_list<QPoint> points) {
    painter.setPen(QPen(colour, 1));
    const QPoint* from = points.begin();
    for (const QPoint* to = from + 1; to != points.end(); from = to++) {
        const QPoint step((to->x() > from->x()) - (to->x() < from->x()), (to->y() > from->y()) - (to->y() < from->y()));
        // The walk ends only on hitting the target exactly, so a segment must be horizontal,
        // vertical or exactly diagonal; from (0,0) to (3,1) it would never stop.
        for (QPoint p = *from; p != *to; p += step)
            painter.drawPoint(p);
    }
}

QColor SystemColour(QPalette::ColorGroup group, QPalette::ColorRole role) {
    return QGuiApplication::palette().color(group, role);
}
}  // namespace

DefaultPainter::DefaultPainter(const QColor& labelColor) : labelColor_(labelColor) {}

int DefaultPainter::CalculateTabWidth(TabItem* item, MemoryDC& surface) {
    if (item->Caption().isEmpty())
        return 0;
    // A selected caption is measured in bold, so a tab's width can change with its selection.
    surface.SetFont(Face(CaptionFace, MeasureFontSize, item->Selected()));
    const QFontMetrics metrics(surface.Font(), surface.hDC());
    return metrics.horizontalAdvance(item->Caption()) + CaptionPadding + (item->IsFirst() ? FirstTabPadding : 0);
}

void DefaultPainter::DrawItem(MemoryDC& surface, QPainter& painter, TabRect& Bounds, TabItem* item, int itemType) {
    if (itemType == Background)
        VerticalGradient(painter, Bounds, BackgroundTop, BackgroundBottom);
    else if (itemType == Tab)
        DrawTab(surface, painter, Bounds, *item);
    else
        DrawButton(surface, painter, Bounds, *item, itemType);
}

void DefaultPainter::DrawTab(MemoryDC& surface, QPainter& painter, TabRect& bounds, const TabItem& tab) {
    // The rectangle belongs to the caller, so this shift outlives the call, and drawing again with
    // the same one would shift it further.
    if (tab.IsFirst())
        bounds.Left += 4;
    const int L = bounds.Left, B = bounds.Bottom, T1 = bounds.Top + 1, R1 = bounds.Right - 3;
    const bool selected = tab.Selected();
    if (selected) {
        VerticalGradient(painter, {L, T1, R1, B}, SelectedTop, Edge);
        painter.setPen(Edge);
        painter.drawPoint(L, T1);
    } else {
        painter.fillRect(ToQRect({L, T1, R1, B}), labelColor_);
    }
    // Left and top take the edge colour on a selected tab, while the right side is black on both
    // kinds. The second call starts at the point this one leaves out, so the outline has no gap.
    PolyLine(painter, selected ? Edge : Qt::black, {{L, B}, {L, T1 + 2}, {L + 2, T1}, {R1 - 2, T1}});
    PolyLine(painter, Qt::black, {{R1 - 2, T1}, {R1, T1 + 2}, {R1, B - 1}});
    if (!selected)
        PolyLine(painter, Edge, {{L, B - 1}, {R1 + 2, B - 1}});
    if (tab.Caption().isEmpty())
        return;
    surface.SetFont(Face(CaptionFace, CaptionFontSize, selected));
    painter.setFont(surface.Font());
    painter.setPen(selected ? QColor(Qt::black) : LightText);
    painter.drawText(ToQRect({L + 6, T1, R1, B}).translated(-1, -1), Qt::AlignCenter | Qt::TextSingleLine,
                     tab.Caption());
}

void DefaultPainter::DrawButton(MemoryDC& surface, QPainter& painter, const TabRect& bounds, const TabItem& button,
                                int itemType) {
    surface.SetFont(Face(SymbolFace, itemType == CloseButton ? CloseGlyphSize : ScrollGlyphSize, false));
    QColor text = SystemColour(QPalette::Disabled, QPalette::WindowText);
    if (button.Enabled()) {
        const bool pushed = button.Selected();
        if (pushed)
            text = SystemColour(QPalette::Active, button.Hovered() ? QPalette::Light : QPalette::ButtonText);
        else
            text = LightText;
        // A pushed close button loses its frame when the pointer leaves it; other pushed buttons
        // keep theirs.
        const bool framed = pushed ? (itemType != CloseButton || button.Hovered()) : button.Hovered();
        if (framed) {
            painter.fillRect(ToQRect(bounds), ButtonFill);
            painter.setPen(QPen(ButtonFrame, 1));
            painter.setBrush(Qt::NoBrush);
            // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's
            // size, so it is reduced to stay on the fill.
            painter.drawRect(ToQRect(bounds).adjusted(0, 0, -1, -1));
        }
    }
    // Converts points to pixels at the device's resolution: 11 points at 96 dpi is 14.67, rounded
    // to 15.
    const int pixelHeight = qRound(surface.fontSize() * surface.hDC()->logicalDpiY() / 72.0);
    SymbolGlyphs::Draw(painter, button.Caption(), ToQRect(bounds).translated(1, 0), pixelHeight, text);
}

void DefaultPainter::DrawShortcut(MemoryDC& surface, QPainter& painter, TabRect& Bounds, TabItem*, int visibleIndex) {
    surface.SetFont(Face(CaptionFace, MeasureFontSize, false));
    // Without the save and restore, later text on this painter would also get an opaque
    // background.
    painter.save();
    painter.setFont(surface.Font());
    painter.setPen(SystemColour(QPalette::Active, QPalette::HighlightedText));
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(SystemColour(QPalette::Active, QPalette::Highlight));
    painter.drawText(ToQRect(Bounds), Qt::AlignCenter | Qt::TextSingleLine, QString::number(visibleIndex));
    painter.restore();
}
