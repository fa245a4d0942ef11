/*
 * Runs the window tool with --gl on sample scripts, has it write a picture, and checks chosen
 * pixels of that picture. Each test copies a script into a temporary folder with its snapshot
 * lines pointed there, runs the tool, and reads the PPM back as 0xRRGGBB values. Exit status 3
 * skips the test, and any other status but 0 fails it. Colours are compared per channel with a
 * tolerance of 3, while a few probes demand exact black.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/common/temp_folder.h"
#include "tests/ui/window_tool_support.h"

namespace
{
// 0xRRGGBB pixels of a 1024 x 768 P6 file; empty for anything else.
std::vector<uint32_t> readPpm (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    // The formatted reads stop right after the maximum value. This takes the one whitespace byte
    // that ends the header; left in place, it would shift every colour by a byte.
    in.get ();
    // A file that could not be opened ends here too, since the magic is then still empty.
    if (magic != "P6" || w != 1024 || h != 768 || max != 255)
        return {};
    std::vector<unsigned char> rgb (size_t (w) * size_t (h) * 3);
    in.read (reinterpret_cast<char*> (rgb.data ()), std::streamsize (rgb.size ()));
    std::vector<uint32_t> pixels (size_t (w) * size_t (h));
    // A short read puts the stream in a failed state, so the loop does not run and the return
    // below gives an empty vector instead of a partly black picture. Three bytes A0 69 32 become
    // 0xA06932.
    for (size_t i = 0; in && i < pixels.size (); ++i)
        pixels[i] = uint32_t (rgb[i * 3]) << 16 | uint32_t (rgb[i * 3 + 1]) << 8 | rgb[i * 3 + 2];
    return in ? pixels : std::vector<uint32_t> {};
}
}

TEST (WindowToolGl, TheExamplesPictureShowsEachButtonInItsStatesColumn)
{
    // The example's script with its snapshot written where the test can read it.
    const testsupport::TemporaryFolder folder;
    const std::string dir = folder.path () + "/";
    const std::string script = dir + "widgets_gl.txt", picture = dir + "widgets_gl.ppm";
    {
        // Both streams live only in this block, so the copied script is flushed and closed before
        // the tool reads it.
        std::ifstream in (windowtool::kScript);
        std::ofstream out (script);
        // Only a line that starts with "snapshot " is replaced; the rest are copied as they are,
        // so the run takes the same steps as the sample.
        for (std::string line; std::getline (in, line);)
            out << (line.rfind ("snapshot ", 0) == 0 ? "snapshot " + picture : line) << "\n";
    }
    const windowtool::Run r = windowtool::run ("gui " + windowtool::kExample + "'" + script + "' --gl");
    // Must come before the check for 0: a machine that cannot create a context would otherwise
    // fail the test rather than skip it.
    if (r.status == 3)
        GTEST_SKIP () << "no OpenGL context";
    ASSERT_EQ (r.status, 0);
    const std::vector<uint32_t> pixels = readPpm (picture);
    ASSERT_FALSE (pixels.empty ());
    // Rows lie one after another, 1024 pixels each: (430, 310) is element 310 * 1024 + 430 =
    // 317870. The coordinates are not checked, so they must lie inside the picture.
    auto at = [&] (int x, int y) { return pixels[size_t (y) * 1024 + size_t (x)]; };
    // Beside the labels, each face shows its column's flat colour; the box
    // shows the tick over its well.
    struct Probe
    {
        const char* what;
        int x, y;
        uint32_t rgb;
    } probes[] = {
        {"clicked button, pointer gone: normal", 430, 310, 0xA06932},
        {"hovered button", 430, 400, 0xB38553},
        {"disabled button", 430, 490, 0x808080},
        {"close button face", 950, 60, 0x963723},
        {"the box's tick", 440, 590, 0x237D3C},
        {"nothing drawn", 50, 700, 0x000000},
    };
    for (const Probe& p : probes)
    {
        // The channels are compared one by one, as a difference of the packed values would let red
        // outweigh the others. For 0xA06932 a red from 157 to 163 passes.
        const uint32_t got = at (p.x, p.y);
        for (int shift : {16, 8, 0})
            EXPECT_NEAR (int ((got >> shift) & 0xFF), int ((p.rgb >> shift) & 0xFF), 3) << p.what << std::hex << " got " << got;
    }
}

TEST (WindowToolGl, ThePanelsPictureShowsTheDraggedPanelTheBarAndTheField)
{
    const testsupport::TemporaryFolder folder;
    const std::string dir = folder.path () + "/";
    const std::string script = dir + "panels_gl.txt", picture = dir + "panels_gl.ppm";
    {
        // ZC_SOURCE_DIR has to be a string literal, since it is joined to the path at compile
        // time.
        std::ifstream in (ZC_SOURCE_DIR "/tools/window_tool/panels.txt");
        std::ofstream out (script);
        for (std::string line; std::getline (in, line);)
            out << (line.rfind ("snapshot ", 0) == 0 ? "snapshot " + picture : line) << "\n";
    }
    const windowtool::Run r =
        windowtool::run ("window run --file '" ZC_SOURCE_DIR "/tools/window_tool/panels.xml' '" + script + "' --gl");
    if (r.status == 3)
        GTEST_SKIP () << "no OpenGL context";
    ASSERT_EQ (r.status, 0);
    const std::vector<uint32_t> pixels = readPpm (picture);
    ASSERT_FALSE (pixels.empty ());
    struct Probe
    {
        const char* what;
        int x, y;
        uint32_t rgb;
    } probes[] = {
        {"the panel where it was dragged", 300, 330, 0xF0E4BE},
        {"the background where the panel was", 160, 150, 0x172B45},
        {"the nine-slice panel", 780, 160, 0x000000},
        {"the selection bar on the fourth row", 820, 467, 0xC9A15A},
        {"the list's panel", 820, 420, 0xF0E4BE},
        {"the line box's field", 600, 690, 0xFAF6E8},
    };
    // The probe at the panel's old place matters as much as the one at its new place: together
    // they show that it moved and was not drawn twice.
    for (const Probe& p : probes)
    {
        const uint32_t got = pixels[size_t (p.y) * 1024 + size_t (p.x)];
        for (int shift : {16, 8, 0})
            EXPECT_NEAR (int ((got >> shift) & 0xFF), int ((p.rgb >> shift) & 0xFF), 3) << p.what << std::hex << " got " << got;
    }
}

TEST (WindowToolGl, ThePagesSampleTurnsToPageOneAndDrawsIt)
{
    const testsupport::TemporaryFolder folder;
    const std::string dir = folder.path () + "/";
    const std::string script = dir + "pages_gl.txt", picture = dir + "pages_gl.ppm";
    {
        std::ifstream in (ZC_SOURCE_DIR "/tools/window_tool/pages_demo.txt");
        std::ofstream out (script);
        for (std::string line; std::getline (in, line);)
            out << (line.rfind ("snapshot ", 0) == 0 ? "snapshot " + picture : line) << "\n";
    }
    const windowtool::Run r = windowtool::run ("pages run '" ZC_SOURCE_DIR "/tools/window_tool/pages_layout.xml' '" +
                                               script + "' --gui '" ZC_SOURCE_DIR "/tools/window_tool/pages_gui.xml' --gl");
    if (r.status == 3)
        GTEST_SKIP () << "no OpenGL context";
    ASSERT_EQ (r.status, 0);
    // Seven cells, six a page: item 6 one screen right of item 0.
    EXPECT_TRUE (windowtool::inOrder (r.lines, {"pages 2 6", "item 0 -280.0 -95.0", "item 6 744.0 -95.0",
                                                "slide-begin", "page 1", "state 1 -512.0 290.0"}));
    const std::vector<uint32_t> pixels = readPpm (picture);
    ASSERT_FALSE (pixels.empty ());
    // Page 1's one cell sits where page 0's first did; the rest of its page is empty.
    auto near = [] (uint32_t got, uint32_t want) {
        // One channel off by more than 3 is enough to refuse the colour.
        for (int shift : {16, 8, 0})
            if (std::abs (int ((got >> shift) & 0xFF) - int ((want >> shift) & 0xFF)) > 3)
                return false;
        return true;
    };
    // With the page state at (-512, 290), item 6 at (744, -95) lands on screen at (232, 195). Item
    // 0 at x -280 stood there too while the state was one screen further right, at 512. The probe
    // is 102 pixels left of that point and 55 above it.
    EXPECT_TRUE (near (pixels[size_t (140) * 1024 + 130], 0xF0E4BE)) << std::hex << pixels[size_t (140) * 1024 + 130];
    EXPECT_TRUE (near (pixels[size_t (140) * 1024 + 512], 0x000000));
}

// The level grid sample: Pack01's title at the top centre, over its twelve
// cells of the level cell picture on one page, black between them.
TEST (WindowToolGl, TheLevelsSampleDrawsThePacksCellAndTwelveLevelCells)
{
    const testsupport::TemporaryFolder folder;
    const std::string dir = folder.path () + "/";
    const std::string script = dir + "levels_gl.txt", picture = dir + "levels_gl.ppm";
    {
        std::ifstream in (ZC_SOURCE_DIR "/tools/window_tool/levels_demo.txt");
        std::ofstream out (script);
        for (std::string line; std::getline (in, line);)
            out << (line.rfind ("snapshot ", 0) == 0 ? "snapshot " + picture : line) << "\n";
    }
    const windowtool::Run r = windowtool::run ("pages run - '" + script + "' --pack Pack01 --gl");
    if (r.status == 3)
        GTEST_SKIP () << "no OpenGL context";
    ASSERT_EQ (r.status, 0);
    // Twelve cells fit on one page, so the state rests at (512, 400), the point the pixel
    // positions below are worked out from.
    EXPECT_TRUE (windowtool::inOrder (r.lines, {"pages 1 12", "state 0 512.0 400.0"}));
    const std::vector<uint32_t> pixels = readPpm (picture);
    ASSERT_FALSE (pixels.empty ());
    auto at = [&] (int x, int y) { return pixels[size_t (y) * 1024 + size_t (x)]; };
    auto near = [] (uint32_t got, uint32_t want) {
        for (int shift : {16, 8, 0})
            if (std::abs (int ((got >> shift) & 0xFF) - int ((want >> shift) & 0xFF)) > 3)
                return false;
        return true;
    };
    // The first and the last cell's centres (160 x 110 cells, 16 apart,
    // the grid centred on 512 400); the gap between the first two.
    EXPECT_TRUE (near (at (248, 274), 0x2A5F3E)) << std::hex << at (248, 274);
    // Four columns and three rows: the grid is 4 * 160 + 3 * 16 = 688 wide and 3 * 110 + 2 * 16 =
    // 362 high, so it starts at (168, 219) and its first centre is (248, 274). Steps of 176 and
    // 126 lead to the last one at 248 + 3 * 176 = 776 and 274 + 2 * 126 = 526.
    EXPECT_TRUE (near (at (776, 526), 0x2A5F3E)) << std::hex << at (776, 526);
    // The first cell ends at x 328 and the second begins at 344, so 336 is the middle of the gap.
    // Nothing is drawn there, hence the exact comparison.
    EXPECT_EQ (at (336, 274), 0u);
    // Each cell's number, 20 px above its centre, in light glyphs.
    auto lightAround = [&] (int cx, int cy) {
        // Counts, in a box 24 wide and 20 high, the pixels whose three channels all exceed 160.
        // The cell's own colour, 0x2A5F3E, reaches 95 at most and so adds nothing.
        int light = 0;
        for (int y = cy - 10; y < cy + 10; ++y)
            for (int x = cx - 12; x < cx + 12; ++x)
                light += ((at (x, y) >> 16) & 0xFF) > 160 && ((at (x, y) >> 8) & 0xFF) > 160 && (at (x, y) & 0xFF) > 160;
        return light;
    };
    EXPECT_GT (lightAround (248, 254), 5);
    // The box is centred at 526 - 20 = 506, over the last cell's number.
    EXPECT_GT (lightAround (776, 506), 5);
    EXPECT_EQ (lightAround (248, 299), 0); // the empty score label
    // The title's glyphs lie in a band around y 70 at the centre, nothing above it.
    int title = 0, above = 0;
    // The scan stops at row 200, clear of the cells, which begin at 219. Each pixel that is not
    // black counts either as title, inside x 380 to 643 and y 50 to 89, or as above, which also
    // takes in what lies beside and below that band.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 1024; ++x)
            if (at (x, y) != 0)
                ++(y >= 50 && y < 90 && x >= 380 && x < 644 ? title : above);
    EXPECT_GT (title, 500);
    // Zero here means that the title neither spills out of its band nor shares the top 200 rows
    // with anything else.
    EXPECT_EQ (above, 0);
}
