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
}  // namespace

// Read from the kernel rather than from the application object, so that it is known before
// that object exists.
QString Path() {
    const QString& chosen = chosenFolder();
    return chosen.isEmpty() ? QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() : chosen;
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
