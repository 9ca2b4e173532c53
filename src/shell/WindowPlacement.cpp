#include "WindowPlacement.h"

#include "INI.h"
#include "SettingsConversion.h"
#include "Twips.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {
const QString Section = QStringLiteral("ColumnWidth");
// Stored numbers are cut to this many twips either way (over 130,000 pixels): beyond any screen,
// and far from overflowing the rectangle arithmetic.
constexpr long TwipsLimit = 2'000'000;
// Of a window placed partly off its screen, at least this much stays on it: the left part of
// the title bar, to take hold of.
constexpr int ReachableWidth = 120, ReachableHeight = 30;

long readNumber(const QString& file, const char* key, long fallback) {
    const QString text = INI::ReadSetting(file, Section, QLatin1String(key), QString::number(fallback));
    return std::clamp(SettingsConversion::WholeNumberOr(text, fallback), -TwipsLimit, TwipsLimit);
}

// The outer rectangle in pixels held to `area`: no larger than it, no smaller than `minimum`,
// and with its top left corner where the window can still be taken hold of.
QRect heldTo(const QRect& area, QRect outer, const QSize& minimum) {
    outer.setWidth(std::clamp(outer.width(), std::min(minimum.width(), area.width()), area.width()));
    outer.setHeight(std::clamp(outer.height(), std::min(minimum.height(), area.height()), area.height()));
    const int right = area.right() - ReachableWidth;
    const int left = std::clamp(outer.left(), std::min(area.left() - outer.width() + ReachableWidth, right), right);
    const int top = std::clamp(outer.top(), area.top(), std::max(area.top(), area.bottom() - ReachableHeight));
    outer.moveTo(left, top);
    return outer;
}

// Puts the normal rectangle back when the window first returns to the normal state, with the
// frame of a normal window; a shown window that was never normal was sized before it had one.
// The window manager reports the normal frame some time after the state change: the rectangle is
// applied at once with the frame known then, and once more when the frame changes, within a second.
class FirstNormalRectangle : public QObject {
public:
    FirstNormalRectangle(QWidget& window, const WindowPlacement& placement)
        : QObject(&window), window_(window), placement_(placement) {
        window.installEventFilter(this);
        settle_.setInterval(SettleTickMs);
        connect(&settle_, &QTimer::timeout, this, &FirstNormalRectangle::settleTick);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::WindowStateChange &&
            window_.windowState() == Qt::WindowNoState && window_.isVisible()) {
            window_.removeEventFilter(this);
            settle_.start();
        }
        return false;
    }

private:
    static constexpr int SettleTickMs = 20, SettleTicks = 50;

    QSize frame() const { return window_.frameGeometry().size() - window_.geometry().size(); }

    void settleTick() {
        const bool first = ticks_++ == 0;
        if (first || frame() != appliedFrame_) {
            appliedFrame_ = frame();
            placement_.ApplyRectangle(window_);
            if (!first) ticks_ = SettleTicks;  // the normal frame has come
        }
        if (ticks_ >= SettleTicks || window_.windowState() != Qt::WindowNoState) {
            settle_.stop();
            deleteLater();
        }
    }

    QWidget& window_;
    WindowPlacement placement_;
    QTimer settle_;
    int ticks_ = 0;
    QSize appliedFrame_;
};

Qt::WindowStates toQtState(int state) {
    switch (state) {
    case 1: return Qt::WindowMinimized;
    case 2: return Qt::WindowMaximized;
    default: return Qt::WindowNoState;
    }
}
}  // namespace

WindowPlacement WindowPlacement::Read(const QString& settingsFile) {
    WindowPlacement p;
    const QRect& d = p.outerTwips;
    p.outerTwips = QRect(readNumber(settingsFile, "5", d.left()), readNumber(settingsFile, "6", d.top()),
                         readNumber(settingsFile, "7", d.width()), readNumber(settingsFile, "8", d.height()));
    const long state = readNumber(settingsFile, "4", 0);
    p.state = (state >= 0 && state <= 2) ? static_cast<int>(state) : 0;
    return p;
}

WindowPlacement WindowPlacement::Of(const QWidget& window) {
    WindowPlacement p;
    const Qt::WindowStates s = window.windowState();
    p.state = (s & Qt::WindowMinimized) ? 1 : (s & (Qt::WindowMaximized | Qt::WindowFullScreen)) ? 2 : 0;
    const QRect outer = window.frameGeometry();
    p.outerTwips = QRect(PixelsToTwips(outer.x()), PixelsToTwips(outer.y()), PixelsToTwips(outer.width()),
                         PixelsToTwips(outer.height()));
    return p;
}

void WindowPlacement::Write(const QString& settingsFile) const {
    INI::WriteSetting(settingsFile, Section, QStringLiteral("4"), QString::number(state));
    if (state != 0)
        return;
    INI::WriteSetting(settingsFile, Section, QStringLiteral("5"), QString::number(outerTwips.left()));
    INI::WriteSetting(settingsFile, Section, QStringLiteral("6"), QString::number(outerTwips.top()));
    INI::WriteSetting(settingsFile, Section, QStringLiteral("7"), QString::number(outerTwips.width()));
    INI::WriteSetting(settingsFile, Section, QStringLiteral("8"), QString::number(outerTwips.height()));
}

void WindowPlacement::ApplyRectangle(QWidget& window) const {
    const QSize frame = window.frameGeometry().size() - window.geometry().size();
    const QRect stored(TwipsToPixels(outerTwips.left()), TwipsToPixels(outerTwips.top()),
                       TwipsToPixels(outerTwips.width()), TwipsToPixels(outerTwips.height()));
    const QScreen* screen = QGuiApplication::screenAt(stored.topLeft());
    if (!screen)
        screen = window.screen();
    const QRect outer = screen ? heldTo(screen->availableGeometry(), stored, window.minimumSize() + frame) : stored;
    window.move(outer.topLeft());
    window.resize(outer.size() - frame);
}

void WindowPlacement::ApplyState(QWidget& window) const {
    window.setWindowState(Qt::WindowMinimized);
    window.setWindowState(toQtState(state));
    if (state != 0)
        new FirstNormalRectangle(window, *this);
}
