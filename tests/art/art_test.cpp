// The art tools end to end: each run on its committed recipe into a
// temporary folder, the outputs decoded the way the engine will read them.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <stb/stb_image.h>
#include <sys/wait.h>
#include <vorbis/vorbisfile.h>

#include "engine/media/font.h"
#include "engine/media/renderer.h"
#include "tests/common/temp_folder.h"

namespace fs = std::filesystem;

namespace
{
// One tool under test. Its place in kTools matters too, because the damaged recipe cases pick
// their tool by index.
struct Tool
{
    // Also the stem of the tool's recipe file and the label in failure messages, so renaming it
    // changes which recipe gets loaded.
    const char* name;
    const char* path;
    // Whether run passes --font-dir. make_sounds is started without that option.
    bool fonts;
};

// The order is part of the contract: Case::tool in DamagedRecipesFailCleanly counts 0 for cards, 1
// for fonts, 2 for gui and 3 for sounds. A new tool goes at the end, or those numbers have to
// change with it.
const Tool kTools[] = {
    {"make_cards", ZC_MAKE_CARDS, true},
    {"make_fonts", ZC_MAKE_FONTS, true},
    {"make_gui", ZC_MAKE_GUI, true},
    {"make_sounds", ZC_MAKE_SOUNDS, false},
};

// make_gui, for example, gives make_gui.xml in the ZC_ART_RECIPES folder. Several tests parse the
// same recipes again to learn what sizes, rates and colours to expect.
std::string recipeOf (const Tool& tool)
{
    return std::string (ZC_ART_RECIPES) + "/" + tool.name + ".xml";
}

// The tool's exit status; -1 when it did not exit (a crash). A sanitizer's
// report exits 99, so that it never passes for the tool's own failure (1).
int run (const Tool& tool, const std::string& recipe, const std::string& outDir)
{
    // Options already in the environment are kept and the exit code is appended after them. The
    // null check matters, since adding a null pointer to a std::string is undefined.
    // UBSAN_OPTIONS, in contrast, is replaced outright.
    const char* asan = std::getenv ("ASAN_OPTIONS");
    // The command goes through a shell, so each path is put in single quotes to survive spaces.
    // That holds as long as no path contains a single quote itself.
    std::string command = std::string ("ASAN_OPTIONS='") + (asan ? asan : "") +
                          ":exitcode=99' UBSAN_OPTIONS='exitcode=99' '" + tool.path + "' '" + recipe + "' '" +
                          outDir + "'";
    if (tool.fonts)
        command += std::string (" --font-dir '") + ZC_ART_FONT_DIR + "'";
    // Only the error output is dropped, which keeps the reports that damaged recipes provoke out
    // of the test log. To see why a tool failed, run it by hand on the recipe.
    command += " 2>/dev/null";
    // std::system returns a wait status, not the exit code, so it has to be unpacked with the wait
    // macros. Because a shell stands in between, a tool killed by a signal may also show up as the
    // shell's own code above 128. Either way the result is neither 0 nor 1, the two values the
    // tests ask for.
    int status = std::system (command.c_str ());
    return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
}

// Reads raw bytes through the stream buffer, so no whitespace is skipped. A file that can't be
// opened comes back empty, just like a file of length zero.
std::vector<unsigned char> readFile (const fs::path& path)
{
    std::ifstream in (path, std::ios::binary);
    return std::vector<unsigned char> (std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char> ());
}

// Relative path -> bytes of every file under dir.
std::map<std::string, std::vector<unsigned char>> tree (const fs::path& dir)
{
    // Keys are relative to dir, so that trees made under different roots can be compared name by
    // name. Folders themselves leave no entry, and an extra empty folder goes unnoticed.
    std::map<std::string, std::vector<unsigned char>> files;
    for (const auto& entry : fs::recursive_directory_iterator (dir))
        if (entry.is_regular_file ())
            files[fs::relative (entry.path (), dir).string ()] = readFile (entry.path ());
    return files;
}

// A decoded picture: four bytes a pixel in the order red, green, blue, alpha, rows from the top
// down with no padding between them.
struct Image
{
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;

    // In a sheet 1040 wide, pixel (40, 56) starts at byte (56 * 1040 + 40) * 4 = 233120. The cast
    // makes the product size_t before it can overflow an int. There is no range check, so x and y
    // must lie inside the picture, and the pointer is good only while the vector stays alive and
    // unchanged.
    const unsigned char* at (int x, int y) const { return &rgba[(static_cast<size_t> (y) * width + x) * 4]; }
};

// Loads a picture as RGBA whatever its format. A file that can't be opened gives a picture of 0 x
// 0 with no pixels, which is why tests check the size before they call at.
Image decode (const fs::path& path)
{
    Image image;
    int channels = 0;
    // The final 4 makes stb_image convert to four channels and fill in an opaque alpha where the
    // file has none. The file's own channel count lands in channels and is not used.
    unsigned char* pixels = stbi_load (path.c_str (), &image.width, &image.height, &channels, 4);
    if (pixels)
    {
        // The pixels are copied into the vector so that stb's buffer can be released right away
        // and Image needs no destructor of its own.
        image.rgba.assign (pixels, pixels + static_cast<size_t> (image.width) * image.height * 4);
        stbi_image_free (pixels);
    }
    return image;
}

// The caller owns the folder and has to remove it.
fs::path freshDir (const std::string& name)
{
    return testsupport::makeTemporaryFolder ("zc_art_" + name);
}
}

// The tools run once for the suite and the tests then only read the shared folder. A test that
// wrote into it would upset RunTwiceGivesTheSameBytes, which compares the whole tree, and would
// make results depend on the order of the tests.
class ArtTools : public testing::Test
{
protected:
    // Static because the suite's set-up runs before any fixture object exists; inline so that it
    // needs no definition outside the class.
    static inline fs::path s_out;

    // Every tool once on its recipe, for all the tests of the suite.
    static void SetUpTestSuite ()
    {
        s_out = freshDir ("made");
        // All the tools write into the same folder, so their recipes must not name the same output
        // twice. The assertion leaves the function at the first tool that fails, and the tools
        // after it don't run.
        for (const Tool& tool : kTools)
            ASSERT_EQ (run (tool, recipeOf (tool), s_out.string ()), 0) << tool.name;
    }

    static void TearDownTestSuite ()
    {
        // The overload with an error code doesn't throw, so a folder that can't be fully removed
        // doesn't fail the suite.
        std::error_code error;
        fs::remove_all (s_out, error);
    }
};

// Runs the tools again into a second folder and compares with the suite's output byte for byte. A
// time stamp, an unseeded random number or the output folder's path inside a file would show up
// here.
TEST_F (ArtTools, RunTwiceGivesTheSameBytes)
{
    fs::path again = freshDir ("again");
    for (const Tool& tool : kTools)
        ASSERT_EQ (run (tool, recipeOf (tool), again.string ()), 0) << tool.name;
    auto first = tree (s_out), second = tree (again);
    // Both trees are in memory by now, so the folder can go before the assertions, any of which
    // may leave the test early.
    fs::remove_all (again);
    // Two empty trees would be equal and pass everything below.
    ASSERT_FALSE (first.empty ());
    ASSERT_EQ (first.size (), second.size ());
    // With equal counts, finding each name of the first tree in the second proves that both hold
    // the same names, so one direction is enough.
    for (const auto& [name, bytes] : first)
    {
        // Has to come before second[name], which would otherwise insert an empty entry and hide
        // that the file is absent.
        ASSERT_TRUE (second.count (name)) << name;
        EXPECT_TRUE (bytes == second[name]) << name << " differs between two runs";
    }
}

