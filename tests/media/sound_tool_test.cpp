// sound_tool end to end: the sounds of the main repository, a folder group and
// a password-protected zip group come out whole on OpenAL-soft's wave backend.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/media/ogg_fixture.h"
#include "tests/media/sound_fixture.h"

using oggfixture::Tone;
using soundtest::Wave;

namespace
{
namespace fs = std::filesystem;

// The tools of this build, named by the build.
const std::string kSoundTool = ZC_SOUND_TOOL;
const std::string kResPack = ZC_RES_PACK;

// Inside single quotes the shell takes every character literally, even a backslash, so a quote in
// the text has to close the string, add an escaped quote and reopen it: it's becomes 'it'\''s'.
std::string shellQuoted (const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string ("'\\''") : std::string (1, c);
    return out + "'";
}

// A file that cannot be opened reads as an empty string, the same as a tool that printed nothing.
std::string readText (const std::string& path)
{
    std::ifstream in (path);
    std::stringstream text;
    text << in.rdbuf ();
    return text.str ();
}

// Gives each test its own temporary root with the Resources folder, the OpenAL configuration, the
// captured output and the recorded wave. Every run overwrites stdout and stderr, so a test reads
// them before it runs the tool again.
class SoundTool : public testing::Test
{
protected:
    void SetUp () override
    {
        if (!fs::exists (kSoundTool) || !fs::exists (kResPack))
            GTEST_SKIP () << "sound_tool and res_pack are not built";
        // mkdtemp replaces the X characters in place, which needs a writable string; root is set
        // only once the folder exists.
        std::string pattern = (fs::temp_directory_path () / "zc_sound_tool_XXXXXX").string ();
        ASSERT_NE (mkdtemp (pattern.data ()), nullptr);
        root = pattern;
        fs::create_directories (root + "/Resources/grp");
        std::ofstream conf (root + "/alsoft.conf");
        conf << "[general]\nfrequency=44100\nchannels=stereo\nsample-type=int16\n[wave]\nfile=" << root
             << "/out.wav\n";
    }
    void TearDown () override
    {
        std::error_code error;
        // TearDown also runs after a skipped SetUp, when root is still empty and there is nothing
        // to delete.
        if (!root.empty ())
            fs::remove_all (root, error);
    }

    void add (const std::string& path, const oggfixture::Bytes& bytes)
    {
        // A failed assertion here marks the test as failed but returns only from this helper.
        ASSERT_TRUE (oggfixture::writeFile (root + "/Resources/" + path, bytes));
    }

    // Runs the tool in root with the backend named; its exit status.
    int run (const std::string& arguments, const std::string& backend = "wave")
    {
        // The two variables are set for the tool's process alone, and the cd makes root its
        // working directory.
        std::string command = "cd " + shellQuoted (root) + " && ALSOFT_CONF=" + shellQuoted (root + "/alsoft.conf") +
                              " ALSOFT_DRIVERS=" + backend + " " + shellQuoted (kSoundTool) + " " + arguments + " > " +
                              shellQuoted (root + "/stdout") + " 2> " + shellQuoted (root + "/stderr");
        // std::system returns a wait status, not the exit code itself; -1 cannot be mistaken for
        // an exit code, which is never negative.
        int status = std::system (command.c_str ());
        return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
    }
    std::string out () { return readText (root + "/stdout"); }
    std::string err () { return readText (root + "/stderr"); }

    std::string root;
};
}

TEST_F (SoundTool, PlaysMainFolderAndEncryptedZipSoundsWholeAndStreamed)
{
    add ("main.ogg", oggfixture::encode (Tone {1, 22050, 11025, 440.0}));   // 0.5 s
    add ("grp/tone.ogg", oggfixture::encode (Tone {2, 44100, 26460, 660.0})); // 0.6 s
    add ("a.ogg", oggfixture::encode (Tone {1, 44100, 17640, 550.0}));      // 0.4 s
    add ("b.ogg", oggfixture::encode (Tone {2, 22050, 15435, 330.0}));      // 0.7 s
    const std::string password = "tool-test-secret";
    // The loose files are deleted after packing, so a.ogg and b.ogg can only come from the zip. If
    // packing fails, && skips the deletion and the status is not 0.
    std::string pack = "cd " + shellQuoted (root + "/Resources") + " && " + shellQuoted (kResPack) +
                       " zip --encrypt --password " + shellQuoted (password) + " sec a.ogg b.ogg && rm a.ogg b.ogg";
    ASSERT_EQ (std::system (pack.c_str ()), 0);

    // The inner quotes keep group and file name together as one argument.
    ASSERT_EQ (run ("play --password " + shellQuoted (password) +
                    " --mount grp --mount sec --whole main.ogg --stream 'grp tone.ogg' --whole 'sec a.ogg'"
                    " --stream 'sec b.ogg'"),
               0)
        << err ();
    EXPECT_EQ (out (), "main.ogg: 1 channel(s), 22050 Hz, whole\n"
                       "grp tone.ogg: 2 channel(s), 44100 Hz, streamed\n"
                       "sec a.ogg: 1 channel(s), 44100 Hz, whole\n"
                       "sec b.ogg: 2 channel(s), 22050 Hz, streamed\n");
    EXPECT_EQ (err ().find (password), std::string::npos);

    Wave wave;
    ASSERT_TRUE (wave.read (root + "/out.wav"));
    auto segments = wave.audibleSegments ();
    const double seconds[] = {0.5, 0.6, 0.4, 0.7};
    const double pitch[] = {440.0, 660.0, 550.0, 330.0};
    // Fatal on a mismatch, because the loop indexes four segments.
    ASSERT_EQ (segments.size (), 4u) << "one after the other";
    for (size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (i);
        auto [first, last] = segments[i];
        // Segment bounds are divided by the wave's rate: 0.6 s at 44100 Hz is 26460 frames. The
        // pitches lie at least 110 Hz apart, so a tolerance of 10 Hz still catches sounds played
        // in the wrong order.
        EXPECT_NEAR (double (last - first) / wave.rate, seconds[i], 0.1);
        EXPECT_NEAR (wave.frequency (first, last), pitch[i], 10.0);
    }
}

// Status 1 stands for an unusable command line, 2 for a sound that does not load and 3 for an
// output that does not open.
TEST_F (SoundTool, ExitStatusesTellWhatWentWrong)
{
    add ("tone.ogg", oggfixture::encode (Tone {1, 22050, 2205}));
    add ("junk.ogg", oggfixture::Bytes (100, 'x'));

    EXPECT_EQ (run ("play --together --whole tone.ogg --stream tone.ogg"), 0) << err ();
    EXPECT_EQ (run ("play --whole tone.ogg --whole junk.ogg"), 2);
    // The exact match also shows that the good sound named first adds no message.
    EXPECT_EQ (err (), "cannot load sound: junk.ogg\n");
    EXPECT_EQ (run ("play --whole missing.ogg"), 2);
    EXPECT_EQ (run ("play --whole tone.ogg", "no_such_backend"), 3);
    EXPECT_EQ (run ("play"), 1);
    EXPECT_EQ (run ("record --whole tone.ogg"), 1) << "no such verb";
    EXPECT_EQ (run ("play --whole"), 1);
    EXPECT_EQ (run ("play --louder --whole tone.ogg"), 1);
}
