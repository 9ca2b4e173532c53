#pragma once
// One fuzz input for the album art module's byte half: the bytes are taken as the start of a
// file, its tag is walked and every picture frame inside the tag is taken apart. Shared by the
// libFuzzer target and the fixed-seed mutation test.

#include <QByteArrayView>

namespace AlbumArtFuzz {

// What one input produced.
struct Outcome {
    int pictures = 0;          // picture frames the walk found
    qint64 largestPicture = 0; // most picture bytes one frame gave
    bool rejected = false;     // the tag was refused as damaged (AlbumArtError)
};

// Walks the tag in `fileStart` and extracts every picture frame that lies inside it.
Outcome Run(QByteArrayView fileStart);

}  // namespace AlbumArtFuzz
