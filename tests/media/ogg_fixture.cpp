/*
 * Makes Ogg Vorbis test data in memory and damages it in controlled ways. A tone becomes
 * interleaved float samples and then a complete encoded file, which can be cut short, overwritten
 * with repeatable noise or split into pages. Split pages can be edited, dropped or reordered and
 * joined into one byte string again; a page whose granule changes gets a fresh checksum, so that
 * an Ogg reader does not discard it as corrupt.
 */
#include "tests/media/ogg_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include <ogg/ogg.h>

#include "tools/art/vorbis_encoder.h"

namespace oggfixture
{
Bytes encode (const Tone& tone)
{
    const double pi = std::acos (-1.0);
    std::vector<float> samples;
    samples.reserve (static_cast<size_t> (std::max (0L, tone.frames)) * static_cast<size_t> (std::max (0, tone.channels)));
    for (long i = 0; i < tone.frames; ++i)
    {
        const double t = static_cast<double> (i) / tone.rate;
        // Each channel gets this same value, so the interleaved buffer holds frames x channels
        // floats.
        const float value = tone.amplitude * static_cast<float> (std::sin (2.0 * pi * tone.frequency * t));
        for (int c = 0; c < tone.channels; ++c)
            samples.push_back (value);
    }
    return art::encodeVorbis (samples, tone.channels, tone.rate, 0.3f, 1234, tone.pagePerPacket);
}

Bytes truncated (const Bytes& file, size_t keep)
{
    return Bytes (file.begin (), file.begin () + static_cast<long> (std::min (keep, file.size ())));
}

Bytes garbled (const Bytes& file, size_t offset, unsigned seed)
{
    Bytes copy = file;
    std::mt19937 random (seed);
    for (size_t i = offset; i < copy.size (); ++i)
        copy[i] = static_cast<unsigned char> (random ());
    return copy;
}

std::vector<Bytes> pages (const Bytes& file)
{
    std::vector<Bytes> out;
    size_t at = 0;
    // Header: "OggS", version, type, granule (8), serial (4), sequence (4),
    // checksum (4), segment count, then the segment table.
    while (at + 27 <= file.size ())
    {
        size_t segments = file[at + 26];
        if (at + 27 + segments > file.size ())
            break;
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i)
            body += file[at + 27 + i];
        // A segment table of 255 and 10 gives a body of 265 bytes and a page of 27 + 2 + 265 =
        // 294.
        size_t length = 27 + segments + body;
        if (at + length > file.size ())
            break;
        out.emplace_back (file.begin () + static_cast<long> (at), file.begin () + static_cast<long> (at + length));
        at += length;
    }
    return out;
}

Bytes join (const std::vector<Bytes>& parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert (out.end (), part.begin (), part.end ());
    return out;
}

void setGranule (Bytes& page, int64_t granule)
{
    for (int i = 0; i < 8; ++i)
        page[6 + i] = static_cast<unsigned char> (static_cast<uint64_t> (granule) >> (8 * i));
    // The checksum covers the header too, so it is computed after the granule bytes are in place.
    ogg_page view;
    size_t headerLength = 27 + page[26];
    view.header = page.data ();
    view.header_len = static_cast<long> (headerLength);
    view.body = page.data () + headerLength;
    view.body_len = static_cast<long> (page.size () - headerLength);
    ogg_page_checksum_set (&view);
}

bool writeFile (const std::string& path, const Bytes& bytes)
{
    std::FILE* file = std::fopen (path.c_str (), "wb");
    if (!file)
        return false;
    bool ok = std::fwrite (bytes.data (), 1, bytes.size (), file) == bytes.size ();
    // fclose comes first so that the file is closed even after a short write; it also reports
    // bytes that fail to flush.
    return std::fclose (file) == 0 && ok;
}
}
