/*
 * Checks how the repository owns sounds, first on one thread and then with a main, a loader and a
 * sound thread at work together. Both tests write Ogg files to a scratch folder, load that folder
 * into a ZCResourceRepository and reach the sounds by resource name. Users acquire and release
 * references, and collectGarbage then unloads what nobody holds. Device and source counts are
 * therefore compared with zero only after a collection.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/io/repository.h"
#include "engine/media/sound.h"
#include "engine/media/sound_device.h"
#include "engine/platform/application.h"
#include "engine/shell/thread.h"
#include "tests/media/ogg_fixture.h"
#include "tests/media/sound_fixture.h"

using oggfixture::Tone;
using soundtest::ScratchFolder;
using soundtest::SoundTest;

namespace
{
// Stands in for the sound thread on the caller's own thread; 20 updates take at least 200 ms.
void pump (ZCSoundDevice* device, int updates)
{
    for (int i = 0; i < updates; ++i)
    {
        device->update ();
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
}
}

// The sound decodes the entry's bytes until it is removed: the bytes must
// outlive it (a sanitizer build sees the other order).
TEST_F (SoundTest, TheRepositoryMakesSoundsAndRemovesThemBeforeTheirBytes)
{
    ScratchFolder folder;
    folder.add ("tone.ogg", oggfixture::encode (Tone {2, 44100, 44100}));
    const std::string text = "no Ogg here";
    folder.add ("text.ogg", oggfixture::Bytes (text.begin (), text.end ()));
    ZCResourceRepository repository;
    // The folder holds two files and load still returns 1, so the result is no file count.
    ASSERT_EQ (repository.load (folder.name ().c_str ()), 1);
    const std::string name = folder.resource ("tone.ogg");

    ZCSound* sound = repository.acquireSound (name.c_str (), 1, false);
    ASSERT_NE (sound, nullptr);
    // A second acquire of the same name shares the sound: the count rises to 2 while the device
    // still lists one.
    EXPECT_EQ (repository.acquireSound (name.c_str (), 1, false), sound);
    ZCResource* entry = repository.findEntry (name.c_str ());
    EXPECT_EQ (entry->refCount, 2);
    EXPECT_EQ (entry->type, RESOURCE_SOUND);
    EXPECT_EQ (entry->handle, sound);
    EXPECT_EQ (device->soundCount (), 1u);

    sound->play ();
    pump (device, 20); // the decoder is well into the stream
    EXPECT_FALSE (repository.release (sound));
    EXPECT_TRUE (repository.release (sound));
    EXPECT_EQ (repository.collectGarbage (), 2u);
    // The entry pointer is read again here: unloading clears its fields but leaves the entry in
    // the repository.
    EXPECT_FALSE (entry->loaded);
    EXPECT_EQ (entry->handle, nullptr);
    EXPECT_EQ (device->soundCount (), 0u);
    EXPECT_EQ (ZCSound::liveSourceCount (), 0);

    const std::string bad = folder.resource ("text.ogg");
    // These bytes exist but do not decode, so the entry must end up as if never loaded, with no
    // reference left to release.
    EXPECT_EQ (repository.acquireSound (bad.c_str (), 1, true), nullptr);
    ZCResource* badEntry = repository.findEntry (bad.c_str ());
    EXPECT_FALSE (badEntry->loaded);
    EXPECT_EQ (badEntry->handle, nullptr) << "no stale pointer to the freed bytes";
    EXPECT_EQ (badEntry->size, 0u);
    EXPECT_EQ (badEntry->refCount, 0);
    EXPECT_EQ (repository.acquireSound (folder.resource ("missing.ogg").c_str (), 1, true), nullptr);
    EXPECT_EQ (device->soundCount (), 0u);
}

// The main thread plays and stops, a loader thread acquires, plays and
// unloads streams, and the sound thread updates them all, every 10 ms.
TEST_F (SoundTest, MainLoaderAndSoundThreadsShareTheSounds)
{
    ScratchFolder folder;
    folder.add ("music.ogg", oggfixture::encode (Tone {2, 44100, 22050}));
    folder.add ("click.ogg", oggfixture::encode (Tone {1, 22050, 2205}));
    // Each file lasts 0.5 s (11025 frames at 22050 Hz), far longer than the loader's 15 ms wait.
    for (int i = 0; i < 4; ++i)
        folder.add ("loaded" + std::to_string (i) + ".ogg", oggfixture::encode (Tone {2, 22050, 11025, 300.0 + 50 * i}));
    ZCResourceRepository repository;
    ASSERT_EQ (repository.load (folder.name ().c_str ()), 1);

    // The thread starts with a null argument, so the global is set first and cleared only after
    // kill.
    g_soundDevice = device;
    ZCThread* soundThread = ZCThread::start (&ZCApplication::soundThreadMain, nullptr);
    ASSERT_NE (soundThread, nullptr);

    std::thread loader ([&] {
        for (int i = 0; i < 16; ++i)
        {
            // Sixteen rounds over four files load each one four times; files 0 and 2 are decoded
            // whole, 1 and 3 streamed.
            std::string name = folder.resource ("loaded" + std::to_string (i % 4) + ".ogg");
            ZCSound* sound = repository.acquireSound (name.c_str (), 1, i % 2 == 0);
            if (sound)
                sound->restart ();
            std::this_thread::sleep_for (std::chrono::milliseconds (15));
            repository.release (sound);
            repository.collectGarbage (); // unloads a sound that is still playing
        }
    });

    // These references stay held through the loop, so the loader's collections must leave both
    // sounds alone.
    ZCSound* click = repository.acquireSound (folder.resource ("click.ogg").c_str (), 1, true);
    ZCSound* music = repository.acquireSound (folder.resource ("music.ogg").c_str (), 1, false);
    ASSERT_NE (click, nullptr);
    ASSERT_NE (music, nullptr);
    for (int i = 0; i < 60; ++i)
    {
        click->restart ();
        if (i % 3 == 0)
            music->restart ();
        // At i = 0, 21 and 42 the music is restarted and stopped again at once.
        if (i % 7 == 0)
            music->stop ();
        (void) music->isPlaying ();
        (void) music->playing.load ();
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
    // The loader has to finish before the last collection, which leaves nothing for the counts
    // below.
    loader.join ();
    repository.release (click);
    repository.release (music);
    repository.collectGarbage ();

    EXPECT_TRUE (soundThread->kill ());
    g_soundDevice = nullptr;
    EXPECT_EQ (device->soundCount (), 0u);
    EXPECT_EQ (ZCSound::liveSourceCount (), 0);
}
