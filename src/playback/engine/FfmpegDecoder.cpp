/*
 * Turns one audio stream of a file into stereo float frames at the output rate, pulling packets
 * through FFmpeg's demuxer, codec and resampler as a caller asks for frames. Opening fixes the
 * stream, codec and source facts; after that each Read drains pending_ first and decodes further
 * frames only while it is short. Seek empties every stage and leaves a target in skipUntilFrame_,
 * which the next conversions use to drop sound decoded too early. FFmpeg polls one callback that
 * combines the abort flag with a deadline, set before an operation and lifted after it.
 */
#include "FfmpegDecoder.h"

#include "FileSignature.h"
#include "modBass.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
}

namespace {

// Bounds on one call into FFmpeg, so a file built to make a demuxer loop cannot hang a thread.
constexpr auto OpenTimeLimit = std::chrono::milliseconds(1500);
// Covers a whole Read or Seek, however many packets it takes, not each packet.
constexpr auto StepTimeLimit = std::chrono::milliseconds(1500);
// 256 MiB. The limit given to av_max_alloc holds for libavutil's allocator as a whole, not for one
// decoder.
constexpr std::size_t LargestAllocation = 256u << 20;

}  // namespace

FfmpegDecoder::FfmpegDecoder(int outputRate) : outputRate_(outputRate) {}

// Also runs on a decoder whose opening stopped halfway: each of these calls accepts a pointer that
// is still null. The container holds `this` for its interrupt callback, so it has to be closed
// here, while the members that callback reads still exist.
FfmpegDecoder::~FfmpegDecoder() {
    swr_free(&resampler_);
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    avcodec_free_context(&codec_);
    avformat_close_input(&format_);
}

std::unique_ptr<FfmpegDecoder> FfmpegDecoder::Open(const std::string& path, OpenerFamily family, int outputRate,
                                                   int& error) {
    // Damaged files are reported through the error code only, and no single buffer of one may ask
    // for more than LargestAllocation.
    static const bool configured = (av_log_set_level(AV_LOG_QUIET), av_max_alloc(LargestAllocation), true);
    (void)configured;
    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<FfmpegDecoder> decoder(new FfmpegDecoder(outputRate));
    error = decoder->openFile(path, family);
    // The opening deadline must not stay behind, or the callback would stop later work as soon as
    // it passed.
    decoder->deadline_ = Clock::time_point::max();
    return error == modBass::ErrorOk ? std::move(decoder) : nullptr;
}

// A nonzero result makes FFmpeg give up a blocking operation. The abort flag is not cleared again,
// so an aborted decoder decodes nothing further; with the deadline at its maximum only that flag
// counts.
int FfmpegDecoder::InterruptRequested(void* self) {
    auto* decoder = static_cast<FfmpegDecoder*>(self);
    return decoder->aborted_ || Clock::now() > decoder->deadline_;
}

