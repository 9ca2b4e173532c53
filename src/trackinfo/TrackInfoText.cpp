/*
 * Formats stream, tag and file values as the separate lines of one text block. The tag, quality
 * and position lines each end in a line break so that callers can simply join them; the size line,
 * real or missing, has none and therefore goes last. Dates follow the locale, while the other
 * numbers use QString::number and carry no group separators.
 */
#include "TrackInfoText.h"

#include "TagText.h"

#include <QLocale>
#include <QRegularExpression>

namespace TrackInfoText {
namespace {
const QString LineEnd = QStringLiteral("\r\n");

// The 8-bit flag is tested first and wins over the float flag; with neither set the samples count
// as 16-bit.
int BitsPerSample(modBass::DWORD flags) {
    if (flags & modBass::Sample8Bits)
        return 8;
    return (flags & modBass::SampleFloat) ? 32 : 16;
}

QString ChannelsText(modBass::DWORD channels) {
    if (channels == 1)
        return QStringLiteral("Mono");
    if (channels == 2)
        return QStringLiteral("Stereo");
    return QString::number(channels) + QStringLiteral(" MultiChannel");
}

// The long time form names the time zone here; the panel shows the wall-clock time only.
QString LongTimeFormat(const QLocale& locale) {
    // Takes the blanks before the zone along with it: "HH:mm:ss t" becomes "HH:mm:ss".
    static const QRegularExpression zone(QStringLiteral("\\s*t+"));
    return locale.timeFormat(QLocale::LongFormat).remove(zone).trimmed();
}
}  // namespace

QString TagLines(modBass::DWORD handle) {
    QString lines;
    // A field with an empty value still gets its line, so the number of lines is constant.
    for (const TagField& field : TagFields)
        lines += field.label + ReadTag(handle, field.code) + LineEnd;
    return lines;
}

QString QualityLine(float rate, const modBass::ChannelInfo& info) {
    return QStringLiteral("Качество: ") + QString::number(double(rate), 'g', QLocale::FloatingPointShortest)
           + QStringLiteral(" Hz, ") + QString::number(BitsPerSample(info.flags)) + QStringLiteral(" bits, ")
           + ChannelsText(info.chans) + LineEnd;
}

QString PositionLine(int32_t index, int32_t rows) {
    // Widened before adding 1, so the largest int32_t index cannot overflow; row 0 is shown as 1.
    return QStringLiteral("Номер в листе: ") + QString::number(qint64(index) + 1) + QStringLiteral("  ")
           + QStringLiteral(" Всего в листе: ") + QString::number(rows) + LineEnd;
}

QString SizeDateLine(qint64 bytes, const QDateTime& modified) {
    // Integer division drops the remainder: 2047 bytes give 1, and 1023 give 0.
    return QStringLiteral("Размер: ") + QString::number(bytes / 1024) + QStringLiteral(" Kb")
           + QStringLiteral("   Изменён: ") + GeneralDate(modified);
}

QString MissingSizeDateLine() { return QStringLiteral("Размер: 0") + QStringLiteral("   Изменён: "); }

QString GeneralDate(const QDateTime& when, const QLocale& locale) {
    const QString date = locale.toString(when.date(), QLocale::ShortFormat);
    const QTime time = when.time();
    // Milliseconds are ignored, so 00:00:00.500 also shows the date alone.
    if (time.hour() == 0 && time.minute() == 0 && time.second() == 0)  // whole seconds, as shown
        return date;
    return date + QLatin1Char(' ') + locale.toString(when.time(), LongTimeFormat(locale));
}

}  // namespace TrackInfoText
