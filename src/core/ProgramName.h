#pragma once
// The program's name as the user sees it: the window caption and the title of its messages.

#include <QString>

inline const QString ProgramName = QStringLiteral("Zarno");
