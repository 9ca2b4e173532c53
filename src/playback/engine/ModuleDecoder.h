#pragma once
// Tracker modules rendered by libopenmpt straight at the output rate.

#include "Decoder.h"

#include <memory>
#include <string>

namespace openmpt { class module; }

class ModuleDecoder final : public Decoder {
public:
    // Opens `path` when it is a mod, xm, s3m, it, mtm, umx or mo3 module; on failure returns null
    // and sets `error` to a modBass error code.
    static std::unique_ptr<ModuleDecoder> Open(const std::string& path, int outputRate, int& error);
    ~ModuleDecoder() override;

    const SourceInfo& Info() const override { return info_; }
    int Read(float* stereo, int frames) override;
    bool Seek(std::int64_t sourceFrame) override;
    void Abort() override {}  // rendering never blocks
    const TagFields& OwnTags() const override { return tags_; }

private:
    ModuleDecoder(std::unique_ptr<openmpt::module> module, int outputRate, std::uint32_t streamType);

    std::unique_ptr<openmpt::module> module_;
    const int outputRate_;
    SourceInfo info_;
    TagFields tags_;  // title and artist as the module names them
};
