/*
 * Exercises the sound manager on real Ogg files with a silent device, and then the sound_tool
 * program's list command. The first fixture mounts a scratch group in a repository and loads the
 * manager from XML in the test. Loading a group attaches sounds to its entries, after which
 * effects are played by name and sequences are driven by manager.update. Sequence time comes from
 * g_frameTime, which the tests set by hand, so ticks don't depend on the real clock. The second
 * fixture runs the tool through the shell in a temporary folder and compares its output and exit
 * codes.
 */
#include <gtest/gtest.h>

#include <AL/al.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <pugixml.hpp>

#include "engine/io/repository.h"
#include "engine/media/sound.h"
#include "engine/media/sound_device.h"
#include "engine/media/sound_manager.h"
#include "engine/platform/application.h"
#include "tests/common/time_limit.h"
#include "tests/media/ogg_fixture.h"
#include "tests/media/sound_fixture.h"

using oggfixture::Tone;
using soundtest::ScratchFolder;

namespace
{
// The AL gain of the sound's own source. OpenAL gains are never negative, so the initial -1
// survives a failed query, such as one on a sound without a source, and can't pass for a real
// volume.
float gainOf (ZCSound* sound)
{
    float gain = -1.0f;
    alGetSourcef (sound->getSource (), AL_GAIN, &gain);
    return gain;
}

// A sound device, a scratch group of Ogg files mounted in a repository that
// g_repository points at, and a manager loaded from a description in which
// "@" stands for the group's name.
class SoundManager : public soundtest::SoundTest
{
protected:
    // The device must be open before sounds can play, so the base runs first. Each tone is 4410
    // frames at 22050 Hz, or 0.2 s. The files have to be in the folder before the repository
    // mounts it.
    void SetUp () override
    {
        soundtest::SoundTest::SetUp ();
        savedFrameTime = g_frameTime;
        for (const char* name : {"a.ogg", "b.ogg", "c.ogg", "click.ogg"})
            folder.add (name, oggfixture::encode (Tone {1, 22050, 4410}));
        const std::string text = "not an Ogg stream";
        folder.add ("text.ogg", oggfixture::Bytes (text.begin (), text.end ()));
        ASSERT_EQ (repository.load (folder.name ().c_str ()), 1);
        g_repository = &repository;
    }

    // Runs in the reverse order of SetUp: the groups give up their references, the repository
    // collects what nobody refers to, and only then does the base delete the device and expect no
    // live source. Releasing a group empties its entries but leaves the map intact, so the loop
    // may release while it walks.
    void TearDown () override
    {
        for (auto& [name, group] : manager.groups)
            manager.releaseGroup (name.c_str ());
        repository.collectGarbage ();
        repository.unload (folder.name ().c_str ());
        g_repository = nullptr;
        // The frame time is a global that outlives this test, so it must not keep the value a test
        // gave it.
        g_frameTime = savedFrameTime;
        soundtest::SoundTest::TearDown ();
    }

    // Loads the manager from xml, with "@ a.ogg" turned into the group's resource name, as in
    // "zc_sound_123_1 a.ogg". The replacement loop searches from the start each time and ends
    // because the folder's name holds no "@".
    void load (std::string xml)
    {
        for (size_t at; (at = xml.find ('@')) != std::string::npos;)
            xml.replace (at, 1, folder.name ());
        ASSERT_TRUE (document.load_string (xml.c_str ()));
        ASSERT_EQ (manager.load (document.child ("sound")), 1);
    }

    // Null when either the group or the entry is missing, so tests that dereference the result
    // directly must name ones that exist.
    ZS_SOUND_ENTRY* entry (const char* group, const char* name)
    {
        ZCSoundGroup* found = manager.findGroup (group);
        return found ? found->findEntry (name) : nullptr;
    }

    // Names of the entries of group whose sounds are playing now.
    std::string playing (const char* group)
    {
        // The names are joined without a separator in the order of the entries map, which is by
        // name: bell and click give "bellclick". The group must exist. Entries whose file gave no
        // sound are passed over.
        std::string names;
        for (auto& [name, item] : manager.findGroup (group)->entries)
            if (item->sound && item->sound->playing)
                names += name;
        return names;
    }

    // Frames of frameTime seconds until the manager has ticked once more.
    void tick (float interval)
    {
        // Two halves add up to exactly one interval, as 1.25 + 1.25 = 2.5, and reaching the
        // interval is enough for a tick. This holds when the timer starts at 0, so a test that
        // adds frames of its own must end them on a tick.
        g_frameTime = interval / 2.0f;
        manager.update ();
        manager.update ();
    }

