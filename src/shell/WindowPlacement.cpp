#include "WindowPlacement.h"

#include "INI.h"
#include "SettingsConversion.h"
#include "Twips.h"

#include <QWidget>

namespace {
const QString Section = QStringLiteral("ColumnWidth");

long readNumber(const QString& file, const char* key, long fallback) {
    const QString text = INI::ReadSetting(file, Section, QLatin1String(key), QString::number(fallback));
    return SettingsConversion::WholeNumberOr(text, fallback);
}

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
    window.move(TwipsToPixels(outerTwips.left()), TwipsToPixels(outerTwips.top()));
    window.resize(TwipsToPixels(outerTwips.width()) - frame.width(),
                  TwipsToPixels(outerTwips.height()) - frame.height());
}

void WindowPlacement::ApplyState(QWidget& window) const {
    window.setWindowState(Qt::WindowMinimized);
    window.setWindowState(toQtState(state));
}
