/*
 * Animates a rectangle from start to end and moves a hollow frame window along with it. Fly hands
 * the window over to itself: the animation is its child, and landing closes it, which deletes
 * both.
 */
#include "WindowOutlineFlight.h"

#include <QPainter>
#include <QRegion>
#include <QVariantAnimation>
#include <QWidget>

namespace WindowOutlineFlight {

namespace {

constexpr int Thickness = 2;

class Outline : public QWidget {
public:
    Outline()
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                               Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_DeleteOnClose);
    }

    void Place(const QRect& where) {
        // A rectangle of no size (the tray's corner when there is no tray) still shows a dot.
        const QRect frame = where.normalized().adjusted(0, 0, Thickness, Thickness);
        // A 100x50 rectangle gives a 102x52 frame, an empty one 2x2.
        setGeometry(frame);
        const QRect inner = rect().adjusted(Thickness, Thickness, -Thickness, -Thickness);
        // The 102x52 frame gets a 98x48 hole; at 2x2 the inner rectangle is invalid and the whole
        // square stays visible.
        setMask(inner.isValid() ? QRegion(rect()) - QRegion(inner) : QRegion(rect()));
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), palette().color(QPalette::Highlight)); }
};

}  // namespace

void Fly(const QRect& from, const QRect& to, int durationMs) {
    auto* outline = new Outline;
    auto* flight = new QVariantAnimation(outline);
    flight->setStartValue(from);
    flight->setEndValue(to);
    flight->setDuration(durationMs);
    QObject::connect(flight, &QVariantAnimation::valueChanged, outline,
                     [outline](const QVariant& value) { outline->Place(value.toRect()); });
    QObject::connect(flight, &QVariantAnimation::finished, outline, &QWidget::close);
    // Placed before it is shown, so that it does not first appear at a default position.
    outline->Place(from);
    outline->show();
    flight->start();
}

}  // namespace WindowOutlineFlight
