#include "FileSignature.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

using Head = std::array<unsigned char, 16>;

bool StartsWith(const Head& head, const char* text, std::size_t offset = 0) {
    return std::memcmp(head.data() + offset, text, std::strlen(text)) == 0;
}

// An MPEG audio frame header: sync, a version (1 is reserved), a layer (0 is reserved; AAC's ADTS
// shares the sync but has layer 0), a bit rate index other than 15 and a rate index other than 3.
bool IsMpegAudioFrame(const Head& head) {
    return head[0] == 0xFF && (head[1] & 0xE0) == 0xE0 && (head[1] & 0x18) != 0x08 && (head[1] & 0x06) != 0 &&
           (head[2] & 0xF0) != 0xF0 && (head[2] & 0x0C) != 0x0C;
}

void ReadMpegFrame(const Head& head, FileSignature& signature) {
    static const int Rates[4][3] = {{11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    signature.mpegLayer = 4 - ((head[1] >> 1) & 3);
    signature.mpegRate = Rates[(head[1] >> 3) & 3][(head[2] >> 2) & 3];
    signature.mpegChannels = (head[3] >> 6) == 3 ? 1 : 2;
}

// Size of the ID3v2 tag at the start of `head` (header, body and footer), 0 when there is none.
long Id3v2Size(const Head& head) {
    if (!StartsWith(head, "ID3") || ((head[6] | head[7] | head[8] | head[9]) & 0x80))
        return 0;
    const long body = (long(head[6]) << 21) | (long(head[7]) << 14) | (long(head[8]) << 7) | long(head[9]);
    return 10 + body + ((head[5] & 0x10) ? 10 : 0);
}

std::string NameOf(const Head& head) {
    static const unsigned char AsfGuid[] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11};
    if (StartsWith(head, "fLaC")) return "flac";
    if (StartsWith(head, "OggS")) return "ogg";
    if (StartsWith(head, "RIFF") && StartsWith(head, "WAVE", 8)) return "wav";
    if (StartsWith(head, "FORM") && (StartsWith(head, "AIFF", 8) || StartsWith(head, "AIFC", 8))) return "aiff";
    if (StartsWith(head, "MAC ")) return "ape";
    if (std::memcmp(head.data(), AsfGuid, sizeof AsfGuid) == 0) return "asf";
    if (IsMpegAudioFrame(head)) return "mp3";
    return {};
}

FileSignature SignatureOf(const Head& head) {
    FileSignature signature;
    signature.demuxer = NameOf(head);
    if (signature.demuxer == "mp3")
        ReadMpegFrame(head, signature);
    return signature;
}

}  // namespace

FileSignature ReadFileSignature(const std::string& path) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    Head head{};
    if (!file || std::fread(head.data(), 1, head.size(), file.get()) != head.size())
        return {};
    // A tag in front names nothing; what follows it does (also FLAC files carry ID3v2 tags).
    if (const long tag = Id3v2Size(head); tag > 0) {
        head = Head{};
        if (std::fseek(file.get(), tag, SEEK_SET) != 0 || std::fread(head.data(), 1, head.size(), file.get()) != head.size())
            return {};
        return Id3v2Size(head) > 0 ? FileSignature{} : SignatureOf(head);
    }
    return SignatureOf(head);
}
