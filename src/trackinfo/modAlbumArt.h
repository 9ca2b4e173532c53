#pragma once
// The album art module: counts, reads, inserts and removes the pictures of the ID3v2 tag at the
// start of an audio file, working on the file itself. Versions 2.2 ("PIC"), 2.3 and 2.4
// ("APIC") are read, the latter with data length indicators and unsynchronised picture data; a
// new picture goes into the tag in the layout of the tag's own version, and a file without a tag
// gets an empty version 2.3 tag first. Files are rewritten whole through AtomicFile, so a failed
// write leaves them exactly as they were.
//
// Errors: a result of false (or 0) means "nothing there" (no file, no tag, no such picture).
// A damaged tag, a picture that cannot be encoded and a file that cannot be written throw
// AlbumArtError (Id3v2Frames.h), whose message tells the user what went wrong; nothing has been
// written then.
//
// User-interface thread only: the module state below is shared by all operations.

#include "Id3v2Frames.h"

#include <QImage>
#include <QString>

namespace modAlbumArt {

// Byte 3 (major version) of the last file start looked at, whether or not it was a tag.
extern qint32 TagVersion;
// After ReadPicture: the found picture frame's total length (header and body); 0 when none.
extern qint32 FoundFrameSize;
// After ReadPicture: the file offset of the found picture frame's header; 0 when none.
extern qint32 FoundFrameOffset;
// During ReadPicture on version 2.4: picture bytes expected after de-unsynchronisation.
extern qint32 UnsyncDataLength;

// True when the file starts with an ID3v2 tag; false also when it cannot be opened.
bool HasId3v2Tag(const QString& path);
// Number of picture frames in the tag; 0 without a tag or when the file cannot be opened.
int CountPictures(const QString& path);
// Decodes the n-th (1-based) picture and its type; false when there is no such picture. Data
// the image decoders reject gives a null picture with the result true.
bool ReadPicture(const QString& path, int n, QImage& picture, int& pictureType);
// Inserts `picture` as JPEG after the n-th picture (0: before all frames; past the last picture:
// before all frames too); a type outside 0 to 20 is stored as 3. False when the file cannot be
// read; throws AlbumArtError when it cannot be written. `clearReadOnly` makes a read-only file
// writable first.
bool AddPicture(const QString& path, int n, const QImage& picture, int pictureType,
                bool clearReadOnly);
// Removes the n-th (1-based) picture frame; false when there is none. Throws AlbumArtError when
// the file cannot be written. `clearReadOnly` makes a read-only file writable first.
bool DeletePicture(const QString& path, int n, bool clearReadOnly);

// The picture held in an image file's bytes, recognised by content; null when undecodable.
QImage PictureFromBytes(QByteArrayView bytes);
// The picture as JPEG file bytes, encoded in memory; throws AlbumArtError when that fails.
QByteArray PictureBytes(const QImage& picture);
// Gives a file without its owner's write permission that permission back.
void ClearReadOnly(const QString& path);

}  // namespace modAlbumArt
