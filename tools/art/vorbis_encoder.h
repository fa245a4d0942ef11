// Ogg Vorbis files from float samples, with libvorbisenc's VBR mode.
#pragma once

#include <cstdint>
#include <vector>

namespace art
{
// samples: frames x channels, interleaved, each within -1..1. The file has
// one logical stream with the given serial and no comments but the vendor's;
// the same input gives the same bytes. pagePerPacket closes a page after
// every audio packet (many small pages, for tests of the page reader).
// Empty when the encoder refuses the format.
std::vector<uint8_t> encodeVorbis (const std::vector<float>& samples, int channels, int rate, float quality,
                                   uint32_t serial, bool pagePerPacket = false);
}
