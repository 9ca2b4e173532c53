#include "ProgramFolder.h"

#include <QCoreApplication>

namespace ProgramFolder {
namespace {
QString& chosenFolder() {
    static QString folder;
    return folder;
}
}  // namespace

QString Path() {
    const QString& chosen = chosenFolder();
    return chosen.isEmpty() ? QCoreApplication::applicationDirPath() : chosen;
}

void UseFolder(const QString& folder) { chosenFolder() = folder; }

QString DataFolder() { return Path() + QStringLiteral("/Data"); }
QString PlayListFolder() { return DataFolder() + QStringLiteral("/PlayList"); }
QString SettingsPath() { return DataFolder() + QStringLiteral("/Zarno.dati"); }
QString ReadmePath() { return Path() + QStringLiteral("/Readme.txt"); }
QString PlugInsFolder() { return Path() + QStringLiteral("/PlugIns"); }

}  // namespace ProgramFolder
