#include <gtest/gtest.h>

#include <AL/al.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>

#include "engine/media/sound.h"
#include "engine/media/sound_device.h"
#include "engine/platform/application.h"
#include "tests/common/time_limit.h"
#include "tests/media/ogg_fixture.h"
#include "tests/media/sound_fixture.h"

using oggfixture::Bytes;
using oggfixture::Tone;
using soundtest::SoundTest;

namespace
{
using Clock = std::chrono::steady_clock;

// Calls update every 10 ms while the sound plays, then the seconds since
// from (taken before the play, so that no stall of this thread between the
// play and the first update shortens them). Sound plays in real time, so a
// sound can never stop sooner than its length after from; on a loaded machine
// it may take longer, and the limit is only there for one that never stops.
double pumpUntilStopped (ZCSoundDevice* device, ZCSound* sound, Clock::time_point from)
{
    const auto end = Clock::now () + zctest::timeLimit (std::chrono::seconds (30));
    while ((sound->isPlaying () || sound->source != 0) && Clock::now () < end)
    {
        device->update ();
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
    return std::chrono::duration<double> (Clock::now () - from).count ();
}

ALint queuedBuffers (ZCSound* sound)
{
    ALint queued = 0;
    alGetSourcei (sound->source, AL_BUFFERS_QUEUED, &queued);
    return queued;
}
}

// Offsets in the Ogg bytes steer these: every position stays inside the data.
TEST (SoundDecoderCallbacks, ReadSeekAndTellStayInsideTheData)
{
    const char text[] = "0123456789";
    ZCSound::MemorySource source;
    source.data = reinterpret_cast<const unsigned char*> (text);
    source.size = 10;

    enum Op { Read, Seek };
    struct Step
    {
        Op op;
        int64_t amount; // bytes to read, or the seek offset
        int whence;
        long result;    // bytes read, or the seek result
        long position;  // tell afterwards
        const char* bytes;
    };
    const Step steps[] = {
        {Read, 4, 0, 4, 4, "0123"},
        {Seek, 2, SEEK_CUR, 0, 6, nullptr},
        {Read, 10, 0, 4, 10, "6789"},
        {Read, 1, 0, 0, 10, ""},               // at the end
        {Seek, -3, SEEK_END, 0, 7, nullptr},
        {Seek, 1, SEEK_END, -1, 7, nullptr},   // past the end
        {Seek, -8, SEEK_CUR, -1, 7, nullptr},  // before the start
        {Seek, 3, SEEK_CUR, 0, 10, nullptr},   // exactly the end
        {Seek, 11, SEEK_SET, -1, 10, nullptr},
        {Seek, -1, SEEK_SET, -1, 10, nullptr},
        {Seek, INT64_MAX, SEEK_CUR, -1, 10, nullptr},
        {Seek, INT64_MIN, SEEK_END, -1, 10, nullptr},
        {Seek, 0, 3, -1, 10, nullptr},         // no such origin
        {Seek, 8, SEEK_SET, 0, 8, nullptr},
        {Read, 5, 0, 2, 10, "89"},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE (std::to_string (step.op) + " " + std::to_string (step.amount) + " " + std::to_string (step.whence));
        if (step.op == Read)
        {
            char out[16] = {};
            EXPECT_EQ (static_cast<long> (ZCSound::readCallback (out, 1, static_cast<size_t> (step.amount), &source)),
                       step.result);
            EXPECT_STREQ (out, step.bytes);
        }
        else
            EXPECT_EQ (ZCSound::seekCallback (&source, step.amount, step.whence), step.result);
        EXPECT_EQ (ZCSound::tellCallback (&source), step.position);
    }

    // A size times count that overflows is still bounded by the data.
    char out[16] = {};
    ASSERT_EQ (ZCSound::seekCallback (&source, 0, SEEK_SET), 0);
    EXPECT_EQ (ZCSound::readCallback (out, SIZE_MAX / 2 + 1, 2, &source), 10u);
    // A position left past the end reads nothing.
    source.readPosition = 20;
    EXPECT_EQ (ZCSound::readCallback (out, 1, 4, &source), 0u);
    EXPECT_EQ (ZCSound::closeCallback (&source), 0);
}

TEST_F (SoundTest, WholeDecodeSizesTheChunkFromTheLengthAndUploadsWhatItDecoded)
{
    struct Case
    {
        int channels;
        int rate;
        long frames;
        int format;
    };
    const Case cases[] = {
        {1, 22050, 15000, AL_FORMAT_MONO16},    // 0.68 s
        {2, 44100, 66150, AL_FORMAT_STEREO16},  // 1.5 s
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.channels);
        ZCSound* sound = make (oggfixture::encode (Tone {c.channels, c.rate, c.frames}), true);
        ASSERT_NE (sound, nullptr);
        EXPECT_EQ (sound->getChannels (), c.channels);
        EXPECT_EQ (sound->getSampleRate (), c.rate);
        EXPECT_EQ (sound->format, c.format);
        EXPECT_EQ (sound->getChunkSize (), c.frames * 4) << "total samples per channel x 4";
        EXPECT_EQ (sound->getDecodedBytes (), c.frames * 2 * c.channels);
        EXPECT_NE (sound->buffers[0], 0u);
        EXPECT_FALSE (sound->playing);
    }
    ZCSound* streamed = make (oggfixture::encode (Tone {2, 44100, 44100}), false);
    ASSERT_NE (streamed, nullptr);
    EXPECT_EQ (streamed->getChunkSize (), ZCSound::kStreamChunkSize);
    EXPECT_EQ (streamed->buffers[0], 0u) << "a stream makes its buffers when it plays";
    EXPECT_EQ (device->soundCount (), 3u);
}