TEST_F (ArtTools, CardSheetsHoldTheFramesTheCardsShow)
{
    for (const char* name : {"cards_0.png", "cards_1.png"})
    {
        SCOPED_TRACE (name);
        Image sheet = decode (s_out / "data/share/image/cards" / name);
        // 1040 x 672 is 13 columns of 80 by 6 rows of 112, that is frames 0 to 77. The size is
        // asserted because cell computes positions from it without any check.
        ASSERT_EQ (sheet.width, 1040);
        ASSERT_EQ (sheet.height, 672);
        // Frames are numbered row by row, thirteen to a row. Frame 52 is column 0 of row 4, so its
        // centre (40, 56) is the sheet's pixel (40, 504).
        auto cell = [&] (int frame, int x, int y) { return sheet.at ((frame % 13) * 80 + x, (frame / 13) * 112 + y); };

        const unsigned char* back = cell (52, 40, 56);
        EXPECT_EQ (back[3], 255);
        EXPECT_GT (back[2], back[0] + 80) << "back 0 is blue at its centre";
        EXPECT_GT (back[2], back[1] + 50);

        // Frames 0 to 51 are the faces, one suit to a row. Value 27 gives suit 27 / 13 = 2, the
        // first of the two red ones, and so the ink 200, 30, 30.
        for (int value = 0; value < 52; ++value)
        {
            const int suit = value / 13;
            const unsigned char ink[3] = {static_cast<unsigned char> (suit < 2 ? 20 : 200),
                                          static_cast<unsigned char> (suit < 2 ? 20 : 30),
                                          static_cast<unsigned char> (suit < 2 ? 20 : 30)};
            int wrong = 0;
            // The block runs from 36 to 44 across and from 52 to 60 down, centred on (40, 56). The
            // match is exact, so even one blended edge pixel inside it counts as wrong. Counting
            // first gives one message for each face instead of up to 81.
            for (int y = 52; y < 61; ++y)
                for (int x = 36; x < 45; ++x)
                {
                    const unsigned char* p = cell (value, x, y);
                    if (p[3] != 255 || p[0] != ink[0] || p[1] != ink[1] || p[2] != ink[2])
                        ++wrong;
                }
            EXPECT_EQ (wrong, 0) << "face " << value << ": the centre 9 x 9 is not its suit colour";
            EXPECT_EQ (cell (value, 40, 2)[3], 0) << "face " << value << " is transparent away from rank and pip";
        }

        // Frame 65 opens row 5. It carries the bright ground, while the faces above have to be
        // clear away from their marks.
        const unsigned char* base = cell (65, 40, 56);
        EXPECT_EQ (base[3], 255);
        EXPECT_GT (base[0], 240);
        EXPECT_EQ (cell (65, 0, 0)[3], 0) << "the face base has round corners";

        // These frames must stay blank: 69 is column 4 of row 5, and 72 to 77 are columns 7 to 12.
        // Only alpha is counted, so the colour stored under a clear pixel doesn't matter.
        for (int frame : {69, 72, 73, 74, 75, 76, 77})
        {
            int opaque = 0;
            for (int y = 0; y < 112; ++y)
                for (int x = 0; x < 80; ++x)
                    opaque += cell (frame, x, y)[3] != 0;
            EXPECT_EQ (opaque, 0) << "frame " << frame << " is transparent";
        }
    }
    for (const char* name : {"pile_stock.png", "pile_slot.png"})
    {
        Image pile = decode (s_out / "data/share/image/cards" / name);
        EXPECT_EQ (pile.width, 80) << name;
        EXPECT_EQ (pile.height, 112) << name;
    }
}

TEST_F (ArtTools, FontsLoadWithDisjointGlyphsInsideThePage)
{
    // Every font: ASCII, Latin-1 and punctuation. The fonts of players' names
    // add Latin Extended-A, Greek's assigned points and Cyrillic.
    const int common = 95 + 96 + 8, names = common + 128 + 135 + 256;
    // common comes to 199 characters and names to 718. The count is compared exactly, so a range
    // added to the fonts recipe has to be added to these sums as well.
    const struct
    {
        const char* name;
        int glyphs;
    } fonts[] = {{"font_big", names}, {"font_med", names}, {"font_score", common}, {"font_small", common}, {"font_simple", names}};
    for (const auto& [name, expectedGlyphs] : fonts)
    {
        SCOPED_TRACE (name);
        fs::path dir = s_out / "data/share/font";
        Image page = decode (dir / (std::string (name) + ".png"));
        ASSERT_GT (page.width, 0);
        // A power of two shares no bit with the number below it: 1024 & 1023 is 0, but 768 & 767
        // is 512. Zero would pass as well, hence the assertion on the width before it.
        EXPECT_EQ (page.width & (page.width - 1), 0) << "power of two";
        EXPECT_EQ (page.height & (page.height - 1), 0) << "power of two";
        EXPECT_LE (page.width, 1024);
        bool white = true;
        // Clear pixels must be white too. Texture filtering mixes neighbouring pixels, and a dark
        // colour hidden under zero alpha would then bleed into the edges of the glyphs.
        for (size_t i = 0; i < page.rgba.size (); i += 4)
            white = white && page.rgba[i] == 255 && page.rgba[i + 1] == 255 && page.rgba[i + 2] == 255;
        EXPECT_TRUE (white) << "coverage lives in the alpha only";

        pugi::xml_document description;
        ASSERT_TRUE (description.load_file ((dir / (std::string (name) + ".xml")).c_str ()));
        // The description names its page by bare file name, without a folder, so the two files
        // have to stay side by side.
        EXPECT_STREQ (description.child ("font").child ("pages").first_child ().attribute ("file").value (),
                      (std::string (name) + ".png").c_str ());
        // Only the page's size is filled in, which lets the font load here without a picture being
        // uploaded. The texture and the description are declared before the font, so they are
        // destroyed after it.
        ZS_TEXTURE texture;
        texture.width = page.width;
        texture.height = page.height;
        ZCFont font;
        ASSERT_TRUE (font.load (&description, &texture, 600));
        EXPECT_EQ (font.scaleW, page.width);
        EXPECT_EQ (font.scaleH, page.height);
        EXPECT_GT (font.lineHeight, 0);
        ASSERT_EQ (static_cast<int> (font.glyphs.size ()), expectedGlyphs);
        // A question mark, a vertical bar, e acute, the ellipsis and the euro sign: samples from
        // ASCII, Latin-1 and the punctuation group.
        for (unsigned code : {63u, 124u, 0xE9u, 0x2026u, 0x20ACu})
            EXPECT_NE (font.findGlyph (code), nullptr) << code;
        if (expectedGlyphs == names)
        {
            // The first and last points of the Latin Extended-A, Greek and Cyrillic blocks, so a
            // range that is cut short at either end is noticed.
            for (unsigned code : {0x100u, 0x17Fu, 0x370u, 0x3FFu, 0x400u, 0x4FFu})
                EXPECT_NE (font.findGlyph (code), nullptr) << code;
        }

        // A glyph's rectangle in page pixels. x1 and y1 lie one past the last pixel, which lets
        // neighbours share an edge without counting as overlapping.
        struct Box
        {
            unsigned code;
            int x0, y0, x1, y1;
        };
        std::vector<Box> boxes;
        for (const auto& [code, glyph] : font.glyphs)
        {
            // A glyph with no area, such as a space, covers nothing and may sit anywhere, even at
            // the place of another.
            if (glyph->width == 0 || glyph->height == 0)
                continue;
            // The glyph stores its corner as a fraction of the page, so it is scaled back to
            // pixels. Adding 0.5 rounds to the nearest one; a product of 36.9999 would otherwise
            // be cut to 36 in place of 37.
            int x = static_cast<int> (glyph->uMin * font.scaleW + 0.5f), y = static_cast<int> (glyph->vMin * font.scaleH + 0.5f);
            Box b {code, x, y, x + glyph->width, y + glyph->height};
            EXPECT_TRUE (b.x0 >= 0 && b.y0 >= 0 && b.x1 <= page.width && b.y1 <= page.height) << "glyph " << code;
            // Two boxes overlap only if their spans cross on both axes. Spans 0 to 10 and 10 to 20
            // don't, because 10 < 10 is false. Each box is held against those before it, so each
            // pair is tested once, about 257,000 pairs for a font of 718 glyphs.
            for (const Box& o : boxes)
                EXPECT_FALSE (b.x0 < o.x1 && o.x0 < b.x1 && b.y0 < o.y1 && o.y0 < b.y1)
                    << "glyphs " << o.code << " and " << code << " overlap";
            boxes.push_back (b);
        }
        // Strictly more than the count less four, so at most three glyphs may have no area: 199
        // characters need at least 196 boxes.
        EXPECT_GT (boxes.size (), static_cast<size_t> (expectedGlyphs - 4)) << "only the spaces are empty";
        // Kerning belongs to the left letter of a pair, so the V is looked up and asked about the
        // A that follows. A negative value pulls the two together.
        EXPECT_LT (font.findGlyph ('V')->kerningAfter ('A'), 0) << "A V is kerned";
    }
}

