/*
 * Decodes Ogg Vorbis bytes from memory with vorbisfile and plays them as 16-bit samples through
 * OpenAL. Opening attaches the decoder to the bytes through callbacks and, for a sound decoded
 * whole, fills its buffer at once; a streamed sound gets its buffers when a play starts. Starting
 * takes one of a limited number of sources, the periodic update refills or ends the sound, and
 * stopping gives the source back and rewinds the decoder. These calls nest, which works because
 * the sound lock is recursive.
 */
#include "engine/media/sound.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include <AL/al.h>
#include <AL/alc.h>
#include <vorbis/vorbisfile.h>

#include "engine/media/sound_device.h"

namespace
{
// Changed only under the sound lock.
int g_liveSources = 0;

// Consecutive gaps in damaged data skipped before the data count as broken.
constexpr int kMaxHoles = 64;

ov_callbacks memoryCallbacks ()
{
    ov_callbacks callbacks;
    callbacks.read_func = &ZCSound::readCallback;
    // The seek entry goes through a lambda because ogg_int64_t and int64_t may be different types
    // of the same size, and then the function pointers would not match.
    callbacks.seek_func = [] (void* source, ogg_int64_t offset, int whence) {
        return ZCSound::seekCallback (source, offset, whence);
    };
    callbacks.close_func = &ZCSound::closeCallback;
    callbacks.tell_func = &ZCSound::tellCallback;
    return callbacks;
}
}

// --- decoder callbacks ---

size_t ZCSound::readCallback (void* destination, size_t size, size_t count, void* source)
{
    auto* memory = static_cast<MemorySource*> (source);
    if (!memory || !destination || memory->readPosition >= memory->size)
        return 0;
    // A product that overflows size_t becomes SIZE_MAX, so the clamp below still limits the copy
    // to what is left. With size 1, count 8 and 4 bytes left, wanted is 8 and 4 bytes are copied.
    size_t wanted = size * count;
    if (count != 0 && wanted / count != size)
        wanted = SIZE_MAX;
    size_t left = memory->size - memory->readPosition;
    size_t copied = wanted < left ? wanted : left;
    std::memcpy (destination, memory->data + memory->readPosition, copied);
    memory->readPosition += static_cast<uint32_t> (copied);
    return copied;
}

// The bounds are tested on offset itself, since base + offset could overflow for a wild offset. A
// position equal to the size is accepted: with 100 bytes, SEEK_END and offset 0 give position 100,
// where the next read returns 0.
int ZCSound::seekCallback (void* source, int64_t offset, int whence)
{
    auto* memory = static_cast<MemorySource*> (source);
    if (!memory)
        return -1;
    int64_t base;
    switch (whence)
    {
    case SEEK_SET:
        base = 0;
        break;
    case SEEK_CUR:
        base = memory->readPosition;
        break;
    case SEEK_END:
        base = memory->size;
        break;
    default:
        return -1;
    }
    // Offsets come from the Ogg bytes: a position outside the data is refused.
    if (offset < -base || offset > static_cast<int64_t> (memory->size) - base)
        return -1;
    memory->readPosition = static_cast<uint32_t> (base + offset);
    return 0;
}

long ZCSound::tellCallback (void* source)
{
    auto* memory = static_cast<MemorySource*> (source);
    return memory ? static_cast<long> (memory->readPosition) : -1;
}

int ZCSound::closeCallback (void*)
{
    return 0; // the repository owns the bytes
}

int ZCSound::liveSourceCount ()
{
    ZCSoundLockGuard lock;
    return g_liveSources;
}

// --- life cycle ---

