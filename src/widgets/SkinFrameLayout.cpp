/*
 * Computes where the pieces go from their sizes and the window's size, keeping no state between
 * calls. PaintSpans and OutlineSpans both take the columns from addColumns and add the caption and
 * bottom strips through addStrip. Outline turns the second list into a region, one placed call per
 * span, and the other functions work out margins, boxes and zones directly. Span ends are
 * exclusive while QRect's corners are inclusive, hence the repeated minus one.
 */
#include "SkinFrameLayout.h"

using SkinFile::Piece;

namespace SkinFrameLayout {

namespace {

int w(const Pieces& p, Piece piece) { return p[piece].width(); }
int h(const Pieces& p, Piece piece) { return p[piece].height(); }

// The two columns, the same for painting and outline.
void addColumns(std::vector<Span>& spans, const Pieces& p, QSize window) {
    using namespace SkinFile;
    const int H = window.height();
    const int right = window.width() - w(p, RightBorder);
    spans.push_back({TopLeft, {0, 0}});
    // The border fills the gap between its corners: in a window 300 high with a bottom corner of
    // 20, the end is 280 and the last row covered is 279.
    spans.push_back({LeftBorder, {0, h(p, TopLeft)}, Span::Down, H - h(p, BottomLeft)});
    spans.push_back({BottomLeft, {0, H - h(p, BottomLeft)}});
    spans.push_back({TopRight, {right, 0}});
    spans.push_back({RightBorder, {right, h(p, TopRight)}, Span::Down, H - h(p, BottomRight)});
    spans.push_back({BottomRight, {right, H - h(p, BottomRight)}});
}

// A strip of a left end, a repeated middle and a right end.
void addStrip(std::vector<Span>& spans, const std::array<int, 3>& piecesLMR, const Pieces& p, QPoint leftAt,
              int middleEnd, int rightX) {
    spans.push_back({piecesLMR[0], leftAt});
    spans.push_back({piecesLMR[1], {leftAt.x() + p[piecesLMR[0]].width(), leftAt.y()}, Span::Across, middleEnd});
    spans.push_back({piecesLMR[2], {rightX, leftAt.y()}});
}

QRegion placed(const QRegion& outline, const QRect& piece, const Span& span) {
    QRegion result;
    // An empty piece can give a step of zero, with which the loop below would never reach its end.
    if (piece.isEmpty())
        return result;
    const QPoint step = span.repeat == Span::Across ? QPoint(piece.width(), 0) : QPoint(0, piece.height());
    QPoint at = span.at;
    // From x 10, a piece 8 wide with end 30 is copied at 10, 18 and 26, the last cut to columns 26
    // to 29. The first pass runs even with the start at or past the end; the cut then leaves an
    // empty rectangle, which adds nothing.
    do {
        QRect copy(at, piece.size());
        if (span.repeat == Span::Across)
            copy.setRight(std::min(copy.right(), span.end - 1));
        else if (span.repeat == Span::Down)
            copy.setBottom(std::min(copy.bottom(), span.end - 1));
        result += outline.translated(at) & copy;
        at += step;
    } while (span.repeat != Span::Once && (span.repeat == Span::Across ? at.x() : at.y()) < span.end);
    return result;
}

}  // namespace

std::vector<Span> PaintSpans(const Pieces& p, QSize window) {
    using namespace SkinFile;
    const int W = window.width();
    std::vector<Span> spans;
    addColumns(spans, p, window);
    const int captionRight = W - w(p, TopRight) - w(p, CaptionRight);
    addStrip(spans, {CaptionLeft, CaptionMiddle, CaptionRight}, p, {w(p, TopLeft), 0}, captionRight, captionRight);
    const int stripWidth = W - w(p, TopLeft) - w(p, TopRight);
    const int bottomLeft = w(p, BottomLeft);
    // In a window 400 wide with corners of 10 and a right end of 30, the strip is 380 wide and its
    // right end starts at 10 + 380 - 30 = 360.
    const int bottomRight = bottomLeft + stripWidth - w(p, BottomRightEnd);
    addStrip(spans, {BottomLeftEnd, BottomMiddle, BottomRightEnd}, p, {bottomLeft, window.height() - h(p, BottomMiddle)},
             bottomRight, bottomRight);
    return spans;
}

std::vector<Span> OutlineSpans(const Pieces& p, QSize window) {
    using namespace SkinFile;
    const int W = window.width();
    std::vector<Span> spans;
    addColumns(spans, p, window);
    addStrip(spans, {CaptionLeft, CaptionMiddle, CaptionRight}, p, {w(p, TopLeft), 0},
             W - w(p, TopRight) - w(p, CaptionRight), W - w(p, BottomRight) - w(p, CaptionRight));
    addStrip(spans, {BottomLeftEnd, BottomMiddle, BottomRightEnd}, p, {w(p, TopLeft), window.height() - h(p, BottomMiddle)},
             W - w(p, TopRight) - w(p, BottomRightEnd), W - w(p, BottomRight) - w(p, BottomRightEnd));
    return spans;
}

QRegion Outline(const Pieces& p, const std::array<QRegion, SkinFile::PieceCount>& outlines, QSize window) {
    using namespace SkinFile;
    QRegion region(QRect(QPoint(w(p, TopLeft), h(p, CaptionLeft)),
                         QPoint(window.width() - w(p, TopRight), window.height() - h(p, BottomLeftEnd)) - QPoint(1, 1)));
    for (const Span& span : OutlineSpans(p, window))
        region += placed(outlines[span.piece], p[span.piece], span);
    return region;
}

QMargins ClientMargins(const Pieces& p, int menuBarHeight) {
    using namespace SkinFile;
    return {w(p, LeftBorder), h(p, CaptionMiddle) + menuBarHeight, w(p, RightBorder), h(p, BottomMiddle)};
}

QRect CaptionTextBox(const SkinFile::Record& r, int windowWidth) {
    return QRect(QPoint(r.textLeft, r.textTop), QPoint(windowWidth - r.textRight, r.textTop + r.textHeight) - QPoint(1, 1));
}

QRect IconBox(const SkinFile::Record& r) { return r.icon; }

// The record's right value runs from the window's right edge to the button's left edge: 25 in a
// window 400 wide gives x 375.
QRect ButtonBox(const SkinFile::Record& r, SkinFile::Button button, int windowWidth) {
    const SkinFile::CaptionButton& b = r.buttons[button];
    return QRect(QPoint(windowWidth - b.right, b.top), b.states[SkinFile::Normal].size());
}

Zone ZoneAt(const Pieces& p, QSize window, QPoint point, bool resizable) {
    using namespace SkinFile;
    const int x = point.x(), y = point.y();
    const bool top = y < h(p, CaptionLeft);
    const bool bottom = y > window.height() - h(p, BottomLeftEnd);
    // The columns are tested before the bottom strip, so the lower corners size diagonally. For a
    // window that can't be resized the block is skipped, and the caption zone spans the full
    // width.
    if (resizable) {
        if (x < w(p, TopLeft))
            return top ? Zone::TopLeft : bottom ? Zone::BottomLeft : Zone::Left;
        if (x >= window.width() - w(p, TopRight))
            return top ? Zone::TopRight : bottom ? Zone::BottomRight : Zone::Right;
        if (bottom)
            return Zone::Bottom;
    }
    return y < h(p, CaptionMiddle) ? Zone::Caption : Zone::None;
}

}  // namespace SkinFrameLayout
