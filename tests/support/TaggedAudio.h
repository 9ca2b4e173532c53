#pragma once
// Audio files with real tags for tests: a tone encoded by the fixtures, then rewritten by ffmpeg
// with its metadata options (stream copy, so the audio stays as encoded).

#include "Fixtures.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStringList>

namespace TaggedAudio {

// Writes a tone of `spec` to `path` carrying the ffmpeg metadata `tags` ("title", "artist",
// "album", "genre", "date", "comment", "track", "composer", "disc", ...); false when ffmpeg fails.
inline bool Write(const QString& path, const Fixtures::ToneSpec& spec, const QMap<QString, QString>& tags) {
    const QString plain = path + QStringLiteral(".plain.") + path.section(QLatin1Char('.'), -1);
    if (!Fixtures::EncodeTone(plain, spec))
        return false;
    QStringList arguments{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-i"), plain,
                          QStringLiteral("-map_metadata"), QStringLiteral("-1"), QStringLiteral("-c"), QStringLiteral("copy")};
    for (auto tag = tags.cbegin(); tag != tags.cend(); ++tag)
        arguments << QStringLiteral("-metadata") << tag.key() + QLatin1Char('=') + tag.value();
    arguments << path;
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), arguments);
    const bool written = ffmpeg.waitForFinished(60000) && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0;
    QFile::remove(plain);
    return written;
}

}  // namespace TaggedAudio