TEST_F (SoundTest, DataThatIsNoPlayableStreamIsRefused)
{
    const Bytes mono = oggfixture::encode (Tone {1, 22050, 11025});
    ASSERT_GT (mono.size (), 4000u);
    // The last page claims that no sample ends there: no length to decode.
    std::vector<Bytes> pages = oggfixture::pages (mono);
    ASSERT_GT (pages.size (), 2u);
    oggfixture::setGranule (pages.back (), 0);
    const Bytes noLength = oggfixture::join (pages);

    struct Case
    {
        const char* what;
        Bytes bytes;
        bool refusedWhole;
        bool refusedStreamed;
    };
    const std::string text = "this is not an Ogg file at all, only text";
    const Case cases[] = {
        {"not Ogg", Bytes (text.begin (), text.end ()), true, true},
        {"empty", Bytes (), true, true},
        {"six channels", oggfixture::encode (Tone {6, 44100, 22050}), true, true},
        {"cut in the headers", oggfixture::truncated (mono, 100), true, true},
        {"headers garbled", oggfixture::garbled (mono, 40), true, true},
        {"no length", noLength, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (make (c.bytes, true) == nullptr, c.refusedWhole);
        EXPECT_EQ (make (c.bytes, false) == nullptr, c.refusedStreamed);
    }
    EXPECT_EQ (device->soundCount (), 1u) << "only the stream without a length is listed";
}

TEST_F (SoundTest, TheSeventeenthSoundGetsNoSourceUntilOneIsFree)
{
    const Bytes tone = oggfixture::encode (Tone {1, 22050, 22050 * 2});
    std::vector<ZCSound*> sounds;
    for (int i = 0; i < 17; ++i)
        sounds.push_back (make (tone, true));
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_FALSE (sounds[size_t (i)]->play ());
        EXPECT_TRUE (sounds[size_t (i)]->isPlaying ());
    }
    EXPECT_TRUE (sounds[0]->play ()) << "already playing";
    EXPECT_EQ (ZCSound::liveSourceCount (), 16);

    ZCSound* last = sounds.back ();
    EXPECT_FALSE (last->play ());
    EXPECT_FALSE (last->playing);
    EXPECT_EQ (last->source, 0u);
    EXPECT_FALSE (last->isPlaying ());
    EXPECT_EQ (ZCSound::liveSourceCount (), 16);
    device->update ();
    EXPECT_EQ (ZCSound::liveSourceCount (), 16);

    sounds[3]->stop ();
    EXPECT_EQ (ZCSound::liveSourceCount (), 15);
    EXPECT_FALSE (last->play ()) << "a later play retries";
    EXPECT_TRUE (last->isPlaying ());
    EXPECT_EQ (ZCSound::liveSourceCount (), 16);
}

