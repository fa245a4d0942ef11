// What OpenAL-soft renders, read back from its wave-file backend, and the
// program without any audio device. OpenAL-soft picks its backend once per
// process, so each case runs in a fresh child process of its own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/gpu/recording_device.h"
#include "engine/media/sound.h"
#include "engine/media/sound_device.h"
#include "engine/platform/application.h"
#include "engine/os/message_box.h"
#include "tests/common/time_limit.h"
#include "tests/media/ogg_fixture.h"
#include "tests/media/sound_fixture.h"

using oggfixture::Bytes;
using oggfixture::Tone;
using soundtest::Wave;

namespace
{
using Clock = std::chrono::steady_clock;

double since (Clock::time_point start)
{
    return std::chrono::duration<double> (Clock::now () - start).count ();
}

// Collects the failures of a child process; its exit status is 0 without any.
struct Checks
{
    int failures = 0;
    void expect (bool condition, const std::string& what)
    {
        if (!condition)
        {
            std::cerr << "check failed: " << what << "\n";
            ++failures;
        }
    }
    int status () const { return failures ? 1 : 0; }
};

// In the child: OpenAL-soft writes everything it mixes, 44.1 kHz 16-bit
// stereo, to a wave file complete once the device closes.
std::string useWaveBackend ()
{
    std::string pattern = (std::filesystem::temp_directory_path () / "zc_wave_XXXXXX").string ();
    if (!mkdtemp (pattern.data ()))
        std::_Exit (3);
    std::ofstream conf (pattern + "/alsoft.conf");
    conf << "[general]\nfrequency=44100\nchannels=stereo\nsample-type=int16\n[wave]\nfile=" << pattern
         << "/out.wav\n";
    conf.close ();
    setenv ("ALSOFT_CONF", (pattern + "/alsoft.conf").c_str (), 1);
    setenv ("ALSOFT_DRIVERS", "wave", 1);
    return pattern;
}

// Updates every 10 ms, as the sound thread does, until the sound has stopped
// (the limit is for one that never does).
void playOut (ZCSoundDevice& device, ZCSound* sound)
{
    const auto end = Clock::now () + zctest::timeLimit (std::chrono::seconds (30));
    while ((sound->isPlaying () || sound->source != 0) && Clock::now () < end)
    {
        device.update ();
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
}

// The backend mixes in real time. When this thread's updates stall on a
// busy machine, a stream may run dry before its next buffer comes, and the
// file holds a stretch of silence there: the sound is what the audible runs
// hold together, not the span from the first to the last of them.
struct Audible
{
    double seconds = 0.0;
    double frequency = 0.0; // rising zero crossings a second within the runs
};

Audible audible (const Wave& wave)
{
    Audible out;
    size_t frames = 0;
    double crossings = 0.0;
    for (const auto& [first, last] : wave.audibleSegments ())
    {
        frames += last - first;
        crossings += wave.frequency (first, last) * double (last - first) / double (wave.rate);
    }
    if (frames > 0)
    {
        out.seconds = double (frames) / double (wave.rate);
        out.frequency = crossings / out.seconds;
    }
    return out;
}

// Plays what play does on the wave backend, closes the device, and checks
// what was written with check.
template <typename Play, typename Check>
int renderAndCheck (Play play, Check check)
{
    std::string folder = useWaveBackend ();
    Checks checks;
    {
        ZCSoundDevice device;
        if (device.open () != 1)
        {
            std::cerr << "the wave backend did not open\n";
            return 2;
        }
        play (device, checks);
        device.close ();
    }
    Wave wave;
    checks.expect (wave.read (folder + "/out.wav"), "a complete wave file");
    checks.expect (wave.formatTag == 0xFFFE && wave.channels == 2 && wave.rate == 44100 && wave.bits == 16,
                   "WAVE_FORMAT_EXTENSIBLE, 2 channels, 44100 Hz, 16 bits");
    if (!checks.failures)
        check (wave, checks);
    std::error_code error;
    std::filesystem::remove_all (folder, error);
    return checks.status ();
}

class SoundOutput : public testing::Test
{
protected:
    void SetUp () override { GTEST_FLAG_SET (death_test_style, "threadsafe"); }
};
}

TEST_F (SoundOutput, AStreamedToneRendersWholeAtItsPitchAndStopsByItself)
{
    auto child = [] {
        std::vector<Bytes> kept {oggfixture::encode (Tone {2, 44100, 44100, 440.0})};
        return renderAndCheck (
            [&] (ZCSoundDevice& device, Checks& checks) {
                ZCSound* sound = device.createSound (kept[0].data (), unsigned (kept[0].size ()), 1, false);
                checks.expect (sound != nullptr, "the stream opens");
                if (!sound)
                    return;
                sound->play ();
                playOut (device, sound);
                checks.expect (sound->source == 0 && !sound->playing, "stopped by itself, source deleted");
                checks.expect (ZCSound::liveSourceCount () == 0, "no source left");
                ZCSoundDevice::removeSound (sound);
                std::this_thread::sleep_for (std::chrono::milliseconds (50));
            },
            [] (const Wave& wave, Checks& checks) {
                const Audible sound = audible (wave);
                std::cerr << "rendered " << sound.seconds << " s at " << sound.frequency << " Hz\n";
                checks.expect (std::abs (sound.seconds - 1.0) <= 0.05, "1 s +- 50 ms");
                checks.expect (std::abs (sound.frequency - 440.0) <= 5.0, "440 Hz");
            });
    };
    EXPECT_EXIT (std::_Exit (child ()), testing::ExitedWithCode (0), "");
}

TEST_F (SoundOutput, RestartPlaysAStreamAgainFromItsFirstSample)
{
    auto child = [] {
        std::vector<Bytes> kept {oggfixture::encode (Tone {2, 44100, 44100, 330.0})};
        double firstPart = 0.0;
        return renderAndCheck (
            [&] (ZCSoundDevice& device, Checks& checks) {
                ZCSound* sound = device.createSound (kept[0].data (), unsigned (kept[0].size ()), 1, false);
                checks.expect (sound != nullptr, "the stream opens");
                if (!sound)
                    return;
                sound->play ();
                auto start = Clock::now ();
                while (since (start) < 0.4)
                {
                    device.update ();
                    std::this_thread::sleep_for (std::chrono::milliseconds (10));
                }
                sound->restart ();
                firstPart = since (start);
                playOut (device, sound);
                ZCSoundDevice::removeSound (sound);
                std::this_thread::sleep_for (std::chrono::milliseconds (50));
            },
            [&] (const Wave& wave, Checks& checks) {
                const double seconds = audible (wave).seconds;
                std::cerr << "rendered " << seconds << " s, restarted after " << firstPart << " s\n";
                // Before the restart the backend has mixed no more than the
                // time this thread saw go by, and less when its own thread
                // lagged; after it, the whole tone again.
                checks.expect (seconds <= firstPart + 1.06, "no more than the part before the restart and all of it");
                checks.expect (seconds >= 1.15, "more than the tone once: the restart played it from its first sample");
            });
    };
    EXPECT_EXIT (std::_Exit (child ()), testing::ExitedWithCode (0), "");
}

// The listener's orientation has no up direction; a sound at the origin,
// which mono sounds are placed at, must still come out on both channels.
TEST_F (SoundOutput, AMonoSoundIsAudibleAndFinite)
{
    auto child = [] {
        std::vector<Bytes> kept {oggfixture::encode (Tone {1, 22050, 11025, 440.0})};
        return renderAndCheck (
            [&] (ZCSoundDevice& device, Checks& checks) {
                ZCSound* sound = device.createSound (kept[0].data (), unsigned (kept[0].size ()), 1, true);
                checks.expect (sound != nullptr, "the sound opens");
                if (!sound)
                    return;
                sound->play ();
                playOut (device, sound);
                ZCSoundDevice::removeSound (sound);
                std::this_thread::sleep_for (std::chrono::milliseconds (50));
            },
            [] (const Wave& wave, Checks& checks) {
                auto [first, last] = wave.audibleSpan ();
                double seconds = double (last - first) / wave.rate;
                int left = 0, right = 0;
                for (size_t f = 0; f < wave.frames (); ++f)
                {
                    left = std::max (left, std::abs (int (wave.at (f, 0))));
                    right = std::max (right, std::abs (int (wave.at (f, 1))));
                }
                std::cerr << "rendered " << seconds << " s, peaks " << left << " and " << right << "\n";
                checks.expect (std::abs (seconds - 0.5) <= 0.05, "0.5 s +- 50 ms");
                checks.expect (left > 1000 && right > 1000, "audible on both channels");
                checks.expect (left < 32000 && right < 32000, "finite, not driven to the limits");
                checks.expect (std::abs (wave.frequency (first, last) - 440.0) <= 5.0, "440 Hz");
            });
    };
    EXPECT_EXIT (std::_Exit (child ()), testing::ExitedWithCode (0), "");
}

namespace
{
std::vector<std::string> g_messages;
int initResult (intptr_t)
{
    return 1;
}
}

// No backend opens: the device reports -1, sounds never play, and the
// framework's warning reaches the message sink while the game starts anyway.
TEST_F (SoundOutput, WithoutADeviceNothingPlaysAndTheWarningReachesTheSink)
{
    auto child = [] {
        setenv ("ALSOFT_DRIVERS", "no_such_backend", 1);
        setenv ("SDL_VIDEODRIVER", "offscreen", 1);
        Checks checks;
        {
            ZCSoundDevice device;
            checks.expect (device.open () == -1, "open gives -1");
            checks.expect (!device.isOpen (), "no device");
            Bytes tone = oggfixture::encode (Tone {1, 22050, 22050});
            ZCSound* sound = device.createSound (tone.data (), unsigned (tone.size ()), 1, true);
            checks.expect (sound != nullptr, "a sound is still made");
            if (sound)
            {
                // No waiting for a device that is not there (a retry would
                // take seconds); the limit allows for a busy machine.
                auto start = Clock::now ();
                checks.expect (!sound->play (), "play returns false");
                checks.expect (since (start) < 1.0 * zctest::timeScale (), "at once");
                checks.expect (!sound->playing && !sound->isPlaying (), "not playing");
                device.update ();
                checks.expect (ZCSound::liveSourceCount () == 0, "no source");
                checks.expect (ZCSoundDevice::removeSound (sound) == 1, "removed");
            }
        }

        os::setMessageSink ([] (const char* caption, const char* text, bool) {
            g_messages.push_back (std::string (caption) + ": " + text);
        });
        RecordingOptions options;
        GpuFactory::setHook ([&options] { return new RecordingFactory (options); });
        g_onInit = ZCCallback::create (initResult, nullptr, 0);
        checks.expect (ZCApplication::instance ()->init ("no sound") == 1, "the game starts");
        checks.expect (g_soundDevice != nullptr && !g_soundDevice->isOpen (), "a device object that is not open");
        bool warned = false;
        for (const std::string& message : g_messages)
            warned = warned || message ==
                                   "Warning: No sound device has been detected. The game will continue without audio.";
        checks.expect (warned, "the warning reached the sink");
        ZCApplication::instance ()->shutdown ();
        GpuFactory::setHook ({});
        return checks.status ();
    };
    EXPECT_EXIT (std::_Exit (child ()), testing::ExitedWithCode (0), "");
}