    // Members are destroyed from last to first, so the manager goes before the repository, and the
    // folder's files are removed from disk last.
    ScratchFolder folder;
    ZCResourceRepository repository;
    pugi::xml_document document;
    ZCSoundManager manager;
    float savedFrameTime = 0.0f;
};

// Music is listed as b, a, c so that playing in name order can be told from playing in file order.
// Two entries never get a sound, for different reasons: d has no file at all, while junk has one
// that isn't Ogg.
const char* const kMusic = R"(<sound>
  <group name="music">
    <track name="b" path="@ b.ogg"/>
    <track name="a" path="@ a.ogg"/>
    <track name="c" path="@ c.ogg"/>
    <track name="d" path="@ missing.ogg"/>
  </group>
  <group name="sounds">
    <e name="click" path="@ click.ogg"/>
    <e name="bell" path="@ b.ogg" streamed="true"/>
    <e name="junk" path="@ text.ogg"/>
  </group>
</sound>)";
}

TEST_F (SoundManager, ReadsBooleansDefaultsAndReplacesDuplicates)
{
    // Neither group has tags named group or entry: the name attribute is what identifies them. For
    // booleans the first character decides: 1, t, T, y and Y are true, so "yes" and "Y" are true
    // while "nope", "x", "2" and an empty value are false.
    load (R"(<sound>
  <g name="g">
    <e name="dup" path="first.ogg" cnt_buffers="3"/>
  </g>
  <g name="g">
    <e name="plain" path="p.ogg"/>
    <e name="b1" streamed="1" looped="0"/>
    <e name="bt" streamed="true" looped="false"/>
    <e name="bT" streamed="True" looped="nope"/>
    <e name="by" streamed="yes" looped="Y"/>
    <e name="bx" streamed="x" looped="t"/>
    <e name="be" streamed="" looped="2"/>
    <e name="dup" path="old.ogg" cnt_buffers="7"/>
    <e name="dup" path="new.ogg" cnt_buffers="-2" looped="y"/>
  </g>
</sound>)");
    ASSERT_EQ (manager.groups.size (), 1u);
    ZCSoundGroup* group = manager.findGroup ("g");
    ASSERT_NE (group, nullptr);
    // The second group has nine elements, two of them named dup, which leaves eight. Had the
    // groups been merged, the count would be the same, so the dup checks further down matter too.
    EXPECT_EQ (group->entries.size (), 8u) << "the later group replaced the first";
    EXPECT_EQ (group->volume, 1.0f);
    EXPECT_FALSE (group->sequenceActive);

    struct Case
    {
        const char* name;
        bool streamed, looped;
    } cases[] = {
        {"plain", false, false}, {"b1", true, false}, {"bt", true, false}, {"bT", true, false},
        {"by", true, true},      {"bx", false, true}, {"be", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        ZS_SOUND_ENTRY* e = group->findEntry (c.name);
        ASSERT_NE (e, nullptr);
        EXPECT_EQ (e->name, c.name);
        EXPECT_EQ (e->streamed, c.streamed);
        EXPECT_EQ (e->looped, c.looped);
        EXPECT_EQ (e->sound, nullptr);
    }
    EXPECT_EQ (group->findEntry ("plain")->path, "p.ogg");
    EXPECT_EQ (group->findEntry ("plain")->bufferCount, 0);
    EXPECT_EQ (group->findEntry ("b1")->path, "");
    // Of entries with the same name the last one wins with all its attributes, and a negative
    // buffer count is stored as read, without clamping.
    ZS_SOUND_ENTRY* dup = group->findEntry ("dup");
    EXPECT_EQ (dup->path, "new.ogg");
    EXPECT_EQ (dup->bufferCount, -2);
    EXPECT_TRUE (dup->looped);

    EXPECT_EQ (manager.findGroup ("G"), nullptr);
    EXPECT_EQ (manager.findGroup (nullptr), nullptr);
    EXPECT_EQ (group->findEntry (nullptr), nullptr);
    EXPECT_EQ (manager.interval, 1.0f);
    EXPECT_FALSE (manager.sequencing);
}

TEST_F (SoundManager, LoadsEachSoundOnceDecodedWholeWhenStreamedIsTrue)
{
    load (kMusic);
    manager.loadGroup ("sounds");
    // Asking for an unknown group does nothing, and the sounds loaded just before stay.
    manager.loadGroup ("nope");
    ZS_SOUND_ENTRY* click = entry ("sounds", "click");
    ZS_SOUND_ENTRY* bell = entry ("sounds", "bell");
    ASSERT_NE (click->sound, nullptr);
    ASSERT_NE (bell->sound, nullptr);
    EXPECT_FALSE (click->sound->isDecodedWhole ()) << "no attribute: streamed through two buffers";
    EXPECT_TRUE (bell->sound->isDecodedWhole ()) << "\"streamed\" \"true\" means decoded whole";
    EXPECT_EQ (entry ("sounds", "junk")->sound, nullptr);
    EXPECT_EQ (entry ("music", "a")->sound, nullptr) << "only the group asked for";

    ZCSound* first = click->sound;
    // Loading again must not take a second reference. With a count of 2, the single release below
    // would leave 1 and the resource could never be collected.
    manager.loadGroup ("sounds");
    EXPECT_EQ (repository.findEntry (folder.resource ("click.ogg").c_str ())->refCount, 1);

    // Release clears the entry's pointer and drops the count to 0, but the sound itself stays in
    // the repository until garbage is collected. That is why the next load finds the same object.
    manager.releaseGroup ("sounds");
    EXPECT_EQ (click->sound, nullptr);
    EXPECT_EQ (repository.findEntry (folder.resource ("click.ogg").c_str ())->refCount, 0);
    manager.loadGroup ("sounds");
    ASSERT_NE (click->sound, nullptr);
    EXPECT_EQ (click->sound, first) << "not collected yet: the same sound again";
    EXPECT_EQ (repository.findEntry (folder.resource ("click.ogg").c_str ())->refCount, 1);
}

TEST_F (SoundManager, EffectsRestartPlayTogetherAndReportWhatIsMissing)
{
    load (kMusic);
    manager.loadGroup ("sounds");
    EXPECT_EQ (manager.play ("nope", "click"), -1);
    EXPECT_EQ (manager.play ("sounds", "nope"), -1);
    EXPECT_EQ (manager.play ("sounds", "junk"), -1) << "an entry without a sound";
    EXPECT_EQ (playing ("sounds"), "");

    ZCSound* bell = entry ("sounds", "bell")->sound;
    ASSERT_EQ (manager.play ("sounds", "bell"), 1);
    ASSERT_EQ (manager.play ("sounds", "click"), 1);
    EXPECT_EQ (playing ("sounds"), "bellclick");

    // The null backend mixes in real time: the bell moves on, then a play
    // while it plays starts it over. On a busy machine a stall of this
    // thread may let the short bell end unseen, or move it on before its
    // offset is read again; such a try starts the bell anew for the next.
    auto startsOver = [&] {
        // Polls until the bell is at least 0.05 s into its 0.2 s, or has ended. The wait can also
        // end without progress, so movedOn is worked out from the offset and not from the wait's
        // result.
        float offset = 0.0f;
        zctest::waitFor (
            [&] {
                alGetSourcef (bell->getSource (), AL_SEC_OFFSET, &offset);
                return offset >= 0.05f || !bell->isPlaying ();
            },
            std::chrono::seconds (5), std::chrono::milliseconds (5));
        const bool movedOn = offset >= 0.05f;
        const bool played = manager.play ("sounds", "bell") == 1;
        // Starts above any offset a 0.2 s tone can have, so a query that fails and leaves it alone
        // counts as not restarted.
        float again = 1.0f;
        alGetSourcef (bell->getSource (), AL_SEC_OFFSET, &again);
        return played && movedOn && again < offset;
    };
    bool startedOver = false;
    for (int attempt = 0; attempt < 5 && !startedOver; ++attempt)
        startedOver = startsOver ();
    EXPECT_TRUE (startedOver) << "played again while playing: from the beginning";
    EXPECT_EQ (playing ("sounds"), "bellclick");
}

TEST_F (SoundManager, TheGainFollowsTheVolumeClampedForOpenAL)
{
    load (kMusic);
    manager.loadGroup ("sounds");
    ZCSound* click = entry ("sounds", "click")->sound;
    ZCSound* bell = entry ("sounds", "bell")->sound;
    EXPECT_EQ (manager.setGroupVolume ("nope", 0.5f), -1);

    // The volume is set before click has a source, so this gain shows that play applies the
    // group's volume to the new source.
    ASSERT_EQ (manager.setGroupVolume ("sounds", 0.25f), 1);
    ASSERT_EQ (manager.play ("sounds", "click"), 1);
    EXPECT_FLOAT_EQ (gainOf (click), 0.25f);

    // Only the sound with a source is set; the bell gets the volume when it plays.
    ASSERT_EQ (manager.setGroupVolume ("sounds", 2.0f), 1);
    EXPECT_FLOAT_EQ (gainOf (click), 1.0f);
    EXPECT_EQ (manager.findGroup ("sounds")->volume, 2.0f) << "the group keeps the volume as set";
    // Loading alone creates no source; the bell gets one when it first plays.
    EXPECT_EQ (bell->getSource (), 0u);
    ASSERT_EQ (manager.play ("sounds", "bell"), 1);
    EXPECT_FLOAT_EQ (gainOf (bell), 1.0f);

    manager.setGroupVolume ("sounds", 50.0f); // what the players' settings store
    EXPECT_FLOAT_EQ (gainOf (bell), 1.0f);

    ASSERT_EQ (manager.setGroupVolume ("sounds", 0.0f), 1);
    EXPECT_FLOAT_EQ (gainOf (click), 0.0f);
    EXPECT_EQ (playing ("sounds"), "bellclick") << "muted sounds keep running at gain 0";

    // Unlike the bell, which was already running when the volume went to 0, a sound started while
    // muted doesn't run at all. Raising the volume won't bring it back, so click has to be played
    // again.
    click->stop ();
    EXPECT_EQ (manager.play ("sounds", "click"), 1) << "muted: played, but nothing starts";
    EXPECT_EQ (playing ("sounds"), "bell");
    ASSERT_EQ (manager.setGroupVolume ("sounds", 1.0f), 1);
    ASSERT_EQ (manager.play ("sounds", "click"), 1);
    EXPECT_EQ (playing ("sounds"), "bellclick");
    EXPECT_FLOAT_EQ (gainOf (click), 1.0f);
}

// Entries b, a, c and d (no resource) play a, b, c, (d skipped), a; a track
// moves on at the first tick after it has ended.
TEST_F (SoundManager, ASequencePlaysInNameOrderAndSkipsAnEntryWithoutSound)
{
    load (kMusic);
    manager.loadGroup ("music");
    const float interval = 2.5f;
    EXPECT_EQ (manager.playSequence ("music", interval), 1);
    EXPECT_EQ (playing ("music"), "a");

    // With 1 s frames and an interval of 2.5 s, the updates bring the timer to 1, 2 and 3, and the
    // third one ticks. The timer then restarts at 0 and doesn't carry over the extra 0.5 s.
    g_frameTime = 1.0f;
    manager.update ();
    entry ("music", "a")->sound->stop (); // as the sound thread ends it
    EXPECT_EQ (playing ("music"), "");
    manager.update (); // 2 s: no tick yet
    EXPECT_EQ (playing ("music"), "");
    manager.update ();
    EXPECT_EQ (playing ("music"), "b");
    EXPECT_EQ (manager.timer, 0.0f);

    tick (interval);
    EXPECT_EQ (playing ("music"), "b") << "still playing: the sequence waits";
    // After each named entry ends, next holds what one tick leads to. An entry without a sound
    // still takes its turn: c gives way to a silent d, and the tick after that wraps round to a.
    const char* order[] = {"b", "c", "d"};
    const char* next[] = {"c", "", "a"};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (order[i]);
        if (ZCSound* sound = entry ("music", order[i])->sound)
            sound->stop ();
        tick (interval);
        EXPECT_EQ (playing ("music"), next[i]);
    }

    // A missing group: -1, yet the manager keeps sequencing the music.
    EXPECT_EQ (manager.playSequence ("nope", 0.1f), -1);
    // The failed call leaves the old interval of 2.5 s in force too, so the 0.1 s passed with the
    // missing group is dropped.
    EXPECT_TRUE (manager.sequencing);
    EXPECT_EQ (manager.interval, interval);
    entry ("music", "a")->sound->stop ();
    tick (interval);
    EXPECT_EQ (playing ("music"), "b");

    // A group without entries has nothing for current to point at, so starting must fail and
    // advancing must do nothing.
    ZCSoundGroup empty;
    EXPECT_EQ (empty.startSequence (), -1);
    empty.advanceSequence ();
    EXPECT_FALSE (empty.sequenceActive);
}

