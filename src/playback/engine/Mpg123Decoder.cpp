#include "Mpg123Decoder.h"

#include "modBass.h"

#include <mpg123.h>
#include <soxr.h>

#include <cmath>
#include <cstdio>

namespace {

// Stereo float frames decoded per read: MPEG frames hold 384 to 1152 of them.
constexpr std::size_t BlockFrames = 1152 * 4;

// Left to itself mpg123 reads each frame with a system call of its own, some 40 a second; through
// stdio's buffer the file is read this much at a time.
constexpr std::size_t ReadBufferBytes = 64 * 1024;

bool LibraryReady() {
    static const bool ready = mpg123_init() == MPG123_OK;  // once per process; thread-safe from 1.27 on
    return ready;
}

mpg123_ssize_t readFile(void* file, void* buffer, std::size_t bytes) {
    auto* stream = static_cast<std::FILE*>(file);
    const std::size_t read = std::fread(buffer, 1, bytes, stream);
    return read == 0 && std::ferror(stream) ? -1 : mpg123_ssize_t(read);
}

off_t seekFile(void* file, off_t offset, int whence) {
    auto* stream = static_cast<std::FILE*>(file);
    return fseeko(stream, offset, whence) == 0 ? ftello(stream) : -1;
}

}  // namespace

Mpg123Decoder::Mpg123Decoder(int outputRate) : outputRate_(outputRate) {}

Mpg123Decoder::~Mpg123Decoder() {
    soxr_delete(resampler_);
    mpg123_delete(handle_);
}

std::unique_ptr<Mpg123Decoder> Mpg123Decoder::Open(const std::string& path, int outputRate, int& error) {
    if (!LibraryReady()) {
        error = modBass::ErrorInit;
        return nullptr;
    }
    std::unique_ptr<Mpg123Decoder> decoder(new Mpg123Decoder(outputRate));
    error = decoder->openFile(path);
    return error == modBass::ErrorOk ? std::move(decoder) : nullptr;
}

int Mpg123Decoder::openFile(const std::string& path) {
    handle_ = mpg123_new(nullptr, nullptr);
    if (!handle_)
        return modBass::ErrorMemory;
    // Gapless: the encoder's delay and padding that a LAME header announces are not heard. Quiet:
    // a damaged frame is skipped without a word on the error output. Mono comes out on both sides.
    mpg123_param(handle_, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET | MPG123_FORCE_FLOAT | MPG123_FORCE_STEREO, 0);
    mpg123_format_none(handle_);
    const long* rates = nullptr;
    std::size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (std::size_t i = 0; i < rateCount; ++i)
        mpg123_format(handle_, rates[i], MPG123_STEREO, MPG123_ENC_FLOAT_32);
    file_.reset(std::fopen(path.c_str(), "rbe"));
    if (!file_ || std::setvbuf(file_.get(), nullptr, _IOFBF, ReadBufferBytes) != 0 ||
        mpg123_replace_reader_handle(handle_, &readFile, &seekFile, nullptr) != MPG123_OK ||
        mpg123_open_handle(handle_, file_.get()) != MPG123_OK)
        return modBass::ErrorFileOpen;
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK || rate <= 0)
        return modBass::ErrorFileForm;
    mpg123_frameinfo frame{};
    if (mpg123_info(handle_, &frame) != MPG123_OK || frame.layer < 1 || frame.layer > 3)
        return modBass::ErrorFileForm;
    static constexpr std::uint32_t Types[] = {modBass::CtypeMp1, modBass::CtypeMp2, modBass::CtypeMp3};
    info_.rate = static_cast<std::uint32_t>(rate);
    info_.channels = frame.mode == MPG123_M_MONO ? 1 : 2;
    info_.streamType = Types[frame.layer - 1];
    const off_t length = mpg123_length(handle_);
    info_.lengthFrames = length > 0 ? std::int64_t(length) : 0;
    return prepareResampler(rate) ? modBass::ErrorOk : modBass::ErrorMemory;
}

// A resampler from `rate` to the output rate, none when they are equal.
bool Mpg123Decoder::prepareResampler(long rate) {
    soxr_delete(resampler_);
    resampler_ = nullptr;
    decodedRate_ = rate;
    if (rate == outputRate_)
        return true;
    soxr_error_t failure = nullptr;
    resampler_ = soxr_create(double(rate), double(outputRate_), 2, &failure, nullptr, nullptr, nullptr);
    return resampler_ != nullptr && failure == nullptr;
}

int Mpg123Decoder::Read(float* stereo, int frames) {
    std::size_t produced = pending_.TakeInto(stereo, std::size_t(frames));
    while (produced < std::size_t(frames) && !aborted_ && decodeNextBlock())
        produced += pending_.TakeInto(stereo + produced * 2, std::size_t(frames) - produced);
    return int(produced);
}

bool Mpg123Decoder::decodeNextBlock() {
    float block[BlockFrames * 2];
    while (!ended_ && pending_.Empty()) {
        std::size_t bytes = 0;
        const int result = mpg123_read(handle_, block, sizeof block, &bytes);
        append(block, bytes / (2 * sizeof(float)));
        if (result == MPG123_NEW_FORMAT && !followNewRate())
            return false;
        if (result == MPG123_DONE || (result != MPG123_OK && result != MPG123_NEW_FORMAT && bytes == 0)) {
            ended_ = true;
            if (resampler_)
                appendResampled(nullptr, 0);  // what the filter still holds
        }
    }
    return !pending_.Empty();
}

// A stream whose rate changes on the way (joined files) is resampled from the new rate on.
bool Mpg123Decoder::followNewRate() {
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK)
        return false;
    return rate == decodedRate_ || prepareResampler(rate);
}

void Mpg123Decoder::append(const float* stereo, std::size_t frames) {
    if (frames == 0)
        return;
    if (resampler_)
        appendResampled(stereo, frames);
    else
        pending_.Append(stereo, frames);
}

// A null `stereo` drains the filter at the end of the stream.
void Mpg123Decoder::appendResampled(const float* stereo, std::size_t frames) {
    const double ratio = double(outputRate_) / double(decodedRate_);
    for (;;) {
        const std::size_t room = std::size_t(std::ceil(double(frames) * ratio)) + 256;
        std::size_t consumed = 0, made = 0;
        soxr_process(resampler_, stereo, frames, &consumed, pending_.Extend(room), room, &made);
        pending_.Keep(made);
        if (stereo == nullptr ? made < room : consumed >= frames)
            return;
        if (consumed == 0 && made == 0)
            return;  // the filter takes nothing more: drop the rest rather than spin
        if (stereo != nullptr) {
            stereo += consumed * 2;
            frames -= consumed;
        }
    }
}

bool Mpg123Decoder::Seek(std::int64_t sourceFrame) {
    const bool sought = mpg123_seek(handle_, off_t(sourceFrame), SEEK_SET) >= 0;
    if (resampler_)
        soxr_clear(resampler_);
    pending_.Clear();
    ended_ = false;
    return sought;
}