TEST_F (SoundTest, DestroyingAndRemovingCountOnlySourcesThatExist)
{
    const Bytes tone = oggfixture::encode (Tone {1, 22050, 22050});
    ZCSound* idle = make (tone, true);
    ZCSound* playing = make (tone, false);
    ASSERT_NE (idle, nullptr);
    ASSERT_NE (playing, nullptr);
    playing->play ();
    ASSERT_EQ (ZCSound::liveSourceCount (), 1);

    remove (idle);
    EXPECT_EQ (ZCSound::liveSourceCount (), 1) << "a sound that never played had no source";
    remove (playing);
    EXPECT_EQ (ZCSound::liveSourceCount (), 0);
    EXPECT_EQ (device->soundCount (), 0u);

    int notASound = 0;
    EXPECT_EQ (ZCSoundDevice::removeSound (reinterpret_cast<ZCSound*> (&notASound)), -1);
    EXPECT_EQ (ZCSoundDevice::removeSound (nullptr), -1);
}

TEST_F (SoundTest, RestartRewindsAndPlaysFromTheBeginning)
{
    ZCSound* sound = make (oggfixture::encode (Tone {2, 44100, 44100}), false);
    ASSERT_NE (sound, nullptr);
    sound->play ();
    for (int i = 0; i < 40; ++i)
    {
        device->update ();
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
    const auto restarted = Clock::now ();
    sound->restart ();
    EXPECT_TRUE (sound->isPlaying ());
    EXPECT_EQ (ZCSound::liveSourceCount (), 1);
    EXPECT_EQ (queuedBuffers (sound), 2);
    // From sample 0 again: the whole second of the tone is still to come.
    EXPECT_GT (pumpUntilStopped (device, sound, restarted), 0.9);
}

// Streams queue two filled buffers, refill them as they play, play out what is
// queued at the end and then stop by themselves.
TEST_F (SoundTest, AStreamPlaysToItsEndAndStopsByItself)
{
    g_frameTime = 0.0f; // the sound thread keeps its own time
    ZCSound* sound = make (oggfixture::encode (Tone {2, 44100, 44100}), false);
    ASSERT_NE (sound, nullptr);
    const auto played = Clock::now ();
    EXPECT_FALSE (sound->play ());
    EXPECT_TRUE (sound->playing);
    ASSERT_NE (sound->source, 0u);
    EXPECT_EQ (queuedBuffers (sound), 2) << "both buffers carry data when they are queued";
    EXPECT_TRUE (sound->isPlaying ());

    const double seconds = pumpUntilStopped (device, sound, played);
    EXPECT_GT (seconds, 0.9) << "the last queued buffers must play out";
    EXPECT_FALSE (sound->playing) << "stopped by itself";
    EXPECT_EQ (sound->source, 0u) << "the source is deleted at the end";
    EXPECT_EQ (ZCSound::liveSourceCount (), 0);
    // The play time runs from the play to the last update before the data
    // ran out, which came no sooner than the refill of the first of its four
    // buffers (a quarter of a second in); it never runs past the real time.
    EXPECT_GT (sound->playTime, 0.2f) << "play time is measured by the updates themselves";
    EXPECT_LE (sound->playTime, seconds);

    // Whole-decoded sounds end the same way.
    ZCSound* whole = make (oggfixture::encode (Tone {1, 22050, 5512}), true);
    const auto wholePlayed = Clock::now ();
    whole->play ();
    EXPECT_GT (pumpUntilStopped (device, whole, wholePlayed), 0.2);
    EXPECT_FALSE (whole->playing) << "stopped by itself";
    EXPECT_EQ (whole->source, 0u);
    EXPECT_EQ (ZCSound::liveSourceCount (), 0);
}

// A page lost from the middle of the data is a gap the decoder reports once
// and then decodes on.
TEST_F (SoundTest, AGapInTheDataIsSkipped)
{
    const long frames = 44100;
    Tone gapped {1, 44100, frames};
    gapped.pagePerPacket = true;
    const Bytes tone = oggfixture::encode (gapped);
    std::vector<Bytes> pages = oggfixture::pages (tone);
    ASSERT_GT (pages.size (), 6u);
    pages.erase (pages.begin () + static_cast<long> (pages.size () / 2));
    ZCSound* sound = make (oggfixture::join (pages), true);
    ASSERT_NE (sound, nullptr);
    EXPECT_GT (sound->getDecodedBytes (), frames * 2 * 3 / 4) << "decoding goes on after the gap";
    EXPECT_LT (sound->getDecodedBytes (), frames * 2);

    ZCSound* streamed = make (oggfixture::join (pages), false);
    const auto played = Clock::now ();
    streamed->play ();
    EXPECT_GT (pumpUntilStopped (device, streamed, played), 0.7);
}