int FfmpegDecoder::openFile(const std::string& path, OpenerFamily family) {
    // One limit for both container attempts and the stream analysis together, not a fresh one for
    // each.
    deadline_ = Clock::now() + OpenTimeLimit;
    const FileSignature signature = ReadFileSignature(path);
    if (!openContainer(path, signature.demuxer))
        return modBass::ErrorFileForm;
    // When the headers suffice, the short circuit skips the analysis, which reads and may decode
    // packets.
    if (!takeFromHeaders(signature) && avformat_find_stream_info(format_, nullptr) < 0)
        return modBass::ErrorFileForm;
    streamIndex_ = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (streamIndex_ < 0)
        return modBass::ErrorFileForm;
    const AVStream* stream = format_->streams[streamIndex_];
    const AVCodecParameters* parameters = stream->codecpar;
    // Decided before any codec is set up, so a file of another family is turned down cheaply.
    const auto type = AcceptedStreamType(family, format_->iformat->name, parameters->codec_id, parameters->codec_tag);
    if (!type)
        return modBass::ErrorFileForm;
    // Both values are relied on later: the rate is a divisor in the frame arithmetic, and the
    // resampler needs at least one channel.
    if (parameters->sample_rate <= 0 || parameters->ch_layout.nb_channels <= 0)
        return modBass::ErrorFormat;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    if (!codec)
        return modBass::ErrorCodec;
    codec_ = avcodec_alloc_context3(codec);
    packet_ = av_packet_alloc();
    frame_ = av_frame_alloc();
    if (!codec_ || !packet_ || !frame_ || avcodec_parameters_to_context(codec_, parameters) < 0)
        return modBass::ErrorMemory;
    // Decoding stays on the calling thread; FFmpeg starts no workers of its own.
    codec_->thread_count = 1;
    codec_->pkt_timebase = stream->time_base;
    if (avcodec_open2(codec_, codec, nullptr) < 0)
        return modBass::ErrorCodec;

    info_.rate = static_cast<std::uint32_t>(parameters->sample_rate);
    info_.channels = static_cast<std::uint32_t>(parameters->ch_layout.nb_channels);
    info_.streamType = *type;
    info_.sampleFlags = SampleFlagsOf(parameters->codec_id);
    // The raw figure counts the meaningful bits of a sample and may be smaller than its stored
    // width, so it goes first; the coded width is the fallback.
    info_.bitsPerSample = static_cast<std::uint32_t>(
        parameters->bits_per_raw_sample > 0 ? parameters->bits_per_raw_sample : parameters->bits_per_coded_sample);
    // A time base of one source frame, so rescaling yields frames. A duration of 2500 in units of
    // 1/1000 s at 44100 Hz becomes 110250. The container's duration is in microseconds instead,
    // hence the other call below; with neither known the length stays 0.
    const AVRational perFrame{1, parameters->sample_rate};
    if (stream->duration > 0)
        info_.lengthFrames = av_rescale_q(stream->duration, stream->time_base, perFrame);
    else if (format_->duration > 0)
        info_.lengthFrames = av_rescale(format_->duration, parameters->sample_rate, AV_TIME_BASE);
    return modBass::ErrorOk;
}

// Opens with the demuxer `named` by the file's signature, or, when there is none or it refuses the
// file, with the demuxer FFmpeg's full probe picks.
bool FfmpegDecoder::openContainer(const std::string& path, const std::string& named) {
    const AVInputFormat* demuxer = named.empty() ? nullptr : av_find_input_format(named.c_str());
    // Attempt 0 uses the named demuxer and attempt 1 lets FFmpeg probe; an unknown or empty name
    // starts at 1. Each attempt needs a new context because a failed open frees the one it was
    // given.
    for (int attempt = demuxer ? 0 : 1; attempt < 2; ++attempt) {
        format_ = avformat_alloc_context();
        if (!format_)
            return false;
        format_->interrupt_callback = {&FfmpegDecoder::InterruptRequested, this};
        if (avformat_open_input(&format_, path.c_str(), attempt == 0 ? demuxer : nullptr, nullptr) >= 0)
            return true;  // on failure format_ is freed and null
    }
    return false;
}

// The containers whose headers give rate, channels and length of their single audio stream need no
// packets read; for MPEG audio the first frame header gives the layer, rate and channels, which
// FFmpeg's stream analysis would decode a frame to learn. False when that analysis is needed.
bool FfmpegDecoder::takeFromHeaders(const FileSignature& signature) {
    static const char* const Described[] = {"mp3", "flac", "ogg", "wav", "aiff"};
    const auto named = [&](const char* name) { return std::strcmp(format_->iformat->name, name) == 0; };
    // A second stream, such as embedded cover art, sends the file to the full analysis.
    if (format_->nb_streams != 1 || std::none_of(std::begin(Described), std::end(Described), named))
        return false;
    AVStream* stream = format_->streams[0];
    AVCodecParameters* parameters = stream->codecpar;
    if (parameters->codec_type != AVMEDIA_TYPE_AUDIO || stream->duration <= 0)
        return false;
    if (named("mp3")) {
        // The demuxer may have come from the fallback probe while the signature named something
        // else; then there are no frame header values to use.
        if (signature.demuxer != "mp3" || signature.mpegRate <= 0)
            return false;
        static const AVCodecID Layers[] = {AV_CODEC_ID_MP1, AV_CODEC_ID_MP2, AV_CODEC_ID_MP3};
        // A signature of "mp3" carries a layer from 1 to 3, so layer 3 picks index 2, the MP3
        // codec.
        parameters->codec_id = Layers[signature.mpegLayer - 1];
        parameters->sample_rate = signature.mpegRate;
        av_channel_layout_uninit(&parameters->ch_layout);
        av_channel_layout_default(&parameters->ch_layout, signature.mpegChannels);
    }
    return parameters->codec_id != AV_CODEC_ID_NONE && parameters->sample_rate > 0 &&
           parameters->ch_layout.nb_channels > 0;
}