TEST_F (SoundManager, AMutedSequenceMovesOnSilentlyAndPlaysAgainAtVolumeOne)
{
    load (kMusic);
    manager.loadGroup ("music");
    ZCSoundGroup* music = manager.findGroup ("music");
    manager.setGroupVolume ("music", 0.0f);
    ASSERT_EQ (manager.playSequence ("music", 1.0f), 1);
    // Current tells where the sequence stands even when nothing is heard. A muted track never
    // starts, so each tick finds it not playing and moves on at once.
    EXPECT_EQ (music->current->first, "a");
    EXPECT_EQ (playing ("music"), "");

    tick (1.0f);
    EXPECT_EQ (music->current->first, "b");
    tick (1.0f);
    EXPECT_EQ (music->current->first, "c");
    EXPECT_EQ (playing ("music"), "");

    manager.setGroupVolume ("music", 1.0f);
    // From c, the first tick reaches d, which has no sound, and the second wraps to a, the first
    // track to start at the new volume.
    tick (1.0f);
    tick (1.0f);
    EXPECT_EQ (music->current->first, "a");
    EXPECT_EQ (playing ("music"), "a");
    EXPECT_FLOAT_EQ (gainOf (entry ("music", "a")->sound), 1.0f);
}

// The sound thread ends the tracks and clears their playing flags while the
// main thread's frames read them.
TEST_F (SoundManager, TracksThatEndOnTheSoundThreadAreFollowedByTheNext)
{
    load (kMusic);
    manager.loadGroup ("music");
    // Atomic because the main thread sets it while the sound thread reads it.
    std::atomic<bool> stop {false};
    std::thread soundThread ([&] {
        while (!stop)
        {
            device->update ();
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
    });

    ASSERT_EQ (manager.playSequence ("music", 0.05f), 1);
    std::string started = "a";
    // Frames of 0.01 s against an interval of 0.05 s give a tick about every five updates, well
    // within a track's 0.2 s.
    g_frameTime = 0.01f;
    auto begin = std::chrono::steady_clock::now ();
    const auto limit = zctest::timeLimit (std::chrono::seconds (30));
    while (started.size () < 5 && std::chrono::steady_clock::now () - begin < limit)
    {
        manager.update ();
        // Silence between tracks and during d's turn is skipped, and a track seen again in later
        // frames isn't added twice. Comparing one character works because the track names are
        // single letters.
        std::string now = playing ("music");
        if (!now.empty () && now != started.substr (started.size () - 1))
            started += now;
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
    // The thread must be joined before TearDown deletes the device it updates.
    stop = true;
    soundThread.join ();
    EXPECT_EQ (started, "abcab");
}

// sound_tool list, run from a folder that holds Resources/.
class SoundManagerTool : public testing::Test
{
protected:
    // Quotes text for the shell. Inside single quotes nothing can be escaped, so a quote closes
    // the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
    static std::string quoted (const std::string& text)
    {
        std::string out = "'";
        for (char c : text)
            out += c == '\'' ? std::string ("'\\''") : std::string (1, c);
        return out + "'";
    }

    void SetUp () override
    {
        namespace fs = std::filesystem;
        // Finds the tool from the test program's own place in the build tree: from tests/media it
        // goes up two folders and down into tools/sound_tool.
        tool = (fs::read_symlink ("/proc/self/exe").parent_path () / ".." / ".." / "tools" / "sound_tool" / "sound_tool")
                   .lexically_normal ()
                   .string ();
        if (!fs::exists (tool))
            GTEST_SKIP () << "sound_tool is not built";
        // mkdtemp writes the final name over the X's, so it needs a writable buffer. Root is set
        // only once the folder exists.
        std::string pattern = (fs::temp_directory_path () / "zc_sound_list_XXXXXX").string ();
        ASSERT_NE (mkdtemp (pattern.data ()), nullptr);
        root = pattern;
        fs::create_directories (root + "/Resources/music");
    }

    // Root is still empty when SetUp skipped the test or could not make the folder, and then there
    // is nothing to remove.
    void TearDown () override
    {
        std::error_code error;
        if (!root.empty ())
            std::filesystem::remove_all (root, error);
    }

    void write (const std::string& path, const std::string& text)
    {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the tool runs.
        std::ofstream (root + "/" + path) << text;
    }

    // Runs the tool inside root, where it finds Resources/ and leaves its output in the files out
    // and err. The backend is set for that command alone, and arguments go to the shell unquoted
    // so that it splits them.
    int run (const std::string& arguments, const std::string& backend = "null")
    {
        std::string command = "cd " + quoted (root) + " && ALSOFT_DRIVERS=" + backend + " " + quoted (tool) + " " +
                              arguments + " > out 2> err";
        // This is a wait status, not an exit code: on Linux an exit with 2 arrives as 512. A shell
        // that did not exit normally gives -1.
        int status = std::system (command.c_str ());
        return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
    }

    // A file that can't be opened reads as an empty string, just like an empty one.
    std::string read (const char* name)
    {
        std::stringstream text;
        text << std::ifstream (root + "/" + name).rdbuf ();
        return text.str ();
    }

    std::string tool;
    std::string root;
};

TEST_F (SoundManagerTool, ListPrintsGroupsAndEntriesAndWhatEachLoads)
{
    ASSERT_TRUE (oggfixture::writeFile (root + "/Resources/click.ogg", oggfixture::encode (Tone {1, 22050, 2205})));
    ASSERT_TRUE (oggfixture::writeFile (root + "/Resources/music/one.ogg", oggfixture::encode (Tone {2, 22050, 2205})));
    ASSERT_TRUE (oggfixture::writeFile (root + "/Resources/bell.ogg", oggfixture::encode (Tone {1, 22050, 2205})));
    write ("Resources/junk.ogg", "not an Ogg stream");
    write ("sound.xml", R"(<sound>
  <group name="sounds">
    <s name="click" path="click.ogg" cnt_buffers="2"/>
    <s name="bell" path="bell.ogg" streamed="true" looped="1"/>
    <s name="junk" path="junk.ogg"/>
    <s name="gone" path="gone.ogg"/>
  </group>
  <group name="music">
    <t name="one" path="music one.ogg" streamed="yes"/>
    <t name="far" path="nowhere x.ogg"/>
  </group>
</sound>)");

    // Groups and entries are printed by name, not in file order: music comes before sounds, and
    // far before one. Each %s takes what --load adds to that line, so expect's arguments follow
    // the printed order: far, one, bell, click, gone, junk.
    const std::string entries = "group music\n"
                                "entry music far path=nowhere x.ogg streamed=0 looped=0 buffers=0%s\n"
                                "entry music one path=music one.ogg streamed=1 looped=0 buffers=0%s\n"
                                "group sounds\n"
                                "entry sounds bell path=bell.ogg streamed=1 looped=1 buffers=0%s\n"
                                "entry sounds click path=click.ogg streamed=0 looped=0 buffers=2%s\n"
                                "entry sounds gone path=gone.ogg streamed=0 looped=0 buffers=0%s\n"
                                "entry sounds junk path=junk.ogg streamed=0 looped=0 buffers=0%s\n";
    auto expect = [&] (const char* a, const char* b, const char* c, const char* d, const char* e, const char* f) {
        char text[1024];
        std::snprintf (text, sizeof text, entries.c_str (), a, b, c, d, e, f);
        return std::string (text);
    };
    ASSERT_EQ (run ("list sound.xml"), 0) << read ("err");
    EXPECT_EQ (read ("out"), expect ("", "", "", "", "", ""));
    // A sound streamed="true" or "yes" shows as whole, one without the attribute as stream. None
    // covers a missing folder, a missing file and a file that isn't Ogg, and these don't make the
    // command fail.
    ASSERT_EQ (run ("list --load sound.xml"), 0) << read ("err");
    EXPECT_EQ (read ("out"), expect (" sound=none", " sound=whole", " sound=whole", " sound=stream", " sound=none",
                                     " sound=none"));

    write ("broken.xml", "<sound><group name='x'>");
    write ("other.xml", "<sounds/>");
    // Exit code 2 means the arguments were understood but the work failed: broken XML, a root
    // element other than sound, no such file, or a device that doesn't open for --load.
    EXPECT_EQ (run ("list broken.xml"), 2);
    EXPECT_EQ (run ("list other.xml"), 2);
    EXPECT_EQ (run ("list missing.xml"), 2);
    EXPECT_EQ (run ("list sound.xml --load", "no_such_backend"), 2);
    // Exit code 1 is for the command line itself: no file, two files, or an unknown option.
    EXPECT_EQ (run ("list"), 1);
    EXPECT_EQ (run ("list sound.xml other.xml"), 1);
    EXPECT_EQ (run ("list sound.xml --loud"), 1);
}
