#pragma once
// What the desktop is told about the loaded track.

#include <QImage>
#include <QString>

struct TrackFacts {
    QString path;  // empty: nothing loaded
    QString title, artist, album;
    double lengthSeconds = 0;
    QImage picture;  // the first picture of the file's tag; null when it has none
};
