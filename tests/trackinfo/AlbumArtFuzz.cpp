/*
 * Runs one input through the tag length, the frame walk and the picture extraction, keeping the
 * results in an Outcome. Damage reported as AlbumArtError is a normal result; other exceptions
 * pass through to the caller.
 */
#include "AlbumArtFuzz.h"

#include "Id3v2Frames.h"

namespace AlbumArtFuzz {

using namespace modAlbumArt;

Outcome Run(QByteArrayView fileStart) {
    Outcome outcome;
    try {
        int version = 0;
        const qint32 tagLength = TagLengthOf(fileStart, version);
        if (tagLength == 0) return outcome;
        // A tag may claim more bytes than the input has, so the view stops at whichever ends
        // first.
        const qint64 end = qMin<qint64>(tagLength, fileStart.size());
        const QByteArrayView tag = end > TagHeaderLength
                                       ? fileStart.sliced(TagHeaderLength, end - TagHeaderLength)
                                       : QByteArrayView();
        const QList<FrameRef> frames = PictureFrames(tag, tagLength, version);
        // Counted before the filter below, so skipped frames are included.
        outcome.pictures = int(frames.size());
        for (const FrameRef& frame : frames) {
            if (frame.bodySize < 1 || !FrameWithinTag(tag, frame, version)) continue;
            const PictureData picture = ExtractPicture(tag, frame, version);
            outcome.largestPicture = qMax<qint64>(outcome.largestPicture, picture.bytes.size());
        }
    } catch (const AlbumArtError&) {
        outcome.rejected = true;
    }
    return outcome;
}

}  // namespace AlbumArtFuzz
