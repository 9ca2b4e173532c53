/*
 * Opens an audio file just long enough to read its tags and length, and turns them into the
 * columns of one list row.
 */
#include "TrackRows.h"

#include "ModAPI.h"
#include "PlaylistRow.h"
#include "TagText.h"
#include "TrackStream.h"
#include "ucHyperListNG.h"

#include <cmath>
#include <cstdlib>

namespace TrackRows {
namespace {
constexpr int32_t OrdinaryIcon = 0, SmallIcon = 3;

// The length in whole seconds, halves to even; -1 for handle 0, as the engine reports it.
int64_t LengthSeconds(modBass::DWORD handle) {
    const double seconds = modBass::ChannelBytes2Seconds(handle, modBass::ChannelGetLength(handle, modBass::PosByte));
    return std::llrint(seconds);
}
}  // namespace

QString DurationText(int64_t seconds) {
    const int64_t remainder = seconds % 60;
    // The quotient loses its sign when it is zero, so the remainder carries its own: -65 gives
    // "-1:-05".
    const QString sign = remainder < 0 ? QStringLiteral("-") : QString();
    return QString::number(seconds / 60) + QLatin1Char(':') + sign
           + QStringLiteral("%1").arg(std::llabs(remainder), 2, 10, QLatin1Char('0'));
}

void AddTrackRow(ucHyperListNG& list, int32_t row, const QString& path) {
    const modBass::DWORD handle = TrackStream::Open(path);
    // The handle is not tested, so a file that failed to open takes the same path with handle 0.
    QString title = ReadTag(handle, TitleField);
    if (title.isEmpty())
        title = ModAPI::FileNamePart(path);
    list.ItemAdd(row, QString::number(row), title, OrdinaryIcon, SmallIcon);
    list.SubItemsAdd(row, PlaylistRow::ArtistColumn, ReadTag(handle, ArtistField));
    list.SubItemsAdd(row, PlaylistRow::DurationColumn, DurationText(LengthSeconds(handle)));
    list.SubItemsAdd(row, PlaylistRow::PathColumn, path);
    // Freed last, since both tags and the length are read through the handle.
    TrackStream::Free(handle);
}

}  // namespace TrackRows
