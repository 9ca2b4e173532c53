#include "EngineModules.h"

#include "FileSignature.h"
#include "ProgramFolder.h"
#include "modBass.h"

#include <QLibrary>

namespace EngineModules {
namespace {

// The function `entryName` of the module `fileName`, or null when the module cannot be loaded, lacks
// it or was built for another revision. A loaded module is never unloaded: the decoders and the
// output it made live on.
template <typename Function>
Function LoadEntry(const char* fileName, const char* entryName) {
    QLibrary library(Folder() + QLatin1Char('/') + QLatin1String(fileName));
    if (!library.load()) {
        qWarning("%s", qPrintable(library.errorString()));
        return nullptr;
    }
    const auto revision = reinterpret_cast<EngineModule::RevisionFunction>(library.resolve("ZarnoModuleRevision"));
    const auto entry = reinterpret_cast<Function>(library.resolve(entryName));
    if (revision == nullptr || entry == nullptr || revision() != EngineModule::Revision) {
        qWarning("%s is not a module of this program", qPrintable(library.fileName()));
        library.unload();
        return nullptr;
    }
    return entry;
}

// Each is loaded at its first file: a player of MP3s alone never loads FFmpeg.
EngineModule::OpenStreamFunction StreamOpener(bool mpegAudio) {
    if (mpegAudio) {
        static const auto open = LoadEntry<EngineModule::OpenStreamFunction>(Mpg123File, "ZarnoOpenStream");
        return open;
    }
    static const auto open = LoadEntry<EngineModule::OpenStreamFunction>(FfmpegFile, "ZarnoOpenStream");
    return open;
}

}  // namespace

std::unique_ptr<Decoder> OpenStream(const std::string& path, OpenerFamily family, int outputRate, int& error) {
    const bool mpegAudio = family == OpenerFamily::General && ReadFileSignature(path).demuxer == "mp3";
    const auto open = StreamOpener(mpegAudio);
    if (open == nullptr) {
        error = modBass::ErrorNotAvailable;
        return nullptr;
    }
    return std::unique_ptr<Decoder>(open(path.c_str(), family, outputRate, &error));
}

std::unique_ptr<Decoder> OpenMusic(const std::string& path, int outputRate, int& error) {
    static const auto open = LoadEntry<EngineModule::OpenMusicFunction>(OpenmptFile, "ZarnoOpenMusic");
    if (open == nullptr) {
        error = modBass::ErrorNotAvailable;
        return nullptr;
    }
    return std::unique_ptr<Decoder>(open(path.c_str(), outputRate, &error));
}

TagFields ReadTags(const std::string& path) {
    static const auto read = LoadEntry<EngineModule::ReadTagsFunction>(TaglibFile, "ZarnoReadTags");
    TagFields fields;
    if (read != nullptr)
        read(path.c_str(), &fields);
    return fields;
}

std::unique_ptr<OutputDevice> OpenSdlOutput(int rate, OutputDevice::Render render) {
    static const auto open = LoadEntry<EngineModule::OpenOutputFunction>(SdlOutputFile, "ZarnoOpenOutput");
    return std::unique_ptr<OutputDevice>(open != nullptr ? open(rate, &render) : nullptr);
}

QString Folder() {
    const QString chosen = qEnvironmentVariable("ZARNO_PLUGINS_DIR");
    return chosen.isEmpty() ? ProgramFolder::PlugInsFolder() : chosen;
}

}  // namespace EngineModules
