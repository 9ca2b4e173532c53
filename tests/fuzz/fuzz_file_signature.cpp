// libFuzzer entry for the file signature that picks a demuxer: any bytes as a file. What it names
// is one of the demuxers it knows, and an MPEG layer, rate and channel count come only together
// and within MPEG audio's ranges.
#include "FileSignature.h"
#include "FixtureFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir folder;
    static const QString path = folder.filePath(QStringLiteral("input"));
    static const std::set<std::string> Named{"", "mp3", "ogg", "flac", "wav", "aiff", "ape", "asf"};
    if (!Fixtures::WriteFixtureFile(path, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))))
        std::abort();
    const FileSignature signature = ReadFileSignature(QFile::encodeName(path).toStdString());
    if (!Named.contains(signature.demuxer))
        std::abort();
    if (signature.mpegLayer != 0) {
        if (signature.demuxer != "mp3" || signature.mpegLayer > 3 || signature.mpegRate < 8000 ||
            signature.mpegRate > 48000 || (signature.mpegChannels != 1 && signature.mpegChannels != 2))
            std::abort();
    } else if (signature.mpegRate != 0 || signature.mpegChannels != 0) {
        std::abort();
    }
    return 0;
}
