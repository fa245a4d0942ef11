// The snapshot tool's sprite and animation lines end to end: descriptions and
// pictures in the main repository, a folder group and a password-protected
// zip group, run from the folder that holds Resources/.
#include <gtest/gtest.h>


#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/common/temp_folder.h"
#include "tests/gpu/image_fixtures.h"
#include "tests/media/gl/snapshot_support.h"

namespace
{
namespace fs = std::filesystem;
// Holds a blank and a '#', which separate words and open comments elsewhere in a scene, so the
// password line has to take both as they are. On a command line the value needs quotes for the
// same reason.
const char* const kPassword = "Sec ret#1";

using snapshot::kWidth;
using snapshot::near;
using snapshot::readPpm;
using snapshot::run;
using snapshot::ToolRun;

// A std::string rather than the bare macro, so that it can be joined with + when the zip command
// is built.
const std::string kResPack = ZC_RES_PACK;

// The stream is a temporary, closed at the end of the statement, so a tool started next reads the
// complete file.
void writeText (const std::string& path, const std::string& text)
{
    std::ofstream (path) << text;
}

// Builds a fresh resource tree for each test: loose files in Resources/, a folder group grp, and
// an encrypted archive zgrp packed by the resource tool. Tests then pass scene text to snapshot()
// and look at the status, the stderr text and the pixels.
class SpriteSnapshot : public ::testing::Test
{
protected:
    // Has to stay above dir: members are initialised in the order they are declared, and dir reads
    // its path from folder.
    const testsupport::TemporaryFolder folder;
    const std::string dir = folder.path ();

