/*
 * Reads settings text through one parser, parseNumber, and lets each caller decide what a failure
 * means: an exception, a fallback or false. LeadingDigits alone scans the characters itself.
 */
#include "SettingsConversion.h"

#include <QLocale>

#include <cmath>
#include <cstdint>
#include <limits>

namespace SettingsConversion {
namespace {
bool parseNumber(const QString& text, double& value) {
    const QString trimmed = text.trimmed();
    bool ok = false;
    // The point notation is tried first so that it reads alike under every system locale; the
    // user's own notation is only the second try.
    value = QLocale::c().toDouble(trimmed, &ok);
    if (!ok)
        value = QLocale::system().toDouble(trimmed, &ok);
    // The bound of 2147483647 either way keeps the callers' casts to long in range.
    return ok && std::isfinite(value) && std::fabs(value) <= std::numeric_limits<int32_t>::max();
}
}  // namespace

long WholeNumber(const QString& text) {
    double value = 0;
    if (!parseNumber(text, value))
        throw SettingsConversionError("not a number: " + text.left(40).toStdString());
    return static_cast<long>(std::nearbyint(value));
}

long WholeNumberOr(const QString& text, long fallback) {
    double value = 0;
    return parseNumber(text, value) ? static_cast<long>(std::nearbyint(value)) : fallback;
}

long ColorOr(const QString& text, long fallback) {
    // The fallback -1 lies outside the colour range, so text that is no number fails the same test
    // as a negative one.
    const long value = WholeNumberOr(text, -1);
    return value >= 0 && value <= 0xFFFFFF ? value : fallback;
}

bool IsOne(const QString& text) {
    double value = 0;
    return parseNumber(text, value) && value == 1.0;
}

long LeadingDigits(const QString& text) {
    long value = 0;
    for (QChar c : text) {
        // The limit is tested before multiplying: 100000000 may still take a 9 and become
        // 1000000009, which fits 32 bits. "12a7" gives 12.
        if (c < QLatin1Char('0') || c > QLatin1Char('9') || value > 100'000'000)
            break;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

}  // namespace SettingsConversion
