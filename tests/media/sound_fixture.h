// For the sound tests: an opened sound device (OpenAL-soft's silent null
// backend), Ogg bytes that outlive the sounds made from them, a scratch group
// folder under the resources folder, and a reader of the wave backend's files.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/file_system.h"
#include "engine/media/sound.h"
#include "engine/media/sound_device.h"
#include "tests/io/temp_folder.h"
#include "tests/media/ogg_fixture.h"

namespace soundtest
{
using oggfixture::Bytes;
using oggfixture::Tone;

class SoundTest : public testing::Test
{
protected:
    void SetUp () override
    {
        // Never a real sound card: the silent backend unless the caller chose one.
        setenv ("ALSOFT_DRIVERS", "null", 0);
        device = new ZCSoundDevice;
        ASSERT_EQ (device->open (), 1) << "OpenAL-soft's null backend should always open";
    }

    void TearDown () override
    {
        for (ZCSound* sound : made)
            ZCSoundDevice::removeSound (sound);
        delete device;
        EXPECT_EQ (ZCSound::liveSourceCount (), 0);
    }

    // A listed sound on a copy of bytes that lives as long as the test; null
    // when createSound refuses them.
    ZCSound* make (const Bytes& bytes, bool whole)
    {
        kept.push_back (bytes);
        ZCSound* sound = device->createSound (kept.back ().data (), static_cast<unsigned> (kept.back ().size ()), 1, whole);
        if (sound)
            made.push_back (sound);
        return sound;
    }

    // Removes a sound made by make before the end of the test.
    void remove (ZCSound* sound)
    {
        ASSERT_EQ (ZCSoundDevice::removeSound (sound), 1);
        std::erase (made, sound);
    }

    ZCSoundDevice* device = nullptr;
    std::deque<Bytes> kept;
    std::vector<ZCSound*> made;
};

// The file system; when this process has none yet, it starts in a
// temporary folder removed at exit.
inline ZCFileSystem* fileSystem ()
{
    return testsupport::startInTemporaryFolder ("zc_sound");
}

// A folder under the resources folder, unique to the process and test,
// removed with its files at the end.
class ScratchFolder
{
public:
    ScratchFolder ()
    {
        fileSystem ();
        static int counter = 0;
        folderName = "zc_sound_" + std::to_string (getpid ()) + "_" + std::to_string (++counter);
        std::filesystem::create_directories (path ());
    }
    ~ScratchFolder ()
    {
        std::error_code error;
        std::filesystem::remove_all (path (), error);
    }
    const std::string& name () const { return folderName; }
    std::string path () const { return std::string (fileSystem ()->getResourcesDir ()) + folderName; }
    // "folder file": the resource name of file in this group.
    std::string resource (const std::string& file) const { return folderName + " " + file; }
    void add (const std::string& file, const Bytes& bytes) const
    {
        ASSERT_TRUE (oggfixture::writeFile (path () + "/" + file, bytes));
    }

private:
    std::string folderName;
};

// What the wave backend wrote: 16-bit samples, channels interleaved.
struct Wave
{
    int formatTag = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::vector<int16_t> samples;

    // Reads the RIFF chunks; false when the file is not a complete wave file.
    bool read (const std::string& path)
    {
        std::FILE* file = std::fopen (path.c_str (), "rb");
        if (!file)
            return false;
        std::vector<unsigned char> bytes;
        unsigned char block[65536];
        size_t got;
        while ((got = std::fread (block, 1, sizeof block, file)) > 0)
            bytes.insert (bytes.end (), block, block + got);
        std::fclose (file);
        auto u16 = [&] (size_t at) { return uint32_t (bytes[at]) | uint32_t (bytes[at + 1]) << 8; };
        auto u32 = [&] (size_t at) { return u16 (at) | u16 (at + 2) << 16; };
        if (bytes.size () < 12 || std::string (bytes.begin (), bytes.begin () + 4) != "RIFF" ||
            std::string (bytes.begin () + 8, bytes.begin () + 12) != "WAVE")
            return false;
        bool haveFormat = false;
        for (size_t at = 12; at + 8 <= bytes.size ();)
        {
            std::string id (bytes.begin () + static_cast<long> (at), bytes.begin () + static_cast<long> (at + 4));
            size_t length = u32 (at + 4);
            if (at + 8 + length > bytes.size ())
                return false;
            if (id == "fmt " && length >= 16)
            {
                formatTag = static_cast<int> (u16 (at + 8));
                channels = static_cast<int> (u16 (at + 10));
                rate = static_cast<int> (u32 (at + 12));
                bits = static_cast<int> (u16 (at + 22));
                haveFormat = true;
            }
            else if (id == "data" && haveFormat && bits == 16)
            {
                samples.resize (length / 2);
                for (size_t i = 0; i < samples.size (); ++i)
                    samples[i] = static_cast<int16_t> (u16 (at + 8 + 2 * i));
                return true;
            }
            at += 8 + length + (length & 1);
        }
        return false;
    }

    size_t frames () const { return channels ? samples.size () / size_t (channels) : 0; }
    int16_t at (size_t frame, int channel = 0) const { return samples[frame * size_t (channels) + size_t (channel)]; }

    // First and one past the last frame louder than threshold on channel 0.
    std::pair<size_t, size_t> audibleSpan (int threshold = 200) const
    {
        size_t first = frames (), last = 0;
        for (size_t f = 0; f < frames (); ++f)
            if (std::abs (at (f)) > threshold)
            {
                first = std::min (first, f);
                last = f + 1;
            }
        return first < last ? std::make_pair (first, last) : std::make_pair (size_t (0), size_t (0));
    }

    // The runs of frames louder than threshold on channel 0, split where at
    // least gap frames in a row are not.
    std::vector<std::pair<size_t, size_t>> audibleSegments (int threshold = 200, size_t gap = 40) const
    {
        std::vector<std::pair<size_t, size_t>> out;
        size_t quiet = 0;
        for (size_t f = 0; f < frames (); ++f)
        {
            if (std::abs (at (f)) <= threshold)
            {
                ++quiet;
                continue;
            }
            if (out.empty () || quiet >= gap)
                out.emplace_back (f, f + 1);
            else
                out.back ().second = f + 1;
            quiet = 0;
        }
        return out;
    }

    int peak () const
    {
        int value = 0;
        for (int16_t s : samples)
            value = std::max (value, std::abs (int (s)));
        return value;
    }

    // Rising zero crossings per second over [first, last) of channel 0.
    double frequency (size_t first, size_t last) const
    {
        int crossings = 0;
        for (size_t f = first + 1; f < last; ++f)
            if (at (f - 1) < 0 && at (f) >= 0)
                ++crossings;
        return last > first ? crossings * double (rate) / double (last - first) : 0.0;
    }
};
}
