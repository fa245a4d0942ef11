// The snapshot tool end to end: scene file in, PPM out.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/common/temp_folder.h"
#include "tests/gpu/image_fixtures.h"
#include "tests/media/gl/snapshot_support.h"

namespace
{
using snapshot::kHeight;
using snapshot::kWidth;
using snapshot::near;
using snapshot::readPpm;
using snapshot::ToolRun;

ToolRun snapshotRun (const std::string& scene, const std::string& out)
{
    // The single quotes keep a path with blanks as one shell word. ZC_RENDER_SNAPSHOT has to be a
    // string literal or a C string from the build for this to compile.
    return snapshot::run (std::string ("'") + ZC_RENDER_SNAPSHOT + "' '" + scene + "' '" + out + "'", out + ".err");
}

// dst x (1 - a) + src x a, per channel.
uint32_t blend (uint32_t dst, uint32_t src, float a, bool additive = false)
{
    // With dst 0x204060, src 0x808080 and a = 128/255, red is 128 x 0.502 + 32 x 0.498 = 80.2, so
    // 0x50. Additive leaves dst at full weight: 0x60 under 0x40 gives 96 + 32.1 = 128.1, so 0x80.
    uint32_t out = 0;
    for (int shift : {16, 8, 0})
    {
        const float d = float ((dst >> shift) & 0xFF), s = float ((src >> shift) & 0xFF);
        // Additive sums can pass 255. Without the cap the extra bit would carry into the next
        // channel when the three are packed; 255 + 0.5 still truncates to 255.
        const float v = std::min (255.0f, s * a + d * (additive ? 1.0f : 1.0f - a));
        out |= uint32_t (v + 0.5f) << shift;
    }
    return out;
}

// Hands the path back so that the call can stand as the scene argument of snapshotRun.
std::string writeScene (const std::string& path, const std::string& text)
{
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the tool opens it.
    std::ofstream (path) << text;
    return path;
}

TEST (RenderSnapshot, DrawsPicturesTintsAdditiveAndRectangles)
{
    const testsupport::TemporaryFolder folder;
    const std::string& dir = folder.path ();
    // Fixture pixels are 0xAARRGGBB, one word per pixel: 1024 for 32 x 32, 256 for 16 x 16. Red
    // and blue differ in the PNG and the BMP, so a decoder that swapped them would show.
    ASSERT_TRUE (fixtures::writeFile (dir + "/a.png", fixtures::png (32, 32, std::vector<uint32_t> (1024, 0xFFC08040))));
    ASSERT_TRUE (fixtures::writeFile (dir + "/b.bmp", fixtures::bmp (32, 32, std::vector<uint32_t> (1024, 0xFF4080C0))));
    ASSERT_TRUE (fixtures::writeFile (dir + "/c.tga", fixtures::tga (32, 32, std::vector<uint32_t> (1024, 0x80FFFFFF))));
    ASSERT_TRUE (fixtures::writeFile (dir + "/d.png", fixtures::png (16, 16, std::vector<uint32_t> (256, 0x80404040))));
    const std::string scene = writeScene (dir + "/scene.txt",
                                          "# a test scene\n"
                                          "clear FF204060\n"
                                          "image " + dir + "/a.png 10 10\n"
                                          "image " + dir + "/b.bmp 100 10   # comment after a line\n"
                                          "image " + dir + "/c.tga 200 10 FF808080 blend\n"
                                          "rect 300 10 64 64 FF602020\n"
                                          "image " + dir + "/d.png 310 20 FFFFFFFF add\n"
                                          "\n"
                                          "rect 400 300 40 30 80FF0000\n");
    const ToolRun run = snapshotRun (scene, dir + "/out.ppm");
    ASSERT_EQ (run.status, 0) << run.err;
    const std::vector<uint32_t> p = readPpm (dir + "/out.ppm");
    // The lambda below indexes without a range check, and readPpm returns an empty vector for a
    // picture of the wrong size or format, so the test has to stop here.
    ASSERT_FALSE (p.empty ());
    const auto at = [&] (int x, int y) { return p[size_t (y) * kWidth + size_t (x)]; };
    const uint32_t bg = 0x204060;
    // Alpha 0x80 as a fraction of 255, shared by c.tga, d.png and the last rectangle.
    const float half = 128.0f / 255.0f;

    const struct
    {
        const char* what;
        int x, y, w, h;
        uint32_t inside;
        // What shows just past the edges. For the additive picture that is the rectangle beneath
        // it: 310 to 325 lies within 300 to 363, and 20 to 35 within 10 to 73.
        uint32_t outside;
    } blocks[] = {
        {"png", 10, 10, 32, 32, 0xC08040, bg},
        {"bmp", 100, 10, 32, 32, 0x4080C0, bg},
        {"tga tinted", 200, 10, 32, 32, blend (bg, 0x808080, half), bg},
        {"additive", 310, 20, 16, 16, blend (0x602020, 0x404040, half, true), 0x602020},
        {"rect", 400, 300, 40, 30, blend (bg, 0xFF0000, half), bg},
    };
    for (const auto& b : blocks)
    {
        SCOPED_TRACE (b.what);
        EXPECT_TRUE (near (at (b.x + b.w / 2, b.y + b.h / 2), b.inside));
        // Placed to the pixel: first and last rows and columns in, the next ones out.
        const int mx = b.x + b.w / 2, my = b.y + b.h / 2;
        EXPECT_TRUE (near (at (b.x, my), b.inside));
        EXPECT_TRUE (near (at (b.x + b.w - 1, my), b.inside));
        EXPECT_TRUE (near (at (mx, b.y), b.inside));
        EXPECT_TRUE (near (at (mx, b.y + b.h - 1), b.inside));
        EXPECT_TRUE (near (at (b.x - 1, my), b.outside));
        EXPECT_TRUE (near (at (b.x + b.w, my), b.outside));
        EXPECT_TRUE (near (at (mx, b.y - 1), b.outside));
        EXPECT_TRUE (near (at (mx, b.y + b.h), b.outside));
    }
    // Far from all the blocks, and with tolerance 0: a plain clear has no blending to round, so
    // the colour must match exactly.
    EXPECT_TRUE (near (at (1000, 700), bg, 0));
}

// Status 2 stands for a picture that cannot be loaded, 1 for a line that cannot be parsed or
// missing arguments, and 0 for success, which includes a scene with no lines. The bad blend case
// names the undecodable picture yet expects 1, so the parse error has to win over the load error.
TEST (RenderSnapshot, ExitStatusTellsWhatWentWrong)
{
    const testsupport::TemporaryFolder folder;
    const std::string& dir = folder.path ();
    ASSERT_TRUE (fixtures::writeFile (dir + "/junk.png", fixtures::undecodable ()));
    const struct
    {
        const char* what;
        std::string scene;
        int status;
        const char* message;
    } cases[] = {
        {"undecodable picture", "image " + dir + "/junk.png 0 0\n", 2, "cannot load: "},
        {"missing picture", "image " + dir + "/none.png 0 0\n", 2, "cannot load: "},
        {"unknown line", "circle 1 2 3\n", 1, "bad line"},
        {"bad colour", "clear red\n", 1, "bad line"},
        {"bad blend", "image " + dir + "/junk.png 0 0 FFFFFFFF mix\n", 1, "bad line"},
        {"short rect", "rect 1 2 3 FFFFFFFF\n", 1, "bad line"},
        {"empty scene", "", 0, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Scene, picture and stderr files are reused, so each case overwrites those of the case
        // before.
        const ToolRun run = snapshotRun (writeScene (dir + "/scene.txt", c.scene), dir + "/out.ppm");
        EXPECT_EQ (run.status, c.status) << run.err;
        // An empty message is found at position 0 of any text, so the empty scene is judged by its
        // status alone.
        EXPECT_NE (run.err.find (c.message), std::string::npos) << run.err;
    }
    const std::string usage = std::string ("'") + ZC_RENDER_SNAPSHOT + "' 2>/dev/null";
    const int raw = std::system (usage.c_str ());
    // std::system returns a wait status, not the exit code itself, so the code has to be extracted
    // before it is compared.
    EXPECT_EQ (WEXITSTATUS (raw), 1);
}
}