int FfmpegDecoder::Read(float* stereo, int frames) {
    deadline_ = Clock::now() + StepTimeLimit;
    // Frames left from the previous call come first, keeping the sound in order. The offset below
    // is doubled because each frame is two floats.
    std::size_t produced = pending_.TakeInto(stereo, std::size_t(frames));
    while (produced < std::size_t(frames) && decodeNextFrame())
        produced += pending_.TakeInto(stereo + produced * 2, std::size_t(frames) - produced);
    deadline_ = Clock::time_point::max();
    return int(produced);
}

// Runs the codec until pending_ holds something to take. False means the end, an error, an abort
// or an expired deadline, and Read then returns what it has.
bool FfmpegDecoder::decodeNextFrame() {
    while (!InterruptRequested(this)) {
        const int received = avcodec_receive_frame(codec_, frame_);
        if (received == 0) {
            const bool converted = convertFrame(frame_);
            av_frame_unref(frame_);
            if (!converted)
                return false;
            // A frame may yield nothing, being before a seek target or held back in the resampler;
            // that is not the end, so the loop goes on.
            if (!pending_.Empty())
                return true;
            continue;
        }
        // The codec has given its last frame, but the resampler may still hold a tail. It is
        // flushed once, and decoderDrained_ makes the next call report the end.
        if (received == AVERROR_EOF || (received == AVERROR(EAGAIN) && inputEnded_)) {
            if (decoderDrained_)
                return false;
            decoderDrained_ = true;
            flushResampler();
            return !pending_.Empty();
        }
        if (received != AVERROR(EAGAIN))
            return false;
        // End of file, a read error and an interrupt are all taken as the end of input. The null
        // packet tells the codec to hand out the frames it still buffers.
        if (av_read_frame(format_, packet_) < 0) {
            inputEnded_ = true;
            avcodec_send_packet(codec_, nullptr);
            continue;
        }
        if (packet_->stream_index == streamIndex_)
            avcodec_send_packet(codec_, packet_);  // a damaged packet is skipped, the next one tried
        av_packet_unref(packet_);
    }
    return false;
}

bool FfmpegDecoder::convertFrame(const AVFrame* frame) {
    const AVStream* stream = format_->streams[streamIndex_];
    const std::int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    // Timestamps are counted from the stream's start so that they match Seek's frame numbers. A
    // frame without one is assumed to follow the previous frame directly.
    const std::int64_t frameStart = frame->best_effort_timestamp != AV_NOPTS_VALUE
        ? av_rescale_q(frame->best_effort_timestamp - start, stream->time_base, AVRational{1, static_cast<int>(info_.rate)})
        : nextSourceFrame_;
    nextSourceFrame_ = frameStart + frame->nb_samples;
    std::int64_t dropSource = 0;
    if (skipUntilFrame_ >= 0) {
        if (nextSourceFrame_ <= skipUntilFrame_)
            return true;  // wholly before the seek target
        // The target lies inside this frame. With a target of 1000, a frame covering 0 to 1152 has
        // 1000 source frames to drop; once it is handled, skipping is over.
        dropSource = std::max<std::int64_t>(0, skipUntilFrame_ - frameStart);
        skipUntilFrame_ = -1;
    }
    if (!prepareResampler(frame))
        return false;
    // An upper bound that includes samples the resampler already holds, so the buffer fits
    // whatever swr_convert writes.
    const int capacity = swr_get_out_samples(resampler_, frame->nb_samples);
    if (capacity <= 0)
        return true;
    converted_.resize(static_cast<std::size_t>(capacity) * resamplerOutChannels_);
    auto* out = reinterpret_cast<std::uint8_t*>(converted_.data());
    const int got = swr_convert(resampler_, &out, capacity, const_cast<const std::uint8_t**>(frame->extended_data),
                                frame->nb_samples);
    if (got < 0)
        return false;
    // The drop is converted to output frames: 1000 at 44100 Hz is 1088 at 48000 Hz. The resampler
    // may return fewer than that, so the count is capped at what came out.
    appendConverted(static_cast<int>(std::min<std::int64_t>(got, dropSource * outputRate_ / info_.rate)), got);
    return true;
}