TEST_F (ArtTools, SoundsDecodeAtTheRecipesRateChannelsAndLength)
{
    pugi::xml_document recipe;
    ASSERT_TRUE (recipe.load_file ((std::string (ZC_ART_RECIPES) + "/make_sounds.xml").c_str ()));
    int count = 0;
    // The expected values come from the recipe itself, so a sound can be retuned there without a
    // change to this test.
    for (pugi::xml_node sound : recipe.child ("sounds").children ("sound"))
    {
        std::string out = sound.attribute ("out").value ();
        SCOPED_TRACE (out);
        OggVorbis_File file;
        // vorbisfile returns 0 on success. From here on the file has to be released with ov_clear,
        // while a failed open leaves nothing to release.
        ASSERT_EQ (ov_fopen ((s_out / out).c_str (), &file), 0);
        vorbis_info* info = ov_info (&file, -1);
        EXPECT_EQ (info->rate, sound.attribute ("rate").as_int ());
        EXPECT_EQ (info->channels, sound.attribute ("channels").as_int ());
        double length = sound.attribute ("length").as_double ();
        // The tolerance is 5 percent of the length: a sound of 0.5 s may be off by 0.025 s.
        EXPECT_NEAR (ov_time_total (&file, -1), length, length * 0.05);
        // The whole stream decodes, and it is not silent.
        char buffer[4096];
        int section = 0;
        long read, loudest = 0;
        // The arguments ask for little-endian, two-byte, signed samples, and ov_read returns
        // bytes, often fewer than the buffer holds. The low byte is masked so that its sign can't
        // spread into the high one: bytes 0x18 0xFC join to -1000, which counts as 1000. Working
        // in long keeps the magnitude of -32768 representable. Channels are interleaved, and the
        // peak is taken over all of them.
        while ((read = ov_read (&file, buffer, sizeof buffer, 0, 2, 1, &section)) > 0)
            for (long i = 0; i + 1 < read; i += 2)
                loudest = std::max (loudest, std::labs (static_cast<short> ((buffer[i] & 0xFF) | (buffer[i + 1] << 8))));
        // The loop ends on 0 at the end of the stream and on a negative code for an error, so the
        // last value tells the two apart.
        EXPECT_EQ (read, 0) << "decoding stopped with an error";
        // Full scale is 32768, so the loudest sample has to pass about 3 percent of it.
        EXPECT_GT (loudest, 1000);
        ov_clear (&file);
        ++count;
    }
    // Without this a recipe with a different root name would run the loop zero times and pass. A
    // sound added to or removed from the recipe changes this number.
    EXPECT_EQ (count, 14);
}

TEST_F (ArtTools, GuiPicturesHaveTheRecipesSizes)
{
    pugi::xml_document recipe;
    ASSERT_TRUE (recipe.load_file ((std::string (ZC_ART_RECIPES) + "/make_gui.xml").c_str ()));
    // Covers each picture the recipe lists. One that was never written decodes as 0 x 0 and fails
    // against its listed size.
    for (pugi::xml_node picture : recipe.child ("gui").children ("picture"))
    {
        Image image = decode (s_out / picture.attribute ("out").value ());
        EXPECT_EQ (image.width, picture.attribute ("width").as_int ()) << picture.attribute ("out").value ();
        EXPECT_EQ (image.height, picture.attribute ("height").as_int ()) << picture.attribute ("out").value ();
    }
    Image cursor = decode (s_out / "data/share/image/gui/cursor.png");
    ASSERT_EQ (cursor.width, 32);
    // Any alpha above zero will do here, since the very tip may be a blended edge pixel.
    EXPECT_GT (cursor.at (1, 1)[3], 0) << "the tip is at the top left";
    EXPECT_EQ (cursor.at (31, 31)[3], 0);
    // The tutorial's pointer points down at what lies under its bottom middle.
    Image pointer = decode (s_out / "data/share/image/gui/tutorial_pointer.png");
    ASSERT_EQ (pointer.width, 64);
    EXPECT_EQ (pointer.at (32, 60)[3], 255) << "the tip is at the bottom middle";
    EXPECT_EQ (pointer.at (32, 2)[3], 255) << "the shaft reaches the top";
    // The four corners and one point beside the shaft: together with the opaque points above they
    // tell an arrow from a filled block.
    for (const auto& [x, y] : {std::pair (0, 0), std::pair (63, 0), std::pair (0, 63), std::pair (63, 63), std::pair (8, 16)})
        EXPECT_EQ (pointer.at (x, y)[3], 0) << x << ", " << y;
    Image felt = decode (s_out / "Pack01/background.png");
    const unsigned char* middle = felt.at (512, 384);
    // The cloth is judged by the distance between channels, so a change of shade can pass but a
    // change of hue can't.
    EXPECT_TRUE (middle[1] > middle[0] + 40 && middle[1] > middle[2] + 20 && middle[3] == 255) << "felt green";
    // The second pack's cloth is wine red, not the first one's green.
    Image wine = decode (s_out / "Pack02/background.png");
    const unsigned char* centre = wine.at (512, 384);
    EXPECT_TRUE (centre[0] > centre[1] + 40 && centre[0] > centre[2] + 40 && centre[3] == 255) << "felt red";
    // The black screen tints and stretches one flat opaque black.
    Image black = decode (s_out / "data/share/image/gui/black.png");
    for (int y = 0; y < black.height; ++y)
        for (int x = 0; x < black.width; ++x)
        {
            // An assertion, not an expectation, so a wrong picture gives one message in place of
            // one for each pixel.
            const unsigned char* p = black.at (x, y);
            ASSERT_TRUE (p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 255) << x << ", " << y;
        }
}

