#include "tests/media/ogg_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include <vorbis/vorbisenc.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace oggfixture
{
namespace
{
void appendPage (Bytes& out, const ogg_page& page)
{
    out.insert (out.end (), page.header, page.header + page.header_len);
    out.insert (out.end (), page.body, page.body + page.body_len);
}
}

Bytes encode (const Tone& tone)
{
    Bytes out;
    vorbis_info info;
    vorbis_info_init (&info);
    int setUp;
    {
#if defined(__SANITIZE_ADDRESS__)
        // libvorbisenc loses part of its set-up for six channels.
        __lsan::ScopedDisabler notALeakOfOurs;
#endif
        setUp = vorbis_encode_init_vbr (&info, tone.channels, tone.rate, 0.3f);
    }
    if (setUp != 0)
    {
        vorbis_info_clear (&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init (&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init (&dsp, &info);
    vorbis_block block;
    vorbis_block_init (&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init (&stream, 1234);

    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout (&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin (&stream, &header);
    ogg_stream_packetin (&stream, &commentHeader);
    ogg_stream_packetin (&stream, &codeHeader);
    ogg_page page;
    while (ogg_stream_flush (&stream, &page))
        appendPage (out, page);

    const double pi = std::acos (-1.0);
    long written = 0;
    bool ended = false;
    while (!ended)
    {
        long count = std::min (1024L, tone.frames - written);
        if (count > 0)
        {
            float** buffer = vorbis_analysis_buffer (&dsp, static_cast<int> (count));
            for (long i = 0; i < count; ++i)
            {
                double t = static_cast<double> (written + i) / tone.rate;
                float value = tone.amplitude * static_cast<float> (std::sin (2.0 * pi * tone.frequency * t));
                for (int c = 0; c < tone.channels; ++c)
                    buffer[c][i] = value;
            }
            written += count;
            vorbis_analysis_wrote (&dsp, static_cast<int> (count));
        }
        else
            vorbis_analysis_wrote (&dsp, 0);

        while (vorbis_analysis_blockout (&dsp, &block) == 1)
        {
            vorbis_analysis (&block, nullptr);
            vorbis_bitrate_addblock (&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket (&dsp, &packet))
            {
                ogg_stream_packetin (&stream, &packet);
                while (tone.pagePerPacket ? ogg_stream_flush (&stream, &page) : ogg_stream_pageout (&stream, &page))
                {
                    appendPage (out, page);
                    if (ogg_page_eos (&page))
                        ended = true;
                }
            }
        }
    }
    ogg_stream_clear (&stream);
    vorbis_block_clear (&block);
    vorbis_dsp_clear (&dsp);
    vorbis_comment_clear (&comment);
    vorbis_info_clear (&info);
    return out;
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
    return std::fclose (file) == 0 && ok;
}
}
