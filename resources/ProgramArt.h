#pragma once
// The program's own pictures: PNG files among its resources, read as PNG. A reader left to find a
// file's format loads every image-format plug-in installed to ask each one about the file, and
// keeps them, with their libraries, in memory from the first picture of the start on.

#include <QImage>
#include <QPixmap>
#include <QString>

QImage ReadProgramArt(const QString& path);
QPixmap ProgramArtPixmap(const QString& path);
