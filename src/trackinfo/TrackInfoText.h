#pragma once
// The lines of the information panel's text, built from what the tag reader, the stream and the
// file system report. Pure text: no widget, so every line can be checked on its own.

#include "modBass.h"

#include <QDateTime>
#include <QString>

namespace TrackInfoText {

// One line per tag field of TagFields: label, value, CR LF.
QString TagLines(modBass::DWORD handle);
// "Качество: <rate> Hz, <bits> bits, <Mono|Stereo|n MultiChannel>" and CR LF.
QString QualityLine(float rate, const modBass::ChannelInfo& info);
// "Номер в листе: <index + 1>   Всего в листе: <rows>" and CR LF.
QString PositionLine(int32_t index, int32_t rows);
// "Размер: <whole KiB> Kb   Изменён: <date and time>", no line break.
QString SizeDateLine(qint64 bytes, const QDateTime& modified);
// The last line of a file that is missing or that no decoder opens.
QString MissingSizeDateLine();
// The locale's short date, a blank and its long time without the time zone; a time of exactly
// midnight is left out, together with the blank.
QString GeneralDate(const QDateTime& when, const QLocale& locale = QLocale());

}  // namespace TrackInfoText
