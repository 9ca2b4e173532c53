// libFuzzer entry for the tag texts rows and the information panel show: any bytes as a file of
// the type its first byte picks, read by the tag reader module's code, its fields put through a
// field format. Every field is valid UTF-8, and the expansion is made of the format's text and the
// fields alone.
#include "EngineModule.h"
#include "FixtureFile.h"
#include "Utf8Text.h"

#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <cstdint>
#include <cstdlib>

extern "C" void ZarnoReadTags(const char* path, TagFields* fields);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::array<const char*, 8> Types{"mp3", "flac", "ogg", "wav", "aif", "ape", "wma", "mp2"};
    static QTemporaryDir folder;
    if (size == 0)
        return 0;
    const QString path = folder.filePath(QStringLiteral("input.") + QLatin1String(Types[data[0] % Types.size()]));
    if (!Fixtures::WriteFixtureFile(path, QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1))))
        std::abort();
    TagFields fields;
    ZarnoReadTags(QFile::encodeName(path).constData(), &fields);
    std::size_t longest = 0;
    for (const auto& [code, value] : fields) {
        if (!IsUtf8(QByteArrayView(value.data(), qsizetype(value.size()))))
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