// The widget pictures: five columns, each state told apart by the colour
// at its centre, flat around it; the unused column clear; the check box's
// tick opaque at its centre and clear at its corners, so that it can lie
// over any of the boxes.
TEST_F (ArtTools, WidgetColumnsTellTheStatesApart)
{
    // cell is the width of one column, a fifth of the picture. button decides which column has to
    // stay clear: 3 for buttons, 4 for the check box.
    struct Widget
    {
        const char* name;
        int cell, height;
        bool button;
    };
    const Widget widgets[] = {
        {"btn_wide.png", 240, 64, true},
        {"btn_dialog.png", 200, 64, true},
        {"btn_small.png", 64, 64, true},
        {"btn_close.png", 48, 48, true},
        {"arrow_prev.png", 48, 48, true},
        {"arrow_next.png", 48, 48, true},
        {"checkbox.png", 40, 40, false},
    };
    for (const Widget& w : widgets)
    {
        SCOPED_TRACE (w.name);
        Image image = decode (s_out / "data/share/image/gui" / w.name);
        ASSERT_EQ (image.width, 5 * w.cell);
        ASSERT_EQ (image.height, w.height);
        // Returns the pixel as a vector of numbers. Comparing the raw pointers would compare
        // addresses, and a vector also prints its four values when a check fails.
        auto pixel = [&] (int column, int x, int y) {
            const unsigned char* p = image.at (column * w.cell + x, y);
            return std::vector<int> {p[0], p[1], p[2], p[3]};
        };
        auto centre = [&] (int column) { return pixel (column, w.cell / 2, w.height / 2); };

        // Normal, hover, pressed, and for a button disabled; for a check box the tick.
        const std::vector<int> shown = w.button ? std::vector<int> {0, 1, 2, 4} : std::vector<int> {0, 1, 2, 3};
        for (size_t i = 0; i < shown.size (); ++i)
        {
            EXPECT_EQ (centre (shown[i])[3], 255) << "column " << shown[i];
            // The state's colour is read from a single pixel. The 3 x 3 block around it has to
            // match, so that this pixel is not on the blended edge of some mark.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    EXPECT_EQ (pixel (shown[i], w.cell / 2 + dx, w.height / 2 + dy), centre (shown[i]))
                        << "column " << shown[i] << " is flat at its centre";
            // Each column is compared with those before it, which covers the six pairs of the four
            // columns.
            for (size_t j = 0; j < i; ++j)
                EXPECT_NE (centre (shown[i]), centre (shown[j])) << "columns " << shown[j] << " and " << shown[i];
        }
        // The plain sum of red, green and blue, from 0 to 765, is enough to order shades of one
        // colour.
        auto brightness = [] (const std::vector<int>& p) { return p[0] + p[1] + p[2]; };
        EXPECT_GT (brightness (centre (1)), brightness (centre (0))) << "hover is lighter";
        EXPECT_LT (brightness (centre (2)), brightness (centre (0))) << "pressed is darker";
        if (w.button)
        {
            const std::vector<int> grey = centre (4);
            EXPECT_TRUE (grey[0] == grey[1] && grey[1] == grey[2]) << "disabled is grey";
        }
        else
            for (int x : {0, w.cell - 1})
                for (int y : {0, w.height - 1})
                    EXPECT_EQ (pixel (3, x, y)[3], 0) << "the tick is clear at its corners";

        const int clear = w.button ? 3 : 4;
        int opaque = 0;
        // Even an alpha of 1 counts, so the unused column can't carry a faint leftover from its
        // neighbours.
        for (int y = 0; y < w.height; ++y)
            for (int x = 0; x < w.cell; ++x)
                opaque += pixel (clear, x, y)[3] != 0;
        EXPECT_EQ (opaque, 0) << "column " << clear << " is clear";
    }
}

// The list and line boxes' pictures: the panel and the field a flat face in
// a dark border with clear rounded corners, the field's inner edge darker
// than its face at the top and left only; the bar lighter at its top.
TEST_F (ArtTools, ListAndFieldPicturesFrameAFlatFace)
{
    auto brightness = [] (const unsigned char* p) { return p[0] + p[1] + p[2]; };
    for (const char* name : {"list_panel.png", "field.png"})
    {
        SCOPED_TRACE (name);
        Image image = decode (s_out / "data/share/image/gui" / name);
        ASSERT_GT (image.width, 0);
        const int w = image.width, h = image.height;
        const unsigned char* face = image.at (w / 2, h / 2);
        EXPECT_EQ (face[3], 255);
        EXPECT_EQ (brightness (image.at (w / 2 + 5, h / 2 + 5)), brightness (face)) << "flat";
        EXPECT_EQ (image.at (0, 0)[3], 0) << "a rounded corner";
        // The outermost pixel at mid height belongs to the border and must have less than half the
        // brightness of the face. The next check does the same for the second row from the top.
        EXPECT_LT (brightness (image.at (0, h / 2)), brightness (face) / 2) << "the border";
        EXPECT_LT (brightness (image.at (w / 2, 1)), brightness (face) / 2);
    }
    Image field = decode (s_out / "data/share/image/gui/field.png");
    const int fw = field.width, fh = field.height;
    // The inner shade is looked for on row 3 and column 3. On the right, column fw - 3 must
    // already match the face, so the border there may be at most two pixels wide. Only the field
    // is tested for this, not the panel.
    EXPECT_LT (brightness (field.at (fw / 2, 3)), brightness (field.at (fw / 2, fh / 2))) << "the top inner edge";
    EXPECT_LT (brightness (field.at (3, fh / 2)), brightness (field.at (fw / 2, fh / 2))) << "the left inner edge";
    EXPECT_EQ (brightness (field.at (fw - 3, fh / 2)), brightness (field.at (fw / 2, fh / 2))) << "none at the right";

    Image bar = decode (s_out / "data/share/image/gui/list_bar.png");
    ASSERT_GT (bar.width, 0);
    EXPECT_EQ (bar.at (bar.width / 2, bar.height / 2)[3], 255);
    // Both points lie four pixels in from their edge, which keeps the comparison symmetrical.
    EXPECT_GT (brightness (bar.at (bar.width / 2, 4)), brightness (bar.at (bar.width / 2, bar.height - 5)));
}

// The arrows point their way: the arrowhead's colour runs tall at its base
// and thin towards its point. The page dots: two frames, each a disc opaque
// at its centre and clear at its corners, the first brighter.
TEST_F (ArtTools, ArrowsPointAndTheFirstDotIsBright)
{
    for (const char* name : {"arrow_prev.png", "arrow_next.png"})
    {
        SCOPED_TRACE (name);
        Image image = decode (s_out / "data/share/image/gui" / name);
        ASSERT_EQ (image.width, 240);
        // Column 3 is left out because it is the clear one for buttons and has no arrowhead to
        // measure.
        for (int column : {0, 1, 2, 4})
        {
            const int x0 = column * 48;
            const unsigned char* centre = image.at (x0 + 24, 24);
            // The rows of the arrowhead's colour in the pixel column dx off the centre.
            auto height = [&] (int dx) {
                // Counts the rows whose four bytes equal those of the column's centre pixel. This
                // works only while the centre lies on the arrowhead, since it supplies the colour
                // to look for.
                int n = 0;
                for (int y = 0; y < 48; ++y)
                    n += std::equal (centre, centre + 4, image.at (x0 + 24 + dx, y));
                return n;
            };
            const bool left = std::string (name) == "arrow_prev.png";
            // arrow_prev points left, so the pixel column five to the right of the centre cuts
            // nearer the base and must hold over four more rows than the one five to the left.
            // arrow_next is measured the other way round.
            EXPECT_GT (height (left ? 5 : -5), height (left ? -5 : 5) + 4) << "column " << column;
        }
    }
    Image dots = decode (s_out / "data/share/image/gui/page_dots.png");
    ASSERT_EQ (dots.width, 32);
    ASSERT_EQ (dots.height, 16);
    auto brightness = [] (const unsigned char* p) { return p[0] + p[1] + p[2]; };
    for (int frame : {0, 1})
    {
        EXPECT_EQ (dots.at (frame * 16 + 8, 8)[3], 255) << "frame " << frame;
        for (int x : {0, 15})
            for (int y : {0, 15})
                EXPECT_EQ (dots.at (frame * 16 + x, y)[3], 0) << "frame " << frame;
    }
    // The second frame starts at x = 16, so its centre is at 24. The margin of 150 is on the
    // summed channels, about 50 for each.
    EXPECT_GT (brightness (dots.at (8, 8)), brightness (dots.at (24, 8)) + 150);
}

