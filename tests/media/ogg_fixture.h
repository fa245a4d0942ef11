// Ogg Vorbis files made in the test: sine tones encoded with libvorbisenc,
// and damaged copies of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace oggfixture
{
using Bytes = std::vector<unsigned char>;

struct Tone
{
    int channels = 1;
    int rate = 22050;
    long frames = 11025;       // samples per channel
    double frequency = 440.0;  // Hz
    float amplitude = 0.5f;
    bool pagePerPacket = false; // many small pages instead of a few large ones
};

// The tone as an Ogg Vorbis file (one logical stream).
Bytes encode (const Tone& tone);
// The first keep bytes.
Bytes truncated (const Bytes& file, size_t keep);
// A copy whose bytes from offset on are overwritten with noise.
Bytes garbled (const Bytes& file, size_t offset, unsigned seed = 7);
// The file cut into its Ogg pages, and put together again.
std::vector<Bytes> pages (const Bytes& file);
Bytes join (const std::vector<Bytes>& pages);
// Sets a page's granule position and its checksum to match.
void setGranule (Bytes& page, int64_t granule);
// Writes bytes to path; false on failure.
bool writeFile (const std::string& path, const Bytes& bytes);
}