void FfmpegDecoder::appendConverted(int from, int to) {
    for (int i = from; i < to; ++i) {
        const float* sample = converted_.data() + static_cast<std::size_t>(i) * resamplerOutChannels_;
        pending_.Add(sample[0], resamplerOutChannels_ == 1 ? sample[0] : sample[1]);  // mono plays on both sides
    }
}

// Keeps the current resampler while rate, sample format and channel count stay the same, and
// builds another when a frame differs or Seek has freed it.
bool FfmpegDecoder::prepareResampler(const AVFrame* frame) {
    const int channels = frame->ch_layout.nb_channels;
    if (resampler_ && frame->sample_rate == resamplerInRate_ && frame->format == resamplerInFormat_ &&
        channels == resamplerInChannels_)
        return true;
    swr_free(&resampler_);
    if (channels <= 0 || frame->sample_rate <= 0)
        return false;
    AVChannelLayout in{};
    // Some sources give only a channel count; the usual layout for that count stands in, since
    // mixing needs to know the speakers.
    if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&in, channels);
    else if (av_channel_layout_copy(&in, &frame->ch_layout) < 0)
        return false;
    resamplerOutChannels_ = channels == 1 ? 1 : 2;
    AVChannelLayout out{};
    av_channel_layout_default(&out, resamplerOutChannels_);
    const int made = swr_alloc_set_opts2(&resampler_, &out, AV_SAMPLE_FMT_FLT, outputRate_, &in,
                                         static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&in);
    av_channel_layout_uninit(&out);
    if (made < 0 || swr_init(resampler_) < 0) {
        // Back to null, so that neither a later frame nor the flush uses a half-made resampler.
        swr_free(&resampler_);
        return false;
    }
    resamplerInRate_ = frame->sample_rate;
    resamplerInFormat_ = frame->format;
    resamplerInChannels_ = channels;
    return true;
}

void FfmpegDecoder::flushResampler() {
    // Null when no frame has been converted since opening or the last seek.
    if (!resampler_)
        return;
    const int capacity = swr_get_out_samples(resampler_, 0);
    if (capacity <= 0)
        return;
    converted_.resize(static_cast<std::size_t>(capacity) * resamplerOutChannels_);
    auto* out = reinterpret_cast<std::uint8_t*>(converted_.data());
    // Null input asks for the buffered tail. A negative error result makes the range empty, so
    // nothing is added.
    appendConverted(0, swr_convert(resampler_, &out, capacity, nullptr, 0));
}

bool FfmpegDecoder::Seek(std::int64_t sourceFrame) {
    const AVStream* stream = format_->streams[streamIndex_];
    const std::int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    const std::int64_t target =
        start + av_rescale_q(sourceFrame, AVRational{1, static_cast<int>(info_.rate)}, stream->time_base);
    deadline_ = Clock::now() + StepTimeLimit;
    // The backward flag asks for a position at or before the target; convertFrame drops the
    // surplus.
    const bool sought = av_seek_frame(format_, streamIndex_, target, AVSEEK_FLAG_BACKWARD) >= 0;
    deadline_ = Clock::time_point::max();
    // Besides discarding old sound, this takes the codec out of draining, so playback can resume
    // after the end was reached. Freeing the resampler keeps its buffered samples from leaking
    // into the new position.
    avcodec_flush_buffers(codec_);
    swr_free(&resampler_);
    pending_.Clear();
    inputEnded_ = false;
    decoderDrained_ = false;
    skipUntilFrame_ = sourceFrame;
    // If the first frame after the seek has no timestamp, it is taken to start exactly at the
    // target and nothing is dropped.
    nextSourceFrame_ = sourceFrame;
    return sought;
}
