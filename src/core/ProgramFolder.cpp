#include "ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace ProgramFolder {
namespace {
QString& chosenFolder() {
    static QString folder;
    return folder;
}

// access() rather than the permission bits: it also answers for root, for a read-only mount
// and for an immutable folder.
bool writable(const QString& folder) { return ::access(QFile::encodeName(folder).constData(), W_OK) == 0; }

QString portableDataFolder() { return Path() + QStringLiteral("/Data"); }

QString userFolder(QStandardPaths::StandardLocation location) {
    return QStandardPaths::writableLocation(location) + QStringLiteral("/zarno");
}

// Read from the kernel once rather than from the application object: it is known before that
// object exists, and it stays right when the executable is replaced while the program runs.
const QString& executableFolder() {
    static const QString folder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    return folder;
}
}  // namespace

QString Path() {
    const QString& chosen = chosenFolder();
    return chosen.isEmpty() ? executableFolder() : chosen;
}

void UseFolder(const QString& folder) { chosenFolder() = folder; }

bool IsPortable() {
    if (QFile::exists(Path() + QLatin1Char('/') + QLatin1String(InstalledMarker)))
        return false;
    return QDir(portableDataFolder()).exists() || writable(Path());
}

QString DataFolder() {
    return IsPortable() ? portableDataFolder() : userFolder(QStandardPaths::GenericConfigLocation);
}

QString PlayListFolder() {
    return (IsPortable() ? portableDataFolder() : userFolder(QStandardPaths::GenericDataLocation)) +
           QStringLiteral("/PlayList");
}

QString SettingsPath() { return DataFolder() + QStringLiteral("/Zarno.dati"); }
QString ReadmePath() { return Path() + QStringLiteral("/Readme.txt"); }
QString PlugInsFolder() { return Path() + QStringLiteral("/PlugIns"); }

}  // namespace ProgramFolder
