#include "GlossHeader.h"

#include "ProgramArt.h"


#include <QMouseEvent>
#include <QPainter>

namespace {
// Text sits this far from an item's edges; an item narrower than its text and this much more
// cuts the text with an ellipsis.
constexpr int TextMargin = 4, ElideSlack = 14;
}  // namespace

GlossHeader::GlossHeader(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), picture_(ReadProgramArt(QStringLiteral(":/art/gloss_header.png"))) {
    setMouseTracking(true);
}

void GlossHeader::Skin(QColor normal, QColor hot, QColor pressed) {
    normalText_ = normal;
    hotText_ = hot;
    pressedText_ = pressed;
    skinned_ = true;
    viewport()->update();
}

void GlossHeader::Unskin() {
    skinned_ = false;
    viewport()->update();
}

// Left and right borders stretched down between the top and bottom rows; the top rows keep their
// left 3 columns and stretch the rest across; the bottom rows stretch across the whole width; the
// centre fills what is left.
void GlossHeader::DrawNineSlice(QPainter& painter, const QImage& picture, int frame, const QRect& target) {
    const int x0 = frame * FrameWidth, w = target.width(), h = target.height(), b = Border;
    const int middleHeight = FrameHeight - 2 * b;
    if (w < 2 * b || h < 2 * b) {  // too small for borders: the whole frame squeezed
        painter.drawImage(target, picture, QRect(x0, 0, FrameWidth, FrameHeight));
        return;
    }
    const QPoint at = target.topLeft();
    const auto draw = [&](QRect to, QRect from) { painter.drawImage(to.translated(at), picture, from); };
    draw({0, 0, b, b}, {x0, 0, b, b});
    draw({b, 0, w - b, b}, {x0 + b, 0, FrameWidth - b, b});
    draw({0, b, b, h - 2 * b}, {x0, b, b, middleHeight});
    draw({w - b, b, b, h - 2 * b}, {x0 + FrameWidth - b, b, b, middleHeight});
    draw({b, b, w - 2 * b, h - 2 * b}, {x0 + b, b, FrameWidth - 2 * b, middleHeight});
    draw({0, h - b, w, b}, {x0, FrameHeight - b, FrameWidth, b});
}

QString GlossHeader::ShownText(const QFontMetrics& metrics, const QString& text, int itemWidth) {
    if (itemWidth >= metrics.horizontalAdvance(text) + ElideSlack)
        return text;
    return metrics.elidedText(text, Qt::ElideRight, std::max(itemWidth - 3 * TextMargin, 0));
}

void GlossHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (!skinned_) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    const State state = logicalIndex == stateItem_ ? state_ : Normal;
    DrawNineSlice(*painter, picture_, state, rect);
    drawText(*painter, rect, logicalIndex, state);
}

void GlossHeader::drawText(QPainter& painter, const QRect& rect, int logicalIndex, State state) const {
    const QString text = model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString() : QString();
    const auto alignment = Qt::Alignment(
        model() ? model()->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole).toInt() : 0);
    const QFontMetrics metrics(font());
    const QString shown = ShownText(metrics, text, rect.width());
    QRect area = rect.adjusted(TextMargin, 0, -TextMargin, 0);
    if (shown != text)
        area.setRight(area.right() - TextMargin);
    painter.setPen(state == Pressed ? pressedText_ : state == Hot ? hotText_ : normalText_);
    painter.setFont(font());
    const Qt::Alignment horizontal = alignment & (Qt::AlignRight | Qt::AlignHCenter);
    painter.drawText(area, int(horizontal ? horizontal : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

// The room right of the last item looks like an item in its normal frame.
void GlossHeader::paintEvent(QPaintEvent* event) {
    QHeaderView::paintEvent(event);
    if (!skinned_)
        return;
    const int end = length() - offset();
    if (end >= viewport()->width())
        return;
    QPainter painter(viewport());
    DrawNineSlice(painter, picture_, Normal, QRect(end, 0, viewport()->width() - end, viewport()->height()));
}

void GlossHeader::mouseMoveEvent(QMouseEvent* event) {
    QHeaderView::mouseMoveEvent(event);
    if (!(event->buttons() & Qt::LeftButton))
        setState(Hot, logicalIndexAt(event->position().toPoint()));
}

void GlossHeader::mousePressEvent(QMouseEvent* event) {
    QHeaderView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        setState(Pressed, logicalIndexAt(event->position().toPoint()));
}

void GlossHeader::mouseReleaseEvent(QMouseEvent* event) {
    QHeaderView::mouseReleaseEvent(event);
    setState(Normal, -1);
}

void GlossHeader::leaveEvent(QEvent* event) {
    QHeaderView::leaveEvent(event);
    setState(Normal, -1);
}

void GlossHeader::setState(State state, int item) {
    if (state == state_ && item == stateItem_)
        return;
    state_ = state;
    stateItem_ = item;
    viewport()->update();
}
