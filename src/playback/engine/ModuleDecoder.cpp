/*
 * Loads a tracker module whole into memory, lets libopenmpt parse it, and renders it on demand as
 * interleaved stereo floats. Open does all the checking, so a constructed decoder has a parsed
 * module of an accepted type. Length and seek positions are counted in frames at the output rate,
 * the rate Read renders at, so no resampler is needed. Exceptions thrown by libopenmpt are caught
 * here and become an error code, a zero count or false.
 */
#include "ModuleDecoder.h"

#include "modBass.h"

#include <libopenmpt/libopenmpt.hpp>

#include <QLoggingCategory>

#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <vector>

namespace {

Q_LOGGING_CATEGORY(decoding, "zarno.decoding")

// Larger files are not tracker modules anyone plays; refusing them bounds the memory a load takes.
constexpr std::streamoff LargestModule = 64 << 20;

// libopenmpt loads many more formats than these five; nullopt for the others is what makes Open
// refuse them.
std::optional<std::uint32_t> StreamTypeOf(const std::string& type) {
    static const std::map<std::string, std::uint32_t> types{
        {"mod", modBass::CtypeMusicMod}, {"mtm", modBass::CtypeMusicMtm}, {"s3m", modBass::CtypeMusicS3m},
        {"xm", modBass::CtypeMusicXm},   {"it", modBass::CtypeMusicIt},
    };
    const auto found = types.find(type);
    return found == types.end() ? std::nullopt : std::optional<std::uint32_t>(found->second);
}

std::optional<std::vector<char>> ReadWholeFile(const std::string& path, int& error) {
    // Opening at the end makes tellg give the size, hence the seekg(0) before reading.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        error = modBass::ErrorFileOpen;
        return std::nullopt;
    }
    const std::streamoff size = file.tellg();
    // Also catches tellg's -1 on failure; a file of exactly 64 MiB still passes.
    if (size <= 0 || size > LargestModule) {
        error = modBass::ErrorFileForm;
        return std::nullopt;
    }
    std::vector<char> bytes(static_cast<std::size_t>(size));
    file.seekg(0);
    if (!file.read(bytes.data(), size)) {
        error = modBass::ErrorFileOpen;
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

ModuleDecoder::ModuleDecoder(std::unique_ptr<openmpt::module> module, int outputRate, std::uint32_t streamType)
    : module_(std::move(module)), outputRate_(outputRate) {
    info_.rate = static_cast<std::uint32_t>(outputRate);
    info_.channels = 2;
    info_.streamType = streamType;
    // Rounds down: 90.5 s at 48000 Hz gives 4344000 frames.
    info_.lengthFrames = static_cast<std::int64_t>(module_->get_duration_seconds() * outputRate);
    for (const auto& [key, field] : {std::pair{"title", "TITL"}, std::pair{"artist", "ARTI"}})
        if (std::string value = module_->get_metadata(key); !value.empty())
            tags_[field] = std::move(value);
}

// Defined here because the header only forward-declares openmpt::module, which unique_ptr must see
// complete to delete.
ModuleDecoder::~ModuleDecoder() = default;

std::unique_ptr<ModuleDecoder> ModuleDecoder::Open(const std::string& path, int outputRate, int& error) {
    const auto bytes = ReadWholeFile(path, error);
    if (!bytes)
        return nullptr;
    // Static because the module may log to it for as long as it lives, well past this call.
    static std::ostream silent(nullptr);  // libopenmpt's warnings about damaged files go nowhere
    try {
        auto module = std::make_unique<openmpt::module>(*bytes, silent);
        // libopenmpt reports an MO3 as type "mo3", with the format it packs as "originaltype".
        const bool mo3 = module->get_metadata("type") == "mo3";
        const auto type = StreamTypeOf(module->get_metadata(mo3 ? "originaltype" : "type"));
        const std::string container = module->get_metadata("container");
        if (!type || !(container.empty() || container == "umx")) {
            error = modBass::ErrorFileForm;
            return nullptr;
        }
        // An MO3 packing an XM is looked up as "xm" and carries both the XM type and the MO3 flag.
        const std::uint32_t streamType = *type | (mo3 ? modBass::CtypeMusicMo3 : 0);
        error = modBass::ErrorOk;
        return std::unique_ptr<ModuleDecoder>(new ModuleDecoder(std::move(module), outputRate, streamType));
    } catch (...) {
        error = modBass::ErrorFileForm;  // libopenmpt reports an unknown or damaged file by throwing
        return nullptr;
    }
}

int ModuleDecoder::Read(float* stereo, int frames) {
    try {
        // Counts frames, so `stereo` needs room for twice as many floats; 0 means the song is
        // over.
        return static_cast<int>(module_->read_interleaved_stereo(outputRate_, static_cast<std::size_t>(frames), stereo));
    } catch (const std::exception& failure) {
        qCWarning(decoding, "module rendering stopped: %s", failure.what());
        return 0;  // the track ends here
    } catch (...) {
        qCWarning(decoding, "module rendering stopped");
        return 0;
    }
}

bool ModuleDecoder::Seek(std::int64_t sourceFrame) {
    try {
        // Frame 96000 at 48000 Hz becomes 2.0 s.
        module_->set_position_seconds(static_cast<double>(sourceFrame) / outputRate_);
        return true;
    } catch (...) {
        return false;
    }
}
