// libFuzzer entry for the settings file: any bytes as the file, read by the sections and keys the
// player reads, then a key written into it. The written value reads back, every other key reads
// as before, and the file stays readable.
#include "FixtureFile.h"
#include "INI.h"

#include <QTemporaryDir>

#include <array>
#include <cstdint>
#include <cstdlib>

namespace {

const std::array<std::pair<const char*, const char*>, 5> Probes{{
    {"Form", "Left"}, {"Board", "Efect"}, {"Setting", "Volume"}, {"Tab", "Count"}, {"", ""},
}};

QString Read(const QString& file, const char* section, const char* key) {
    return INI::ReadSetting(file, QString::fromUtf8(section), QString::fromUtf8(key), QStringLiteral("\x01"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Zarno.dati"));
    if (!Fixtures::WriteFixtureFile(file, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))))
        std::abort();
    std::array<QString, Probes.size()> before;
    for (std::size_t i = 0; i < Probes.size(); ++i)
        before[i] = Read(file, Probes[i].first, Probes[i].second);

    INI::WriteSetting(file, QStringLiteral("Fuzz"), QStringLiteral("Written"), QStringLiteral("value=1"));
    if (Read(file, "Fuzz", "Written") != QStringLiteral("value=1"))
        std::abort();
    for (std::size_t i = 0; i < Probes.size(); ++i)
        if (Read(file, Probes[i].first, Probes[i].second) != before[i])
            std::abort();
    return 0;
}
