/*
 * Keeps the folder down to the current track's picture: Store derives the file name, clears out
 * the others, encodes the picture in memory and hands the bytes over for replacement. An empty
 * result stands for every failure.
 */
#include "ArtCache.h"

#include "AtomicFile.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>
#include <QUrl>

namespace ArtCache {

QString Folder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/zarno/art");
}

QString Store(const QString& trackPath, const QImage& picture) {
    const QString name = QString::fromLatin1(
        QCryptographicHash::hash(trackPath.toUtf8(), QCryptographicHash::Sha256).toHex().left(32)) + QStringLiteral(".png");
    QDir folder(Folder());
    if (folder.exists()) {
        AtomicFile::RemoveLeftovers(folder.path(), {QStringLiteral("png")});
        // A null picture removes this track's file too; otherwise that file stays in place until
        // the new one replaces it.
        for (const QString& old : folder.entryList({QStringLiteral("*.png")}, QDir::Files))
            if (picture.isNull() || old != name)
                folder.remove(old);
    }
    if (picture.isNull() || !folder.mkpath(QStringLiteral(".")))
        return QString();
    // Written every time: the program itself may have changed the track's picture since.
    const QString path = folder.filePath(name);
    // Encoding happens before the file is touched, so a failed encoding leaves the existing
    // picture as it was.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG") || !AtomicFile::Replace(path, png))
        return QString();
    return QUrl::fromLocalFile(path).toString();
}

}  // namespace ArtCache
