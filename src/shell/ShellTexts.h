#pragma once
// Fixed texts of the application shell, shown to the user exactly as they stand.

#include "SupportedTypes.h"

#include <QString>

namespace ShellTexts {

// Product label with version, shown in the about message (the leading blank belongs to it).
inline const QString ProductLabel = QStringLiteral(" KEV_ZARNO-v0.5.3 _beta");

inline const QString AlreadyRunning = QStringLiteral("Программа уже запущена!");
inline QString UnsupportedResolution(int dotsPerInch) {
    return QStringLiteral("Программа на данный момент не может работать с нестандартным параметром монитора ")
           + QString::number(dotsPerInch) + QStringLiteral(" !");
}

// System-menu commands the program adds.
inline const QString MenuToTaskbar = QStringLiteral("Свернуть на панель задач:Taskbar");
inline const QString MenuToTray = QStringLiteral("Свернуть в треей");
inline const QString MenuAbout = QStringLiteral("О программе ...");

inline QString AboutMessage() {
    return QStringLiteral("Аудио проигрыватель") + ProductLabel + QStringLiteral("\nПоддержка форматов\n")
           + SupportedTypes::Extensions.join(QLatin1Char(',')) + QStringLiteral("  ");
}

// Told once a session when the settings or a playlist could not be saved.
inline QString SaveFailed(const QString& folder) {
    return QStringLiteral("Не удалось сохранить настройки или плейлист: папка\n%1\nнедоступна для записи "
                          "(только для чтения или диск заполнен). Изменения этого сеанса не сохраняются.")
        .arg(folder);
}

inline const QString InfoPanelTooltip = QStringLiteral("Панель информации");
inline const QString HelpTooltip = QStringLiteral("Справка");
inline const QString HelpCaption = QStringLiteral("Справка");

}  // namespace ShellTexts
