#pragma once
// The rules a playlist's name keeps, since it is also the name of its file: characters a name
// may not hold, names no file may have, and the first free variant of a wanted name.

#include <QString>

#include <functional>

namespace PlaylistNaming {

// The message every refused name gets.
inline const QString RefusedName = QStringLiteral("введите другое имя");
// Variants tried after the wanted name itself: "<name> - 1" up to this number.
inline constexpr int MaxVariant = 450;

// The nine printable characters a name may not hold; typing one does nothing.
bool IsSwallowedKey(QChar c);
// Whether `name` holds any forbidden character: the nine above or a control character.
bool HasForbiddenCharacter(const QString& name);
// Whether `name` is empty or, in any case, a device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9).
bool IsReservedName(const QString& name);
// The first of `wanted`, "<wanted> - 1", ..., "<wanted> - 450" that `taken` refuses, or empty
// text when all are taken; `wanted` is left holding the last variant tried.
QString DubolTab(QString& wanted, const std::function<bool(const QString&)>& taken);

}  // namespace PlaylistNaming