int ZCSound::open (const void* oggData, unsigned size, int count, bool whole)
{
    bufferCount = count;
    memory.data = static_cast<const unsigned char*> (oggData);
    memory.size = size;
    memory.readPosition = 0;
    decodeWhole = whole;
    if (decoder || !oggData)
        return -112;

    // The decoder keeps the address of memory as its data source, so this object has to stay where
    // it is while the decoder exists.
    decoder = new OggVorbis_File;
    // A failed open clears the decoder itself.
    if (ov_open_callbacks (&memory, decoder, nullptr, 0, memoryCallbacks ()) != 0)
    {
        delete decoder;
        decoder = nullptr;
        return -112;
    }
    memory.comment = ov_comment (decoder, -1);
    memory.info = ov_info (decoder, -1);
    // More than two channels would need a buffer format (and room) of their own.
    if (!memory.info || memory.info->channels < 1 || memory.info->channels > 2 || memory.info->rate < 1 ||
        memory.info->rate > INT_MAX)
        return -112;
    channels = memory.info->channels;
    format = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    sampleRate = static_cast<int> (memory.info->rate);
    playing = false;

    if (decodeWhole)
    {
        // ov_pcm_total counts samples per channel and is negative on failure. Four bytes for each
        // are enough for stereo: 441000 samples reserve 1764000 bytes, which stereo fills, while
        // mono fills 882000 and ends when ov_read returns 0.
        ogg_int64_t samples = ov_pcm_total (decoder, -1);
        if (samples < 1 || samples > INT_MAX / 4)
            return -112;
        chunkSize = static_cast<int> (samples * 4);
    }
    else
        chunkSize = kStreamChunkSize;
    decodeBuffer = static_cast<unsigned char*> (std::malloc (static_cast<size_t> (chunkSize)));
    if (!decodeBuffer)
        return -112;

    // Nothing else knows this sound yet; from here on it touches OpenAL.
    ZCSoundLockGuard lock;
    // Without a current context the open still succeeds, but context stays null and play refuses
    // to start.
    context = alcGetCurrentContext ();
    if (!context)
        return 1;
    alGetError ();
    if (decodeWhole)
    {
        alGenBuffers (2, buffers);
        if (alGetError () != AL_NO_ERROR)
        {
            buffers[0] = buffers[1] = 0;
            return -112;
        }
        int filled = fillBuffer (buffers[0]);
        if (filled < 0)
            return -112;
        decodedBytes = filled;
    }
    return 1;
}

ZCSound::~ZCSound ()
{
    // The source must go first: OpenAL refuses to delete a buffer that is still attached to a
    // source. A streamed sound's buffers go with its source, so only the whole-decoded pair is
    // left for the end.
    stop ();
    if (decoder)
    {
        ov_clear (decoder);
        delete decoder;
        decoder = nullptr;
    }
    std::free (decodeBuffer);
    decodeBuffer = nullptr;
    if (decodeWhole && (buffers[0] || buffers[1]))
    {
        alDeleteBuffers (2, buffers);
        alGetError ();
    }
}

void ZCSound::destroy ()
{
    ZCSoundLockGuard lock;
    delete this;
}

int ZCSound::getChannels () const
{
    return channels;
}

// --- decoding ---

int ZCSound::fillBuffer (unsigned buffer)
{
    if (!decoder || !decodeBuffer)
        return -1;
    int filled = 0;
    int holes = 0;
    while (filled < chunkSize)
    {
        int bitstream = 0;
        // ov_read may return far less than asked for, so the loop requests the remainder: after
        // 4096 of 48000 bytes it asks for 43904.
        long got = ov_read (decoder, reinterpret_cast<char*> (decodeBuffer) + filled, chunkSize - filled, 0, 2, 1,
                            &bitstream);
        if (got == 0)
            break;
        // Only gaps in a row count: the 64th is still skipped, the 65th falls through to the error
        // return. That return comes before the upload, so what this call had decoded is dropped.
        if (got == OV_HOLE && ++holes <= kMaxHoles)
            continue; // a gap in damaged data: the rest still decodes
        if (got < 0)
            return static_cast<int> (got);
        holes = 0;
        filled += static_cast<int> (got);
    }
    if (filled > 0)
    {
        alBufferData (buffer, format, decodeBuffer, filled, sampleRate);
        alGetError ();
    }
    return filled;
}

void ZCSound::rewind ()
{
    if (decoder)
        ov_pcm_seek (decoder, 0);
    streamEnded = false;
}

// --- playing ---

