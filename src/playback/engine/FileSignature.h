#pragma once
// What a file's first bytes say about it, for the common audio containers. Opening with the
// demuxer they name spares FFmpeg's probe of every demuxer it knows, and for MPEG audio the first
// frame header gives what FFmpeg's stream analysis would otherwise decode a frame to learn.

#include <string>

struct FileSignature {
    // FFmpeg's name of the demuxer ("mp3", "ogg", "flac", "wav", "aiff", "ape", "asf"); empty when
    // the bytes name none of them.
    std::string demuxer;
    // For MPEG audio: the first frame's layer (1 to 3), sample rate and channel count.
    int mpegLayer = 0;
    int mpegRate = 0;
    int mpegChannels = 0;
};

// The signature of the file at `path`, judged after any ID3v2 tags.
FileSignature ReadFileSignature(const std::string& path);
