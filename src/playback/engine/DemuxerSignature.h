#pragma once
// The demuxer a file's first bytes name, for the common audio containers. Opening with it spares
// FFmpeg's probe of every demuxer it knows, which costs more than the rest of opening a file.

#include <string>

// FFmpeg's name of the demuxer for the file at `path` ("mp3", "ogg", "flac", "wav", "aiff", "ape",
// "asf"), judged by its signature after any ID3v2 tags; empty when the bytes name none of them.
std::string DemuxerBySignature(const std::string& path);