bool ZCSound::play ()
{
    if (!context)
        return false;
    ZCSoundLockGuard lock;
    // The flag stays set after the last sample until update calls stop, so a play in between still
    // returns true here.
    if (playing)
        return true;
    if (g_liveSources >= kMaxSources)
        return false; // silent; a later play tries again

    alGetError ();
    alGenSources (1, &source);
    if (alGetError () != AL_NO_ERROR)
    {
        source = 0;
        return false;
    }
    ++g_liveSources;
    playing = true;
    playTime = 0.0f;
    lastUpdate = std::chrono::steady_clock::now ();
    streamEnded = false;

    if (decodeWhole)
        alSourcei (source, AL_BUFFER, static_cast<ALint> (buffers[0]));
    else
    {
        alGenBuffers (2, buffers);
        if (alGetError () != AL_NO_ERROR)
        {
            buffers[0] = buffers[1] = 0;
            // Here and below, stop undoes a partial start: it rewinds the decoder, deletes the
            // source and the stream buffers, and lowers the count.
            stop ();
            return false;
        }
        // Both buffers carry data before they are queued: a refill queued
        // behind an empty buffer is refused.
        int first = fillBuffer (buffers[0]);
        if (first <= 0)
        {
            stop ();
            return false;
        }
        alSourceQueueBuffers (source, 1, &buffers[0]);
        if (fillBuffer (buffers[1]) > 0)
            alSourceQueueBuffers (source, 1, &buffers[1]);
        else
            streamEnded = true;
    }
    alSourcePlay (source);
    if (alGetError () != AL_NO_ERROR)
        stop ();
    return false;
}

void ZCSound::deleteSource ()
{
    alSourceStop (source);
    alDeleteSources (1, &source);
    source = 0;
    --g_liveSources;
    if (!decodeWhole && (buffers[0] || buffers[1]))
    {
        alDeleteBuffers (2, buffers);
        buffers[0] = buffers[1] = 0;
    }
    alGetError ();
}

void ZCSound::stop ()
{
    ZCSoundLockGuard lock;
    if (!context || !source)
        return;
    // play does not rewind by itself; it relies on this to start from the first sample.
    rewind ();
    deleteSource ();
    playing = false;
}

void ZCSound::restart ()
{
    // Holding the lock across both calls keeps the sound thread's update from running between
    // them. The stop is needed because play returns at once for a sound marked as playing.
    ZCSoundLockGuard lock;
    stop ();
    play ();
}

bool ZCSound::isPlaying ()
{
    ZCSoundLockGuard lock;
    if (!source || !playing)
        return false;
    ALint state = 0;
    alGetSourcei (source, AL_SOURCE_STATE, &state);
    alGetError ();
    return state == AL_PLAYING;
}

bool ZCSound::setGain (float gain)
{
    // Every implementation then plays a stored volume above 1 at full gain.
    if (!(gain > 0.0f))
        gain = 0.0f;
    else if (gain > 1.0f)
        gain = 1.0f;
    ZCSoundLockGuard lock;
    if (!source)
        return false;
    alSourcef (source, AL_GAIN, gain);
    alGetError ();
    return true;
}

float ZCSound::elapsedSinceUpdate ()
{
    auto now = std::chrono::steady_clock::now ();
    float elapsed = std::chrono::duration<float> (now - lastUpdate).count ();
    lastUpdate = now;
    return elapsed;
}

void ZCSound::update ()
{
    ZCSoundLockGuard lock;
    if (!context || !source || !playing)
        return;
    if (decodeWhole)
    {
        if (!isPlaying ())
            stop ();
        return;
    }

    alGetError ();
    ALint processed = 0;
    alGetSourcei (source, AL_BUFFERS_PROCESSED, &processed);
    if (alGetError () != AL_NO_ERROR)
    {
        stop ();
        return;
    }
    // Every played buffer is refilled: a source that ran dry restarts on its
    // queue, which must then hold new data only.
    for (; processed > 0 && !streamEnded; --processed)
    {
        ALuint buffer = 0;
        // Unqueuing yields the oldest played buffer; queued again, it goes to the end, so the
        // samples stay in order.
        alSourceUnqueueBuffers (source, 1, &buffer);
        if (alGetError () != AL_NO_ERROR)
            break;
        // The end of the data (or data that no longer decode): what is
        // queued still plays out.
        if (fillBuffer (buffer) <= 0)
        {
            streamEnded = true;
            break;
        }
        alSourceQueueBuffers (source, 1, &buffer);
        alGetError ();
    }

    ALint state = 0;
    alGetSourcei (source, AL_SOURCE_STATE, &state);
    alGetError ();
    if (streamEnded)
    {
        if (state != AL_PLAYING)
            stop ();
        return;
    }
    // A source stops by itself when its queue runs dry before a refill. Its played buffers have
    // just been refilled, so it is set going again with the decoder's next data.
    if (playTime != 0.0f && state != AL_PLAYING)
        alSourcePlay (source);
    playTime += elapsedSinceUpdate ();
}
