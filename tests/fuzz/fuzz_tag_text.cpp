// libFuzzer entry for the tag texts rows and the information panel show: any bytes as a file of
// the type its first byte picks, read by the tag reader module's code, its fields put through a
// field format. Every field is valid UTF-8, and the expansion is made of the format's text and the
// fields alone.
#include "DecoderModule.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <array>
#include <cstdint>
#include <cstdlib>

extern "C" void ZarnoReadTags(const char* path, TagFields* fields);

namespace {

// A byte order mark at the start is a character like any other here.
bool IsUtf8(const std::string& text) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    [[maybe_unused]] const QString decoded = decoder.decode(QByteArrayView(text.data(), qsizetype(text.size())));
    return !decoder.hasError();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::array<const char*, 8> Types{"mp3", "flac", "ogg", "wav", "aif", "ape", "wma", "mp2"};
    static QTemporaryDir folder;
    if (size == 0)
        return 0;
    const QString path = folder.filePath(QStringLiteral("input.") + QLatin1String(Types[data[0] % Types.size()]));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data + 1), qint64(size - 1));
    }
    TagFields fields;
    ZarnoReadTags(QFile::encodeName(path).constData(), &fields);
    std::size_t longest = 0;
    for (const auto& [code, value] : fields) {
        if (!IsUtf8(value))
            std::abort();
        longest += value.size();
    }
    static const char Format[] = "%TITL - %ARTI [%ALBM] %%GNRE%YEA";
    const std::string text = ExpandTagFormat(fields, Format);
    if (text.size() > sizeof Format + longest)
        std::abort();
    QFile::remove(path);
    return 0;
}