// The value widgets' pictures. Two-part pictures: halves of one shape, so
// that a part of the filled right half lies exactly over the empty left
// one. The thumb: opaque in the middle, rounded. The 13-column slider: every
// column's centre flat and a colour of its own, hover lighter and pressed
// darker for the buttons and the thumb, the tiled strips joining top to
// bottom and the caps open towards the middle.
TEST_F (ArtTools, ValueWidgetPicturesKeepTheirParts)
{
    const fs::path gui = s_out / "data/share/image/gui";
    auto rgba = [] (const Image& image, int x, int y) {
        const unsigned char* p = image.at (x, y);
        return std::vector<int> {p[0], p[1], p[2], p[3]};
    };
    auto brightness = [] (const std::vector<int>& p) { return p[0] + p[1] + p[2]; };
    for (const char* name : {"data/share/image/gui/slider_track.png", "data/share/image/gui/progress_bar.png",
                             "data/share/image/hud/streak_bar.png"})
    {
        SCOPED_TRACE (name);
        Image image = decode (s_out / name);
        ASSERT_GT (image.width, 0);
        // An odd width has no two equal halves, and the index x + half below depends on them.
        ASSERT_EQ (image.width % 2, 0);
        const int half = image.width / 2, y = image.height / 2;
        // Only alpha is compared, pixel by pixel, between x and x + half. The shape has to be
        // identical or a filled part would show past the empty one's outline; the colours are
        // meant to differ.
        for (int row = 0; row < image.height; ++row)
            for (int x = 0; x < half; ++x)
                ASSERT_EQ (image.at (x, row)[3], image.at (x + half, row)[3]) << x << " " << row;
        EXPECT_EQ (rgba (image, half / 2, y)[3], 255);
        // half / 2 is the middle of the empty half, and half + half / 2 is the same spot in the
        // filled one.
        EXPECT_GT (brightness (rgba (image, half + half / 2, y)), brightness (rgba (image, half / 2, y)) + 60)
            << "the filled half stands out";
        EXPECT_EQ (image.at (0, 0)[3], 0) << "rounded";
    }

    Image thumb = decode (gui / "slider_thumb.png");
    ASSERT_EQ (thumb.width, 24);
    EXPECT_EQ (rgba (thumb, 12, 16)[3], 255);
    EXPECT_EQ (thumb.at (0, 0)[3], 0);
    EXPECT_EQ (thumb.at (23, 31)[3], 0);

    Image sheet = decode (gui / "slider13.png");
    ASSERT_EQ (sheet.width, 13 * 32);
    ASSERT_EQ (sheet.height, 32);
    const int cell = 32;
    // The middle pixel of a column, (16, 16) within its 32 x 32 cell, stands for the column's
    // colour in the checks below.
    auto centre = [&] (int column) { return rgba (sheet, column * cell + cell / 2, cell / 2); };
    for (int column = 0; column < 13; ++column)
    {
        EXPECT_EQ (centre (column)[3], 255) << column;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                EXPECT_EQ (rgba (sheet, column * cell + cell / 2 + dx, cell / 2 + dy), centre (column))
                    << "column " << column << " is flat at its centre";
        // Compares each column with those to its left, 78 pairs in all, so no two of the thirteen
        // may share a centre colour.
        for (int other = 0; other < column; ++other)
            EXPECT_NE (centre (column), centre (other)) << "columns " << other << " and " << column;
    }
    // Three groups of three columns start at 0, 3 and 6, each in the order normal, hover, pressed.
    // Columns 9 to 12 have no such states.
    for (int first : {0, 3, 6})
    {
        EXPECT_GT (brightness (centre (first + 1)), brightness (centre (first))) << "hover is lighter, " << first;
        EXPECT_LT (brightness (centre (first + 2)), brightness (centre (first))) << "pressed is darker, " << first;
    }
    // Copies of a strip are stacked downwards, so its top row has to equal its bottom row at each
    // x. Column 10, for instance, covers x from 320 to 351.
    for (int column : {10, 12})
        for (int x = column * cell; x < (column + 1) * cell; ++x)
            EXPECT_EQ (rgba (sheet, x, 0), rgba (sheet, x, cell - 1)) << "column " << column << " tiles without a seam";
    // The start cap is column 9, x from 288 to 319, and the end cap is column 11, x from 352 to
    // 383. Each must be opaque on the side that meets the track and clear on its outer side, at
    // mid height.
    EXPECT_EQ (rgba (sheet, 10 * cell - 1, cell / 2)[3], 255) << "the start cap is open on its right";
    EXPECT_EQ (rgba (sheet, 11 * cell, cell / 2)[3], 255) << "the end cap is open on its left";
    EXPECT_EQ (rgba (sheet, 9 * cell, cell / 2)[3], 0) << "the start cap is closed on its left";
    EXPECT_EQ (rgba (sheet, 12 * cell - 1, cell / 2)[3], 0) << "the end cap is closed on its right";
}

// Medals: a disc of the tier's colour in a rim 40% darker, clear outside its
// radius. Icons: a rounded square of their colour with a white symbol,
// clear at the corners, each symbol a shape of its own.
TEST_F (ArtTools, MedalsAndIconsShowTheirColoursAndSymbols)
{
    struct Medal
    {
        const char* name;
        int r, g, b;
    };
    const Medal medals[] = {{"medal_bronze.png", 205, 127, 50},
                            {"medal_silver.png", 192, 192, 200},
                            {"medal_gold.png", 240, 190, 40},
                            {"medal_locked.png", 110, 110, 110}};
    for (const Medal& m : medals)
    {
        SCOPED_TRACE (m.name);
        Image image = decode (s_out / "data/share/image/trophies" / m.name);
        ASSERT_EQ (image.width, 96);
        ASSERT_EQ (image.height, 96);
        // Inside the face, clear of the star; on the rim; past the radius of 40.
        const unsigned char* face = image.at (48, 48 - 31);
        // The rim is sampled 38 pixels above the centre, between the face sample at 31 and the
        // radius of 40; the points at 41 must be clear.
        const unsigned char* rim = image.at (48, 48 - 38);
        // The expected list is in parentheses because the preprocessor would split the macro's
        // arguments at the commas inside bare braces.
        EXPECT_EQ (std::vector<int> (face, face + 4), (std::vector<int> {m.r, m.g, m.b, 255}));
        // A rim 40 percent darker keeps 0.6 of the colour: for gold, 240 becomes 144 and 40
        // becomes 24. The tolerance of 1 covers rounding.
        EXPECT_NEAR (rim[0], m.r * 0.6, 1.0);
        EXPECT_NEAR (rim[2], m.b * 0.6, 1.0);
        EXPECT_EQ (rim[3], 255);
        EXPECT_EQ (image.at (48, 48 - 41)[3], 0);
        EXPECT_EQ (image.at (48 + 41, 48)[3], 0);
    }
    // The white masks of the icons seen so far, kept so that each new icon can be compared with
    // those before it.
    std::vector<std::vector<bool>> symbols;
    for (const char* name : {"icon_joker.png", "icon_shuffle.png", "icon_undo.png", "icon_slots.png"})
    {
        SCOPED_TRACE (name);
        Image image = decode (s_out / "data/share/image/shop" / name);
        ASSERT_EQ (image.width, 96);
        ASSERT_EQ (image.height, 96);
        EXPECT_EQ (image.at (0, 0)[3], 0) << "a rounded corner";
        EXPECT_EQ (image.at (95, 95)[3], 0);
        EXPECT_EQ (image.at (48, 5)[3], 255);
        std::vector<bool> white;
        int count = 0;
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 96; ++x)
            {
                const unsigned char* p = image.at (x, y);
                // Only pure white counts, so the blended edges of a symbol are left out of its
                // mask.
                white.push_back (p[0] == 255 && p[1] == 255 && p[2] == 255);
                count += white.back ();
            }
        EXPECT_GT (count, 300) << "a white symbol";
        // The masks must differ in more than 300 of their 9216 pixels, so two icons that share a
        // symbol on different grounds still fail.
        for (const std::vector<bool>& other : symbols)
        {
            int differ = 0;
            for (size_t i = 0; i < white.size (); ++i)
                differ += white[i] != other[i];
            EXPECT_GT (differ, 300) << "a symbol of its own";
        }
        symbols.push_back (white);
    }
}

