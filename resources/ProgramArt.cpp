/*
 * Decodes pictures strictly as PNG; a failed read gives a null image or pixmap.
 */
#include "ProgramArt.h"

#include <QImageReader>

QImage ReadProgramArt(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QPixmap ProgramArtPixmap(const QString& path) { return QPixmap::fromImage(ReadProgramArt(path)); }
