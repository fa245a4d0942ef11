// The real game started over and over through game_driver on copies of the
// built data set: start-ups end normally and clean under the sanitizers, a
// key while loading skips a splash, and the splashes paint in their order.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

#include "tests/common/time_limit.h"
#include "tests/tools/gl/png_picture.h"

namespace
{
namespace fs = std::filesystem;

std::string readFile (const fs::path& path)
{
    std::ifstream in (path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf ();
    return text.str ();
}

void writeFile (const fs::path& path, const std::string& text) { std::ofstream (path, std::ios::binary) << text; }

const char kLoading[] = "data/share/main/other/screen_loading.xml";

// A copy of Resources whose loading screen has the given splashes block.
class GameStart : public ::testing::Test
{
protected:
    fs::path root;

    void SetUp () override
    {
        std::string pattern = (fs::temp_directory_path () / "zc_game_start_XXXXXX").string ();
        ASSERT_NE (mkdtemp (pattern.data ()), nullptr);
        root = pattern;
        fs::copy (fs::path (ZC_RUN_DIR) / "Resources", root / "Resources", fs::copy_options::recursive);
    }
    void TearDown () override
    {
        std::error_code error;
        fs::remove_all (root, error);
    }

    void setSplashes (const std::string& block)
    {
        const fs::path file = root / "Resources" / kLoading;
        std::string text = readFile (file);
        const size_t from = text.find ("<splashes"), to = text.find ("</splashes>");
        ASSERT_NE (from, std::string::npos);
        ASSERT_NE (to, std::string::npos);
        text.replace (from, to + std::string ("</splashes>").size () - from, block);
        writeFile (file, text);
    }

    // Starts the driver on script (run k of several at once); its output in
    // out-k.txt and err-k.txt.
    pid_t start (int k, const std::string& script, const std::vector<std::string>& args = {"-"})
    {
        const fs::path home = root / ("home-" + std::to_string (k));
        fs::create_directories (home);
        const fs::path scriptFile = root / ("script-" + std::to_string (k) + ".txt");
        writeFile (scriptFile, script);
        // One rendering thread per process: software GL otherwise starts a
        // thread per core in each of the runs at once.
        std::string command = "cd '" + root.string () + "' && LP_NUM_THREADS=1 XDG_DATA_HOME='" + home.string () + "' exec '" ZC_GAME_DRIVER "'";
        for (const std::string& arg : args)
            command += " '" + arg + "'";
        command += " < '" + scriptFile.string () + "' > '" + out (k).string () + "' 2> '" + err (k).string () + "'";
        const pid_t pid = fork ();
        if (pid == 0)
        {
            execl ("/bin/sh", "sh", "-c", command.c_str (), static_cast<char*> (nullptr));
            _exit (127);
        }
        return pid;
    }
    static int finish (pid_t pid)
    {
        int raw = 0;
        if (pid <= 0 || waitpid (pid, &raw, 0) != pid)
            return -1;
        return WIFEXITED (raw) ? WEXITSTATUS (raw) : -1;
    }
    fs::path out (int k) const { return root / ("out-" + std::to_string (k) + ".txt"); }
    fs::path err (int k) const { return root / ("err-" + std::to_string (k) + ".txt"); }

    std::vector<std::string> lines (int k) const
    {
        std::istringstream in (readFile (out (k)));
        std::vector<std::string> all;
        for (std::string line; std::getline (in, line);)
            all.push_back (line);
        return all;
    }

    // A solid picture w x h of colour 0xRRGGBB under Resources.
    void picture (const char* name, int w, int h, uint32_t rgb)
    {
        std::vector<unsigned char> pixels;
        for (int i = 0; i < w * h; ++i)
            pixels.insert (pixels.end (), {uint8_t (rgb >> 16), uint8_t (rgb >> 8), uint8_t (rgb)});
        ASSERT_NE (stbi_write_png ((root / "Resources" / name).c_str (), w, h, 3, pixels.data (), w * 3), 0);
    }
};

bool sanitizerReport (const std::string& errors)
{
    return errors.find ("ERROR: AddressSanitizer") != std::string::npos ||
           errors.find ("runtime error") != std::string::npos || errors.find ("ThreadSanitizer") != std::string::npos ||
           errors.find ("LeakSanitizer") != std::string::npos;
}

// The loader and the main thread meet at every start-up; twenty of them, a
// few at a time, each reaching the game and closing normally. On the real
// clock, as the game runs: the frames are paced rather than spun while the
// loader works, so each run renders only a handful.
TEST_F (GameStart, TwentyStartUpsWithoutSplashesEndCleanly)
{
    setSplashes ("");
    constexpr int kRuns = 20, kAtOnce = 4;
    // A limit for a hang: four start-ups at once on a busy machine are slow.
    const std::string ready = "ready " + std::to_string (zctest::limitSeconds (std::chrono::seconds (300))) + "\n";
    for (int first = 0; first < kRuns; first += kAtOnce)
    {
        pid_t pids[kAtOnce];
        for (int k = 0; k < kAtOnce; ++k)
            pids[k] = start (first + k, ready + "state\nquit\n", {"--real-time", "-"});
        for (int k = 0; k < kAtOnce; ++k)
        {
            const int run = first + k;
            EXPECT_EQ (finish (pids[k]), 0) << "run " << run << ": " << readFile (err (run));
            const std::vector<std::string> output = lines (run);
            ASSERT_GE (output.size (), 2u) << "run " << run;
            EXPECT_EQ (output[0].rfind ("ready ", 0), 0u) << "run " << run << ": " << output[0];
            EXPECT_EQ (output[1], "state 1") << "run " << run;
            EXPECT_FALSE (sanitizerReport (readFile (err (run)))) << "run " << run << ": " << readFile (err (run));
        }
    }
}

// A key down while a splash shows dismisses that splash alone.
TEST_F (GameStart, AKeyWhileLoadingSkipsOneSplash)
{
    const int status = finish (start (0, "frames 3\nstate\ndown 32\nup 32\nframes 2\nstate\nquit\n"));
    EXPECT_EQ (status, 0) << readFile (err (0));
    const std::vector<std::string> output = lines (0);
    ASSERT_EQ (output.size (), 2u) << readFile (out (0));
    std::istringstream before (output[0]), after (output[1]);
    std::string head[2];
    int state[2], progress[2], splash[2], count[2];
    before >> head[0] >> state[0] >> progress[0] >> splash[0] >> count[0];
    after >> head[1] >> state[1] >> progress[1] >> splash[1] >> count[1];
    ASSERT_EQ (state[0], 0) << output[0];
    ASSERT_EQ (state[1], 0) << output[1];
    EXPECT_EQ (count[0], 2);
    EXPECT_EQ (splash[0], 0);
    EXPECT_EQ (splash[1], 1) << "one splash gone, the second one still up";
    EXPECT_FALSE (sanitizerReport (readFile (err (0)))) << readFile (err (0));
}

using pngtest::Picture;
using pngtest::load;

uint8_t red (uint32_t c) { return uint8_t (c >> 16); }
uint8_t green (uint32_t c) { return uint8_t (c >> 8); }
uint8_t blue (uint32_t c) { return uint8_t (c); }

// A small red first splash and a larger green second one on an opaque blue
// backdrop: the first with its backdrop covers the second; while it fades,
// its backdrop fades with it and the second shows through both.
TEST_F (GameStart, TheFirstSplashPaintsOnTopAndItsBackdropFadesWithIt)
{
    picture ("first.png", 200, 200, 0xFF0000);
    picture ("second.png", 400, 400, 0x00FF00);
    setSplashes ("<splashes time_per_splash=\"100\" time_fade=\"0.5\" back_color=\"255 0 0 255\">"
                 "<splash><FILE>first.png</FILE><POS>512 384</POS><HOT_SPOT/></splash>"
                 "<splash><FILE>second.png</FILE><POS>512 384</POS><HOT_SPOT/></splash></splashes>");
    const fs::path shown = root / "shown.png", fading = root / "fading.png", gone = root / "gone.png";
    // A fade of 0.5 s is 30 frames: about half way after 15.
    const int status = finish (start (0, "frames 10\nsnapshot " + shown.string () + "\ndown 32\nup 32\nframes 14\nsnapshot " +
                                             fading.string () + "\nframes 40\nsnapshot " + gone.string () + "\nstate\nquit\n"));
    ASSERT_EQ (status, 0) << readFile (err (0));
    const Picture a = load (shown), b = load (fading), c = load (gone);
    ASSERT_GT (a.width, 0);
    ASSERT_EQ (b.width, a.width);
    ASSERT_EQ (c.width, a.width);
    // The centre, a point of the second splash outside the first, a corner.
    const int cx = a.width / 2, cy = a.height / 2, ox = cx + a.width * 150 / 1024;
    EXPECT_EQ (a.at (cx, cy), 0xFF0000u);
    EXPECT_EQ (a.at (ox, cy), 0x0000FFu) << "the first backdrop covers the second splash";
    EXPECT_EQ (a.at (2, 2), 0x0000FFu);

    // Half faded: red and green mix in the middle, blue and green beside it.
    const uint32_t middle = b.at (cx, cy), beside = b.at (ox, cy);
    EXPECT_GT (red (middle), 40) << std::hex << middle;
    EXPECT_GT (green (middle), 40) << std::hex << middle;
    EXPECT_GT (blue (beside), 40) << std::hex << beside;
    EXPECT_GT (green (beside), 40) << std::hex << beside;
    EXPECT_EQ (b.at (2, 2), 0x0000FFu) << "the second backdrop stays opaque";

    EXPECT_EQ (c.at (cx, cy), 0x00FF00u);
    EXPECT_EQ (c.at (ox, cy), 0x00FF00u);
    EXPECT_EQ (c.at (2, 2), 0x0000FFu);
}
}