// The HUD's strips. frames: cell k filled k / (N - 1) of the way, measured
// along the middle row against the full last cell; the bar from its left
// end, the disc from its centre out. pins: cell k lights k pins, each cell
// the one before with one pin more, and all ten lit form a triangle of rows
// of 1, 2, 3 and 4, the single head pin at the bottom.
TEST_F (ArtTools, HudStripsFillFrameByFrame)
{
    // A picture of frames cells side by side, each cell pixels wide. filled is the exact colour to
    // count, and bar tells whether it grows from the left end or from the centre.
    struct Strip
    {
        const char* name;
        int frames, cell, height;
        bool bar;
        std::vector<int> filled;
    };
    const Strip strips[] = {
        {"multiplier_bar.png", 10, 120, 16, true, {240, 190, 40}},
        {"hit.png", 6, 64, 64, false, {250, 220, 120}},
        {"streak_win.png", 4, 20, 20, false, {255, 230, 120}},
    };
    const fs::path hud = s_out / "data/share/image/hud";
    for (const Strip& strip : strips)
    {
        SCOPED_TRACE (strip.name);
        Image image = decode (hud / strip.name);
        ASSERT_EQ (image.width, strip.frames * strip.cell);
        ASSERT_EQ (image.height, strip.height);
        // The filled colour's pixels along the middle row of cell k, and
        // where the first one lies.
        auto filled = [&] (int k, int& first) {
            // Returns the number of matching pixels and sets first to the leftmost of them, or to
            // -1 when the cell has none. Blended pixels at the ends don't match, which is one
            // reason for the tolerances below.
            int n = 0;
            first = -1;
            for (int x = 0; x < strip.cell; ++x)
            {
                const unsigned char* p = image.at (k * strip.cell + x, strip.height / 2);
                if (std::vector<int> {p[0], p[1], p[2]} == strip.filled && p[3] == 255)
                {
                    first = first < 0 ? x : first;
                    ++n;
                }
            }
            return n;
        };
        int first = 0;
        // The full length is measured in the last cell, so the test needn't know how far the
        // filling is inset. It has to exceed half a cell, or the shares below would be compared
        // with next to nothing.
        const int full = filled (strip.frames - 1, first);
        ASSERT_GT (full, strip.cell / 2);
        // Starts below zero so that cell 0, which is expected to be empty, still counts as more
        // than the one before.
        int previous = -1;
        for (int k = 0; k < strip.frames; ++k)
        {
            const int n = filled (k, first);
            // In the ten-cell bar, cell 3 is 3 / 9 of the way: with a full length of 114 it should
            // show about 38 pixels.
            const float share = float (k) / float (strip.frames - 1);
            EXPECT_NEAR (n, share * full, 3.0) << "cell " << k;
            // The tolerance above isn't enough by itself. In a small strip a step is only a few
            // pixels, and two neighbouring cells could both be within 3 of their targets without
            // growing.
            EXPECT_GT (n, previous) << "cell " << k << " fills more than the one before";
            previous = n;
            if (n > 0 && strip.bar)
            {
                EXPECT_LE (first, 3) << "cell " << k << ": the bar fills from its left end";
            }
            if (n > 0 && !strip.bar)
            {
                // The middle of the run is its start plus half its length: a run of 40 starting at
                // 12 is centred on 32, the middle of a 64-pixel cell.
                EXPECT_NEAR (first + n / 2.0, strip.cell / 2.0, 1.0) << "cell " << k << ": the disc lies in the middle";
            }
            EXPECT_EQ (image.at (k * strip.cell, 0)[3], 0) << "cell " << k << " has round corners";
        }
    }

    Image pins = decode (hud / "pins.png");
    // Eleven cells, because the count of lit pins runs from 0 to 10 with both ends included.
    ASSERT_EQ (pins.width, 11 * 64);
    ASSERT_EQ (pins.height, 64);
    const unsigned char lit[3] = {250, 246, 232};
    auto isLit = [&] (int k, int x, int y) {
        const unsigned char* p = pins.at (k * 64 + x, y);
        return p[3] == 255 && std::equal (lit, lit + 3, p);
    };
    int before = 0;
    for (int k = 0; k <= 10; ++k)
    {
        int n = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
            {
                n += isLit (k, x, y);
                // Each pixel lit in the previous cell must still be lit, so a pin may be added but
                // not moved or swapped for another.
                if (k > 0 && isLit (k - 1, x, y))
                {
                    ASSERT_TRUE (isLit (k, x, y)) << "cell " << k << " keeps the pins of cell " << k - 1 << " lit";
                }
            }
        if (k == 0)
        {
            EXPECT_EQ (n, 0) << "cell 0 lights no pin";
        }
        else
        {
            // The pixels gained should be close to the average pin of this cell. With 400 lit in
            // cell 4 and 300 in cell 3, the gain of 100 equals 400 / 4 and may be off by 20.
            EXPECT_NEAR (n - before, n / double (k), n / double (k) * 0.2) << "cell " << k << " lights one pin more";
        }
        before = n;
    }
    // The lit pins of cell 10, each a 4-connected patch, by the row of its centre.
    std::vector<bool> seen (64 * 64, false);
    std::map<int, int> rows; // rounded centre y -> pins
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            if (seen[size_t (y) * 64 + x] || !isLit (10, x, y))
                continue;
            // Flood fill from the first unseen lit pixel, with its own stack. Pixels are marked as
            // seen when they are pushed, so none is pushed twice. Diagonal neighbours don't
            // connect, and two pins touching at a corner stay separate patches.
            std::vector<std::pair<int, int>> open {{x, y}};
            seen[size_t (y) * 64 + x] = true;
            long sumY = 0, count = 0;
            while (!open.empty ())
            {
                const auto [px, py] = open.back ();
                open.pop_back ();
                sumY += py, ++count;
                for (const auto& [dx, dy] : {std::pair (1, 0), std::pair (-1, 0), std::pair (0, 1), std::pair (0, -1)})
                {
                    const int nx = px + dx, ny = py + dy;
                    if (nx >= 0 && nx < 64 && ny >= 0 && ny < 64 && !seen[size_t (ny) * 64 + nx] && isLit (10, nx, ny))
                    {
                        seen[size_t (ny) * 64 + nx] = true;
                        open.emplace_back (nx, ny);
                    }
                }
            }
            // Dividing the mean height by 4 before rounding puts pins of one row under one key
            // although their centres differ slightly: 20.2 and 20.9 both give 5.
            ++rows[int (std::lround (double (sumY) / double (count) / 4.0))];
        }
    std::vector<int> perRow;
    // The map goes through its keys in rising order, which is from the top of the picture down, so
    // the single head pin comes last.
    for (const auto& [row, n] : rows)
        perRow.push_back (n);
    EXPECT_EQ (perRow, (std::vector<int> {4, 3, 2, 1})) << "rows from the top";
}

