#pragma once
// What the player sent to the sound device, read back from SDL's disk driver's file: 44100 Hz
// stereo 32-bit float samples, appended as they are played.

#include <QFile>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace HeardAudio {

// The loudest sample of the last `seconds` written to `path`; 0 when nothing is there.
inline double RecentPeak(const QString& path, double seconds) {
    QFile heard(path);
    if (!heard.open(QIODevice::ReadOnly))
        return 0;
    const qint64 bytes = qint64(seconds * 44100) * 2 * qint64(sizeof(float));
    heard.seek(std::max<qint64>(0, heard.size() - bytes));
    const QByteArray tail = heard.readAll();
    double peak = 0;
    for (qsizetype at = 0; at + qsizetype(sizeof(float)) <= tail.size(); at += sizeof(float)) {
        float sample = 0;
        std::memcpy(&sample, tail.constData() + at, sizeof(float));
        peak = std::max(peak, double(std::fabs(sample)));
    }
    return peak;
}

}  // namespace HeardAudio
