/*
 * Encodes interleaved float samples into an Ogg Vorbis file held in memory. Three header packets
 * go out first, then the audio passes in chunks through analysis, the bitrate stage and the Ogg
 * stream, whose finished pages are appended to the result. A zero-length write marks the end of
 * the input, and the loop runs until the page flagged as the last has been appended.
 */
#include "tools/art/vorbis_encoder.h"

#include <algorithm>

#include <vorbis/vorbisenc.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace art
{
namespace
{
// The page points into memory owned by the Ogg stream, so it is copied before the next call on
// that stream.
void appendPage (std::vector<uint8_t>& out, const ogg_page& page)
{
    out.insert (out.end (), page.header, page.header + page.header_len);
    out.insert (out.end (), page.body, page.body + page.body_len);
}
}

std::vector<uint8_t> encodeVorbis (const std::vector<float>& samples, int channels, int rate, float quality,
                                   uint32_t serial, bool pagePerPacket)
{
    std::vector<uint8_t> out;
    vorbis_info info;
    vorbis_info_init (&info);
    // Starting at -1 sends a channel count below 1 down the refusal path, which also keeps it from
    // the division by channels below.
    int setUp = -1;
    if (channels >= 1)
    {
#if defined(__SANITIZE_ADDRESS__)
        // libvorbisenc loses part of its set-up for six channels.
        __lsan::ScopedDisabler notALeakOfOurs;
#endif
        setUp = vorbis_encode_init_vbr (&info, channels, rate, quality);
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
    // The mask drops the top bit to keep the int non-negative: 0x80000001 becomes 1.
    ogg_stream_init (&stream, static_cast<int> (serial & 0x7FFFFFFFu));

    ogg_packet identification, commentHeader, codebooks;
    vorbis_analysis_headerout (&dsp, &comment, &identification, &commentHeader, &codebooks);
    ogg_stream_packetin (&stream, &identification);
    ogg_stream_packetin (&stream, &commentHeader);
    ogg_stream_packetin (&stream, &codebooks);
    ogg_page page;
    // The headers on pages of their own, as decoders expect.
    while (ogg_stream_flush (&stream, &page))
        appendPage (out, page);

    // Integer division drops an incomplete last frame: 7 samples in 2 channels make 3 frames.
    const long frames = static_cast<long> (samples.size ()) / channels;
    long written = 0;
    bool ended = false;
    while (!ended)
    {
        // 2500 frames go in as 1024, 1024 and 452; the next count is 0 and signals the end.
        long count = std::min (1024L, frames - written);
        if (count > 0)
        {
            float** buffer = vorbis_analysis_buffer (&dsp, static_cast<int> (count));
            for (long i = 0; i < count; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = samples[static_cast<size_t> ((written + i) * channels + c)];
            written += count;
            vorbis_analysis_wrote (&dsp, static_cast<int> (count));
        }
        else
            vorbis_analysis_wrote (&dsp, 0); // end of stream

        while (vorbis_analysis_blockout (&dsp, &block) == 1)
        {
            vorbis_analysis (&block, nullptr);
            vorbis_bitrate_addblock (&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket (&dsp, &packet))
            {
                ogg_stream_packetin (&stream, &packet);
                // Flushing closes a page at once, whereas pageout waits until enough data has
                // gathered or the stream ends.
                while (pagePerPacket ? ogg_stream_flush (&stream, &page) : ogg_stream_pageout (&stream, &page))
                {
                    appendPage (out, page);
                    if (ogg_page_eos (&page))
                        ended = true;
                }
            }
        }
    }
    // The block and the analysis state refer to info, so info is cleared last.
    ogg_stream_clear (&stream);
    vorbis_block_clear (&block);
    vorbis_dsp_clear (&dsp);
    vorbis_comment_clear (&comment);
    vorbis_info_clear (&info);
    return out;
}
}