// A splash: opaque all over inside an opaque white frame six pixels wide,
// with every text layer's line in its colour where the layer puts it and
// every card layer's face (its face colour and its suit's ink) at its centre.
TEST_F (ArtTools, SplashesShowTheirNamesAndCardsInAFrame)
{
    pugi::xml_document recipe;
    ASSERT_TRUE (recipe.load_file ((std::string (ZC_ART_RECIPES) + "/make_gui.xml").c_str ()));
    // Reads three numbers from the attribute or returns the fallback. The fallbacks for cards have
    // to agree with the colours the tool uses when an attribute is absent. Text layers pass an
    // empty list, so each of them must name its color, because count reads three entries.
    auto rgb = [] (const pugi::xml_node& n, const char* name, std::vector<int> fallback) {
        if (const pugi::xml_attribute a = n.attribute (name))
        {
            std::vector<int> c (3);
            std::sscanf (a.value (), "%d %d %d", &c[0], &c[1], &c[2]);
            return c;
        }
        return fallback;
    };
    int splashes = 0;
    std::vector<std::string> texts;
    for (pugi::xml_node p : recipe.document_element ().children ("picture"))
    {
        if (std::string (p.attribute ("kind").value ()) != "splash")
            continue;
        ++splashes;
        SCOPED_TRACE (p.attribute ("out").value ());
        const Image image = decode (s_out / p.attribute ("out").value ());
        // Two frames of six pixels take up twelve, so anything narrower would have no inside.
        ASSERT_GT (image.width, 12);
        const int w = image.width, h = image.height;
        // Most of these points lie on the frame's innermost line: 5 is the sixth pixel from the
        // left or top, and w - 6 the sixth from the right.
        for (auto [x, y] : {std::pair {0, 0}, {5, h / 2}, {w - 6, h / 2}, {w / 2, 5}, {w / 2, h - 1}})
            EXPECT_EQ (std::vector<int> (image.at (x, y), image.at (x, y) + 4), (std::vector<int> {255, 255, 255, 255}))
                << x << "," << y;
        int clear = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                clear += image.at (x, y)[3] != 255;
        EXPECT_EQ (clear, 0) << "pixels not opaque";
        // Pixels within a box (or a disc of radius r about cx cy) of a colour.
        auto count = [&] (int x0, int y0, int x1, int y1, const std::vector<int>& c) {
            // The box is clipped to the picture, so a layer close to an edge can't make at read
            // outside it. x1 and y1 are not included.
            int n = 0;
            for (int y = std::max (y0, 0); y < std::min (y1, h); ++y)
                for (int x = std::max (x0, 0); x < std::min (x1, w); ++x)
                {
                    const unsigned char* px = image.at (x, y);
                    // Each channel may be off by 6, which admits pixels slightly blended with
                    // their surroundings.
                    n += std::abs (px[0] - c[0]) <= 6 && std::abs (px[1] - c[1]) <= 6 && std::abs (px[2] - c[2]) <= 6;
                }
            return n;
        };
        for (pugi::xml_node layer : p.children ())
        {
            const std::string name = layer.name ();
            const int x = layer.attribute ("x").as_int (), y = layer.attribute ("y").as_int ();
            if (name == "text")
            {
                texts.push_back (layer.attribute ("text").value ());
                const int size = layer.attribute ("size").as_int ();
                // The box reaches 200 pixels to either side and a third of the size up and down.
                // For size 60 that is 400 x 40 pixels around the layer's point, of which more than
                // 100 must have the text's colour.
                EXPECT_GT (count (x - 200, y - size / 3, x + 200, y + size / 3, rgb (layer, "color", {})), 100)
                    << "text \"" << texts.back () << "\"";
            }
            else if (name == "card")
            {
                const std::string suit = layer.attribute ("suit").value ();
                const bool red = suit == "heart" || suit == "diamond";
                const std::vector<int> ink = red ? rgb (layer, "red", {200, 30, 40}) : rgb (layer, "black", {25, 25, 30});
                // r is a third of the card's width, so the box stays well within the card. At the
                // default 96 it is 32: the box covers 4096 pixels, more than 1024 must be face and
                // more than 163 ink.
                const int r = layer.attribute ("width").as_int (96) / 3;
                const int area = 4 * r * r;
                EXPECT_GT (count (x - r, y - r, x + r, y + r, rgb (layer, "face", {250, 248, 240})), area / 4)
                    << "the face of " << layer.attribute ("rank").value () << " " << suit;
                EXPECT_GT (count (x - r, y - r, x + r, y + r, ink), area / 25)
                    << "the suit of " << layer.attribute ("rank").value () << " " << suit;
            }
        }
    }
    // Also catches a recipe whose splashes are no longer found, in which case the loop would have
    // checked nothing.
    EXPECT_EQ (splashes, 2);
    // The game's name first, then the engine's, as the data set spells them.
    EXPECT_NE (std::find (texts.begin (), texts.end (), "Card Solitaire"), texts.end ());
    EXPECT_NE (std::find (texts.begin (), texts.end (), "Tamsel"), texts.end ());
}

// The lock: a padlock on clear corners, its shackle over its body.
TEST_F (ArtTools, TheLockIsAShackleOverABody)
{
    const Image lock = decode (s_out / "data/share/image/gui/lock.png");
    ASSERT_GT (lock.width, 0);
    const int w = lock.width, h = lock.height;
    for (auto [x, y] : {std::pair {0, 0}, {w - 1, 0}})
        EXPECT_EQ (lock.at (x, y)[3], 0) << x << "," << y;
    // Only opaque pixels count, with up to 4 of difference allowed in each channel.
    auto near = [&] (int x, int y, std::vector<int> c) {
        const unsigned char* p = lock.at (x, y);
        return p[3] == 255 && std::abs (p[0] - c[0]) <= 4 && std::abs (p[1] - c[1]) <= 4 && std::abs (p[2] - c[2]) <= 4;
    };
    int bodyAbove = 0, bodyBelow = 0, shackleAbove = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Splits the picture at two fifths of its height: with 64 rows, rows 0 to 24 are
            // above. The next statement picks one of the two body counters by this flag and adds
            // to it.
            const bool above = y < h * 2 / 5;
            (above ? bodyAbove : bodyBelow) += near (x, y, {200, 160, 90});
            shackleAbove += above && near (x, y, {190, 190, 200});
        }
    // No body colour may appear in the upper part, while the body has to fill over a fifth of the
    // whole picture below it and the shackle must show more than w pixels above.
    EXPECT_EQ (bodyAbove, 0);
    EXPECT_GT (bodyBelow, w * h / 5);
    EXPECT_GT (shackleAbove, w);
    EXPECT_EQ (lock.at (w / 2, h - 2)[3], 255) << "the body reaches the bottom";
}

