#pragma once
// A BMP file image taken only when it is whole: the size its file header states must fit the
// bytes given, it must be uncompressed, and its palette and every pixel row must lie inside it.
// Qt's reader leaves the rows a file lacks, and the parts a run-length coded picture skips, as
// whatever the memory held before; such files are refused rather than shown with that noise.

#include <QByteArrayView>
#include <QImage>

#include <cstdint>

namespace BmpFile {

// Largest picture taken, in pixels: a lying header cannot make the reader allocate more than 16 MB.
inline constexpr int64_t MaxPixels = 4 * 1024 * 1024;

// The picture of the BMP file image at the start of `bytes` (which may go on past its end), in
// QImage::Format_RGB32 so its pixels compare exactly, or a null image.
QImage Decode(QByteArrayView bytes);

}  // namespace BmpFile
