/*
 * Holds the name checks and the variant search as plain functions; what counts as taken comes from
 * the caller.
 */
#include "PlaylistNaming.h"

#include <QStringList>

namespace PlaylistNaming {
namespace {
const QString SwallowedKeys = QStringLiteral("<>:\"/\\|?*");
}  // namespace

bool IsSwallowedKey(QChar c) { return SwallowedKeys.contains(c); }

bool HasForbiddenCharacter(const QString& name) {
    return std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 0x20 || IsSwallowedKey(c); });
}

bool IsReservedName(const QString& name) {
    static const QStringList devices = [] {
        QStringList names{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"), QStringLiteral("NUL")};
        for (int n = 1; n <= 9; ++n)
            names << QStringLiteral("COM%1").arg(n) << QStringLiteral("LPT%1").arg(n);
        return names;
    }();
    // The whole name is compared, so "con" is reserved while "COM10" and "CON - 1" are not.
    return name.isEmpty() || devices.contains(name.toUpper());
}

QString DubolTab(QString& wanted, const std::function<bool(const QString&)>& taken) {
    // Suffixes are added to this copy, so they do not pile up: after "Rock - 1" comes "Rock - 2",
    // not "Rock - 1 - 2".
    const QString base = wanted;
    for (int n = 0; n <= MaxVariant; ++n) {
        if (n > 0)
            wanted = base + QStringLiteral(" - %1").arg(n);
        if (!taken(wanted))
            return wanted;
    }
    return {};
}

}  // namespace PlaylistNaming
