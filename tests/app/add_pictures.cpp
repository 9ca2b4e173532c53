// Adds a picture to the front of an audio file's ID3v2 tag and takes it out again, over and over,
// through the player's own picture code, until it is killed: the writer of the kill test's
// tagged audio file. A file that has a picture when it starts loses it first, so the file is
// only ever without a picture or with this one. Usage: add_pictures <audio file> <picture file>.
#include "modAlbumArt.h"

#include <QCoreApplication>
#include <QImage>

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    const QCoreApplication application(argc, argv);  // the image format plug-ins
    if (argc != 3) {
        std::fprintf(stderr, "usage: add_pictures <audio file> <picture file>\n");
        return 2;
    }
    const QString audio = QString::fromLocal8Bit(argv[1]);
    const QImage picture(QString::fromLocal8Bit(argv[2]));
    if (picture.isNull())
        return 2;
    try {
        for (;;) {
            const bool done = modAlbumArt::CountPictures(audio) > 0 ? modAlbumArt::DeletePicture(audio, 1, false)
                                                                    : modAlbumArt::AddPicture(audio, 0, picture, 3, false);
            if (!done)
                return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
