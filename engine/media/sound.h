// One Ogg Vorbis file held in memory, played through one OpenAL source:
// either decoded completely into one buffer when it is opened, or streamed
// through two buffers that the sound thread refills while it plays.
//
// Every play, stop, update and destruction holds the sound lock, and so does
// the part of open that touches OpenAL.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>

struct OggVorbis_File;
struct vorbis_comment;
struct vorbis_info;

class ZCSound
{
public:
    // At most this many OpenAL sources exist at once.
    static constexpr int kMaxSources = 16;
    // Decode buffer of a streamed sound: 0.27 s of 44.1 kHz stereo.
    static constexpr int kStreamChunkSize = 48000;

    // The Ogg bytes the decoder reads, through the callbacks below.
    struct MemorySource
    {
        vorbis_comment* comment = nullptr;
        vorbis_info* info = nullptr;
        const unsigned char* data = nullptr; // owned by the resource repository
        uint32_t size = 0;
        uint32_t readPosition = 0;
    };

    ZCSound () = default;
    ZCSound (const ZCSound&) = delete;
    ZCSound& operator= (const ZCSound&) = delete;

    // Opens the decoder on the bytes (which must outlive the sound): 1, or
    // -112 when they are not an Ogg Vorbis stream of one or two channels, or
    // a whole decode cannot be made.
    int open (const void* oggData, unsigned size, int bufferCount, bool decodeWhole);
    // Starts the sound from the beginning when it is not playing. True only
    // when it was already playing; false also when no source is free (the
    // sound stays silent and not playing; a later play tries again).
    bool play ();
    // Stops and rewinds; nothing without a source.
    void stop ();
    void restart ();
    bool isPlaying ();
    // Sets the source's AL_GAIN to gain clamped to [0, 1] (NaN: 0), under the
    // sound lock: true, or false when the sound has no source now.
    bool setGain (float gain);
    // The sound thread's pass: refills a stream, ends a finished sound.
    void update ();
    // Stops the sound, frees everything and deletes the object.
    void destroy ();

    // The decoder callbacks over a MemorySource.
    static size_t readCallback (void* destination, size_t size, size_t count, void* source);
    // 0, or -1 for an unknown origin or a position outside [0, data size].
    static int seekCallback (void* source, int64_t offset, int whence);
    static long tellCallback (void* source);
    static int closeCallback (void* source);

    // OpenAL sources that exist now.
    static int liveSourceCount ();

    int getChannels () const;
    int getSampleRate () const { return sampleRate; }
    bool isDecodedWhole () const { return decodeWhole; }
    int getChunkSize () const { return chunkSize; }
    // Bytes uploaded to the whole-decoded buffer.
    int getDecodedBytes () const { return decodedBytes; }
    // The Ogg bytes given to open.
    const void* getData () const { return memory.data; }
    // Read under the sound lock (the sound manager sets the gain through it).
    unsigned getSource () const { return source; }

    int chunkSize = 0;
    OggVorbis_File* decoder = nullptr;  // owned; null until open succeeds
    int bufferCount = 1;                // stored, not otherwise used
    unsigned char* decodeBuffer = nullptr; // chunkSize bytes, owned
    float playTime = 0.0f;              // seconds a stream has played
    MemorySource memory;
    int format = 0;                     // AL_FORMAT_MONO16 or AL_FORMAT_STEREO16
    unsigned source = 0;                // 0: none
    unsigned buffers[2] {0, 0};
    int sampleRate = 0;
    bool decodeWhole = false;
    // Read without the lock by the sound manager's music sequence.
    std::atomic<bool> playing {false};
    void* context = nullptr;            // the OpenAL context current at open; none: never plays

private:
    ~ZCSound ();

    // Decodes up to chunkSize bytes and uploads them to buffer: the byte
    // count (0 at the end of the stream), or a fatal decoder error (< 0).
    int fillBuffer (unsigned buffer);
    // Back to sample 0.
    void rewind ();
    void deleteSource ();
    // Seconds since the previous call (0 on the first after a play).
    float elapsedSinceUpdate ();

    int channels = 0;
    int decodedBytes = 0;
    bool streamEnded = false; // no more data to queue; stop once the queue drains
    std::chrono::steady_clock::time_point lastUpdate;
};