    void SetUp () override
    {
        const std::string res = dir + "/Resources/";
        // The archive's sources lie outside Resources/, so the sheet and its description are not
        // also there as loose files that could hide a failure to read the archive.
        const std::string stage = dir + "/stage/";
        fs::create_directories (res + "grp");
        fs::create_directories (stage);
        ASSERT_TRUE (fixtures::writeFile (res + "red.png", fixtures::png (32, 16, std::vector<uint32_t> (512, 0xFFFF0000))));
        std::vector<uint32_t> walk (64 * 16);
        // One colour per 16-pixel column cell, so the colour drawn tells which frame was chosen.
        // Pixel 40 of a row falls in cell 40 / 16 = 2, blue.
        const uint32_t cells[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
        for (int i = 0; i < 64 * 16; ++i)
            walk[size_t (i)] = cells[(i % 64) / 16];
        ASSERT_TRUE (fixtures::writeFile (res + "walk.png", fixtures::png (64, 16, walk)));
        // RED and WALK share one description file and are picked by element name. WALK divides its
        // 64 x 16 picture into four 16 x 16 cells.
        writeText (res + "sprites.xml",
                   "<SPRITES>"
                   "<RED><FILE>red.png</FILE><HOT_SPOT>HS_UL</HOT_SPOT><POS>100 100</POS></RED>"
                   "<WALK><FILE>walk.png</FILE><HOT_SPOT>HS_UL</HOT_SPOT><POS>500 100</POS>"
                   "<ANIMATION grid='4 1' frames='4' fps='120'/></WALK>"
                   "</SPRITES>");
        ASSERT_TRUE (fixtures::writeFile (res + "grp/blue.png", fixtures::png (8, 8, std::vector<uint32_t> (64, 0xFF0000FF))));
        // FILE names the group and then the picture. POS places the hot spot, here the lower-right
        // corner, and SIZE stretches the 8 x 8 picture to 40 x 20, so it covers x 260 to 299 and y
        // 80 to 99.
        writeText (res + "grp/grp.xml",
                   "<G><BLUE><FILE>grp blue.png</FILE><HOT_SPOT>HS_DR</HOT_SPOT><POS>300 100</POS><SIZE>40 20</SIZE></BLUE></G>");

        // Left half cyan, right half white; the description shows the right
        // half tinted yellow.
        std::vector<uint32_t> sheet (32 * 16);
        for (int i = 0; i < 32 * 16; ++i)
            sheet[size_t (i)] = i % 32 < 16 ? 0xFF00FFFF : 0xFFFFFFFF;
        ASSERT_TRUE (fixtures::writeFile (stage + "green.png", fixtures::png (32, 16, sheet)));
        // The tint keeps red and green and drops blue: white turns yellow, while the cyan half
        // would turn green. A wrong TEXEL rectangle therefore shows as a wrong colour.
        writeText (stage + "z.xml", "<Z><SHEET><FILE>zgrp green.png</FILE><HOT_SPOT>HS_UL</HOT_SPOT><POS>100 300</POS>"
                                    "<SIZE>32 32</SIZE><TEXEL>0.5 0 1 1</TEXEL><COLOR>255 255 255 0</COLOR></SHEET></Z>");
        // Packing from inside the stage folder keeps the entry names bare, so z.xml and green.png
        // are found under those names once the group is mounted.
        const ToolRun zip = run ("cd '" + stage + "' && '" + kResPack + "' zip --encrypt --password '" + kPassword + "' '" +
                                 res + "zgrp' green.png z.xml",
                             dir + "/zip.err");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // missing archive.
        ASSERT_EQ (zip.status, 0) << zip.err;
    }

    ToolRun snapshot (const std::string& scene)
    {
        writeText (dir + "/scene.txt", scene);
        // The tool has to start in the folder that holds Resources/. The scene and picture names
        // are relative to it, while the stderr path is absolute.
        return run ("cd '" + dir + "' && '" + ZC_RENDER_SNAPSHOT + "' scene.txt out.ppm", dir + "/out.err");
    }
};

TEST_F (SpriteSnapshot, DrawsSpritesOfEveryKindOfGroupAndAnAnimationAtItsFrame)
{
    // The password line comes before the mount of the archive that needs it, and both mounts come
    // before the sprites that use them. RED and WALK name no group and come from the main
    // repository.
    const ToolRun r = snapshot (std::string ("password ") + kPassword +
                            "\n"
                            "mount grp\n"
                            "mount zgrp\n"
                            "clear FF202020\n"
                            "sprite RED sprites.xml\n"
                            "sprite BLUE grp grp.xml   # a folder group\n"
                            "sprite SHEET zgrp z.xml\n"
                            "anim WALK 3 sprites.xml\n");
    ASSERT_EQ (r.status, 0) << r.err;
    // The password must not turn up in the tool's messages, even when the run succeeds.
    EXPECT_EQ (r.err.find ("Sec ret"), std::string::npos) << r.err;
    const std::vector<uint32_t> p = readPpm (dir + "/out.ppm");
    ASSERT_FALSE (p.empty ());
    const auto at = [&] (int x, int y) { return p[size_t (y) * kWidth + size_t (x)]; };
    const uint32_t bg = 0x202020;
    // Points come in pairs around an edge. Starting at 100 and 32 wide, the last column is 131 and
    // 132 is already background. For WALK, 516 must be background: one 16-pixel cell is drawn, not
    // the whole 64-pixel strip.
    const struct
    {
        const char* what;
        int x, y;
        uint32_t want;
    } points[] = {
        // 32 x 16 from its upper-left corner at (100, 100).
        {"red inside", 101, 101, 0xFF0000},
        {"red last pixel", 131, 115, 0xFF0000},
        {"red right of it", 132, 108, bg},
        {"red below it", 116, 116, bg},
        // 40 x 20 with its lower-right corner at (300, 100).
        {"blue inside", 280, 90, 0x0000FF},
        {"blue first pixel", 260, 80, 0x0000FF},
        {"blue left of it", 259, 90, bg},
        {"blue right of it", 300, 90, bg},
        // The right half of the sheet, tinted, 32 x 32 from (100, 300).
        {"sheet inside", 116, 316, 0xFFFF00},
        {"sheet below it", 116, 332, bg},
        // Played three updates: frame 2 of red, green, blue, white.
        {"walk at frame 2", 508, 108, 0x0000FF},
        {"walk right of it", 516, 108, bg},
    };
    for (const auto& pt : points)
        EXPECT_TRUE (near (at (pt.x, pt.y), pt.want)) << pt.what;
}

// Separates lines that parse but name something that cannot be loaded or mounted, status 2, from
// lines with missing or malformed arguments, status 1. Where the full message is expected, it
// repeats the names as the scene gave them.
TEST_F (SpriteSnapshot, WhatDoesNotLoadExitsTwo)
{
    const struct
    {
        const char* what;
        std::string scene;
        int status;
        const char* message;
    } cases[] = {
        {"no such element", "sprite NONE sprites.xml\n", 2, "cannot load description: NONE sprites.xml"},
        {"no such description", "anim WALK 1 grp none.xml\n", 2, "cannot load description: WALK grp none.xml"},
        {"a picture, not a description", "sprite RED red.png\n", 2, "cannot load description"},
        {"no such group", "mount nogroup\nsprite RED sprites.xml\n", 2, "cannot mount: nogroup"},
        {"an animation without ANIMATION", "anim RED 1 sprites.xml\n", 2, "cannot load description: RED"},
        {"updates not a count", "anim WALK x sprites.xml\n", 1, "bad line"},
        {"no resource", "sprite RED\n", 1, "bad line"},
        {"mount without a group", "mount\n", 1, "bad line"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const ToolRun r = snapshot (c.scene);
        EXPECT_EQ (r.status, c.status) << r.err;
        // The nogroup scene goes on with a sprite that would load, so finding the mount message
        // shows that the failed mount was reported and not passed over.
        EXPECT_NE (r.err.find (c.message), std::string::npos) << r.err;
    }

    const ToolRun wrong = snapshot ("password nope\nmount zgrp\nclear FF202020\nsprite SHEET zgrp z.xml\n");
    // The wrong password opens nothing in the archive, the description included.
    EXPECT_EQ (wrong.status, 2) << wrong.err;
    // A rejected password must stay out of the messages just as an accepted one does.
    EXPECT_EQ (wrong.err.find ("nope"), std::string::npos) << wrong.err;
}
}