// A damaged recipe makes the tool report and exit 1: never a crash, never a
// file outside its output folder.
TEST (ArtRecipes, DamagedRecipesFailCleanly)
{
    fs::path dir = freshDir ("damaged");
    // One level below the test's own folder, so that "../escaped.png" would land in dir, where it
    // can be looked for.
    fs::path out = dir / "out";
    const fs::path absolute = dir / "absolute.png";
    // The absolute path is known only at run time, so this recipe is built here. The string must
    // outlive cases, which keeps just a pointer to its text.
    const std::string absoluteRecipe = "<gui><picture kind=\"particle_dot\" out=\"" + absolute.string () +
                                       "\" width=\"4\" height=\"4\"/></gui>";
    struct Case
    {
        // An index into kTools.
        int tool;
        const char* what;
        const char* xml;
    };
    // Several cases miss a rule by a little: 12 is three columns of 4 where a button needs five,
    // 48 is twelve where the slider needs thirteen, 100 doesn't divide by 3, and pins would need
    // 11 * 64 = 704, not 700. Character 983040 is 0xF0000, the start of a private use plane.
    const Case cases[] = {
        {0, "not XML", "<cards cell_width=\"80\""},
        {0, "wrong root", "<fonts/>"},
        {0, "twelve backs", "<cards cell_width=\"80\" cell_height=\"112\"><sheet out=\"a.png\" rank_font=\"DejaVuSans-Bold.ttf\" rank_size=\"24\" pip_font=\"DejaVuSans.ttf\" pip_share=\"0.45\" face=\"1 1 1\" special=\"1 1 1\" edge=\"1 1 1\" black=\"1 1 1\" red=\"1 1 1\"/><backs><back style=\"dots\" a=\"1 1 1\" b=\"2 2 2\"/></backs></cards>"},
        {0, "bad colour", "<cards cell_width=\"80\" cell_height=\"112\"><pile out=\"p.png\" kind=\"slot\" line=\"300 0 0\" inside=\"0 0 0\"/></cards>"},
        {1, "size 0", "<fonts><range first=\"65\"/><font name=\"f\" out=\"f\" file=\"DejaVuSans.ttf\" size=\"0\"/></fonts>"},
        {1, "missing font file", "<fonts><range first=\"65\"/><font name=\"f\" out=\"f\" file=\"NoSuch.ttf\" size=\"20\"/></fonts>"},
        {1, "a character the font lacks", "<fonts><range first=\"983040\"/><font name=\"f\" out=\"f\" file=\"DejaVuSans.ttf\" size=\"20\"/></fonts>"},
        {1, "a font without characters", "<fonts><font name=\"f\" out=\"f\" file=\"DejaVuSans.ttf\" size=\"20\"/></fonts>"},
        {1, "a page too small", "<fonts><range first=\"32\" last=\"126\"/><range first=\"160\" last=\"383\"/><font name=\"f\" out=\"f\" file=\"DejaVuSans.ttf\" size=\"200\"/></fonts>"},
        {2, "unknown kind", "<gui><picture kind=\"teapot\" out=\"t.png\" width=\"4\" height=\"4\"/></gui>"},
        {2, "escaping path", "<gui><picture kind=\"particle_dot\" out=\"../escaped.png\" width=\"4\" height=\"4\"/></gui>"},
        {2, "a button not five columns wide", "<gui><picture kind=\"button5\" out=\"b.png\" width=\"12\" height=\"4\" face=\"1 1 1\"/></gui>"},
        {2, "an unknown button mark", "<gui><picture kind=\"button5\" out=\"b.png\" width=\"20\" height=\"4\" face=\"1 1 1\" mark=\"^\"/></gui>"},
        {2, "dots not two frames wide", "<gui><picture kind=\"dots\" out=\"d.png\" width=\"33\" height=\"16\"/></gui>"},
        {2, "a two-part picture of odd width", "<gui><picture kind=\"two_part\" out=\"t.png\" width=\"9\" height=\"4\" empty=\"1 1 1\" filled=\"2 2 2\"/></gui>"},
        {2, "a 13-column slider 12 columns wide", "<gui><picture kind=\"slider13\" out=\"s.png\" width=\"48\" height=\"4\" face=\"1 1 1\" minus=\"1 1 1\" plus=\"1 1 1\" thumb=\"1 1 1\" track=\"1 1 1\" fill=\"1 1 1\"/></gui>"},
        {2, "frames not a multiple of its cells", "<gui><picture kind=\"frames\" out=\"f.png\" width=\"100\" height=\"8\" frames=\"3\" empty=\"1 1 1\" filled=\"2 2 2\"/></gui>"},
        {2, "a single frame", "<gui><picture kind=\"frames\" out=\"f.png\" width=\"8\" height=\"8\" frames=\"1\" empty=\"1 1 1\" filled=\"2 2 2\"/></gui>"},
        {2, "an unknown way to grow", "<gui><picture kind=\"frames\" out=\"f.png\" width=\"16\" height=\"8\" frames=\"2\" grow=\"ring\" empty=\"1 1 1\" filled=\"2 2 2\"/></gui>"},
        {2, "pins not eleven square cells", "<gui><picture kind=\"pins\" out=\"p.png\" width=\"700\" height=\"64\" lit=\"1 1 1\" dim=\"2 2 2\"/></gui>"},
        {2, "a splash without layers", "<gui><picture kind=\"splash\" out=\"s.png\" width=\"16\" height=\"16\"/></gui>"},
        {2, "an unknown splash layer", "<gui><picture kind=\"splash\" out=\"s.png\" width=\"16\" height=\"16\"><teapot/></picture></gui>"},
        {2, "a card of no suit", "<gui><picture kind=\"splash\" out=\"s.png\" width=\"64\" height=\"64\"><card x=\"32\" y=\"32\" rank=\"A\" suit=\"star\"/></picture></gui>"},
        {2, "an unknown icon symbol", "<gui><picture kind=\"icon\" out=\"i.png\" width=\"16\" height=\"16\" color=\"1 1 1\" symbol=\"teapot\"/></gui>"},
        {2, "absolute path", absoluteRecipe.c_str ()},
        {3, "three channels", "<sounds quality=\"0.3\"><sound out=\"s.ogg\" rate=\"22050\" channels=\"3\" length=\"0.1\"><voice wave=\"sine\" volume=\"0.5\"><note at=\"0\" length=\"0.05\" key=\"60\"/></voice></sound></sounds>"},
        {3, "no pitch", "<sounds quality=\"0.3\"><sound out=\"s.ogg\" rate=\"22050\" channels=\"1\" length=\"0.1\"><voice wave=\"sine\" volume=\"0.5\"><note at=\"0\" length=\"0.05\"/></voice></sound></sounds>"},
        {3, "not a number", "<sounds quality=\"0.3\"><sound out=\"s.ogg\" rate=\"fast\" channels=\"1\" length=\"0.1\"/></sounds>"},
    };
    for (const Case& c : cases)
    {
        fs::path recipe = dir / "recipe.xml";
        // The temporary stream is closed at the end of the statement, so the recipe is complete on
        // disk before the tool starts. Each case overwrites the one before.
        std::ofstream (recipe) << c.xml;
        // The status must be exactly 1. Success gives 0, a sanitizer's report 99 and a crash
        // something else again, so each of them fails the case.
        EXPECT_EQ (run (kTools[c.tool], recipe.string (), out.string ()), 1) << kTools[c.tool].name << ": " << c.what;
    }
    // The exit status alone wouldn't show a file that was written before the tool gave up, so both
    // targets are looked for.
    EXPECT_FALSE (fs::exists (dir / "escaped.png"));
    EXPECT_FALSE (fs::exists (absolute));
    // A recipe that doesn't exist has to end the same way as a damaged one.
    EXPECT_EQ (run (kTools[0], (dir / "no_such_recipe.xml").string (), out.string ()), 1);
    fs::remove_all (dir);
}
