#pragma once
// The nine cells of the remote: each binds one learned button to one player command. Cells 0 to 7
// send a command of the keyboard vocabulary to the main window; cell 8 maximises the window.

#include <QString>

#include <array>

namespace RemoteCells {

inline constexpr int Count = 9;
// The cell whose button maximises the main window instead of sending a command.
inline constexpr int MaximiseCell = 8;

// The command text sent for cells 0 to 7.
inline const std::array<QString, MaximiseCell> Commands{
    QStringLiteral("W"),     QStringLiteral("S"),    QStringLiteral("D"),     QStringLiteral("A"),
    QStringLiteral("Right"), QStringLiteral("Left"), QStringLiteral("Space"), QStringLiteral("F11")};

// The caption shown above each cell in the settings window.
inline const std::array<QString, Count> Captions{
    QStringLiteral("Громкость: увеличить"), QStringLiteral("Громкость: уменьшить"),
    QStringLiteral("Следующий трек"),       QStringLiteral("Предыдущий трек"),
    QStringLiteral("На 15 сек. вперёд"),    QStringLiteral("На 15 сек. назад"),
    QStringLiteral("Старт / Пауза"),        QStringLiteral("Свернуть /  Развернуть"),
    QStringLiteral("Весь экран")};

}  // namespace RemoteCells
