/*
 * Paints a scroll bar from pictures while QScrollBar keeps the input and the geometry. Actions
 * reported by the slider base pass through takeAction into action_, and paintEvent reads action_
 * to choose the pressed frame of a button or the thumb. Releasing the mouse sets it back to Other.
 * With the skin off the platform's painting runs, but action_ is still kept up to date.
 */
#include "GlossScrollBar.h"

#include "ProgramArt.h"


#include <QPainter>
#include <QStyleOptionSlider>

GlossScrollBar::GlossScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {
    const bool vertical = orientation == Qt::Vertical;
    track_ = ReadProgramArt(vertical ? QStringLiteral(":/art/gloss_vtrack.png") : QStringLiteral(":/art/gloss_htrack.png"));
    back_ = ReadProgramArt(vertical ? QStringLiteral(":/art/gloss_up.png") : QStringLiteral(":/art/gloss_left.png"));
    forward_ = ReadProgramArt(vertical ? QStringLiteral(":/art/gloss_down.png") : QStringLiteral(":/art/gloss_right.png"));
    thumb_ = ReadProgramArt(vertical ? QStringLiteral(":/art/gloss_vthumb.png") : QStringLiteral(":/art/gloss_hthumb.png"));
    connect(this, &QAbstractSlider::actionTriggered, this, &GlossScrollBar::takeAction);
}

void GlossScrollBar::SetSkinned(bool on) {
    skinned_ = on;
    update();
}

// Page steps and jumps to either end fall to Other, so a click on the track shows no part pressed.
// SliderMove arrives for a drag and for the wheel, and isSliderDown tells them apart.
void GlossScrollBar::takeAction(int action) {
    switch (action) {
    case SliderSingleStepSub: action_ = LineBack; break;
    case SliderSingleStepAdd: action_ = LineForward; break;
    case SliderMove: action_ = isSliderDown() ? ThumbDrag : Other; break;  // the wheel moves it too
    default: action_ = Other; break;
    }
    update();
}

// The end of a scroll: every part shows its normal frame again.
void GlossScrollBar::mouseReleaseEvent(QMouseEvent* event) {
    // The base handler goes first, since ending a drag can trigger one more action; Other set
    // afterwards has the last word.
    QScrollBar::mouseReleaseEvent(event);
    action_ = Other;
    update();
}

// Asks the style with the bar's current range and position, so the pictures follow the platform's
// own layout of the parts.
QRect GlossScrollBar::part(int subControl) const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SubControl(subControl), this);
}

void GlossScrollBar::DrawThumb(QPainter& painter, const QImage& picture, int frame, const QRect& target,
                               Qt::Orientation orientation) {
    const bool vertical = orientation == Qt::Vertical;
    const int frames = 2;
    // The two frames lie side by side: in a picture 30 wide, frame 1 starts at x = 15.
    const QRect source(frame * picture.width() / frames, 0, picture.width() / frames, picture.height());
    // The part of `whole` from `from` to `from + size` along the bar.
    const auto stretch = [vertical](const QRect& whole, int from, int size) {
        return vertical ? QRect(whole.left(), whole.top() + from, whole.width(), size)
                        : QRect(whole.left() + from, whole.top(), size, whole.height());
    };
    const int frameLength = vertical ? source.height() : source.width();
    const int targetLength = vertical ? target.height() : target.width();
    if (targetLength <= frameLength) {
        painter.drawImage(target, picture, source);
        return;
    }
    // With a frame 20 long and a target of 50, each end takes 4 pixels and the middle 12 of the
    // frame stretch over 42.
    const int end = ThumbEnd;
    painter.drawImage(stretch(target, 0, end), picture, stretch(source, 0, end));
    painter.drawImage(stretch(target, end, targetLength - 2 * end), picture,
                      stretch(source, end, frameLength - 2 * end));
    painter.drawImage(stretch(target, targetLength - end, end), picture, stretch(source, frameLength - end, end));
}

void GlossScrollBar::paintEvent(QPaintEvent* event) {
    if (!skinned_) {
        QScrollBar::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.drawImage(rect(), track_);
    const auto button = [&](const QImage& picture, bool pressed, const QRect& where) {
        // A button picture holds two square frames, normal then pressed; at a height of 16 the
        // pressed one starts at x = 16.
        const int size = picture.height();
        painter.drawImage(where, picture, QRect(pressed ? size : 0, 0, size, size));
    };
    button(back_, action_ == LineBack, part(QStyle::SC_ScrollBarSubLine));
    button(forward_, action_ == LineForward, part(QStyle::SC_ScrollBarAddLine));
    QRect thumb = part(QStyle::SC_ScrollBarSlider);
    if (thumb.isEmpty())
        return;
    // One pixel wider than the bar, across it.
    thumb = orientation() == Qt::Vertical ? thumb.adjusted(0, 0, 1, 0) : thumb.adjusted(0, 0, 0, 1);
    DrawThumb(painter, thumb_, action_ == ThumbDrag ? 1 : 0, thumb, orientation());
}
