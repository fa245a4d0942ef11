// dataset_tool preview end to end: levels of the built data set laid out,
// drawn and read back, in both variants, and its refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>
#include <stb/stb_image.h>

#include "tests/dataset/dataset_fixture.h"

namespace
{
namespace fs = std::filesystem;

// The only picture size these tests accept: readPpm returns an empty frame for any other, and
// Frame::at uses kWidth as its row stride.
constexpr int kWidth = 1024, kHeight = 768;
// Card size in pixels. The overlap tests below use its halves, 40 and 56, because card positions
// are centres.
constexpr int kCardW = 80, kCardH = 112;

// Gives a test its own empty temporary folder for pictures, and static helpers that run the tool's
// preview command. A test that damages data passes the folder of a DatasetCopy instead of the
// built one.
class PreviewTest : public ::testing::Test
{
protected:
    fs::path dir;

    void SetUp () override
    {
        // mkdtemp replaces the six X's in place, so the pattern has to be a writable, named
        // string; dir is taken from it only afterwards.
        std::string pattern = (fs::temp_directory_path () / "zc_preview_XXXXXX").string ();
        ASSERT_NE (mkdtemp (pattern.data ()), nullptr);
        dir = pattern;
    }

    void TearDown () override
    {
        // With an error code remove_all does not throw on a file system error, so a folder that
        // cannot be cleared does not fail the test.
        std::error_code ec;
        fs::remove_all (dir, ec);
    }

    // Takes args by value: putting the command name in front changes only this copy, not the
    // caller's list.
    static ToolRun preview (std::vector<std::string> args)
    {
        args.insert (args.begin (), "preview");
        return runTool (ZC_DATASET_TOOL, args);
    }

    // Builds the argument order the tests rely on: run folder, level as one argument with a blank
    // inside ("Pack01 level_01.xml"), output path, then the edition option.
    static ToolRun previewLevel (const std::string& level, const std::string& edition, const std::string& out,
                                 const std::string& runDir = ZC_RUN_DIR)
    {
        return preview ({runDir, "Pack01 " + level, out, "--edition", edition});
    }
};

// ---- what the data set says ----

struct FileCard
{
    int id = 0;
    float x = 0, y = 0;
    // A higher layer is drawn later, so it covers a lower one.
    int z = 0;
    size_t index = 0; // file order: equal layers are drawn in it
    // Set by the mere presence of an <over> child, whatever it holds. Such a card is expected face
    // down, even if its centre is in sight.
    bool hasOver = false;
};

// A file that cannot be loaded records a failure but does not stop the test; the result is then
// empty, which the caller has to assert against.
std::vector<FileCard> readLevel (const std::string& path)
{
    pugi::xml_document document;
    EXPECT_TRUE (document.load_file (path.c_str ())) << path;
    std::vector<FileCard> cards;
    for (pugi::xml_node e = document.child ("level").child ("card"); e; e = e.next_sibling ("card"))
    {
        // centreHidden compares upright rectangles and blockShows samples around the centre, so a
        // turned card would make both unreliable.
        EXPECT_EQ (e.attribute ("angle").as_float (0.0f), 0.0f) << "the pixel check takes cards as upright";
        // cards.size () is read before the card is appended, so indices run 0, 1, 2 in file order.
        cards.push_back (FileCard {e.attribute ("id").as_int (), e.attribute ("x").as_float (),
                                   e.attribute ("y").as_float (), e.attribute ("zLayer").as_int (), cards.size (),
                                   bool (e.child ("over"))});
    }
    return cards;
}

// The value after <key> in the dictionary of an XML property list.
pugi::xml_node plistValue (const pugi::xml_node& dict, const char* key)
{
    // A property list dictionary holds keys and values as alternating siblings, so the value is
    // the node right after its key.
    for (pugi::xml_node k = dict.child ("key"); k; k = k.next_sibling ("key"))
        if (std::string (k.text ().get ()) == key)
            return k.next_sibling ();
    // The null node reads as empty text, so a missing key shows up in layoutOffset as a name
    // without a blank and fails there.
    return pugi::xml_node ();
}

// The layout offset of the edition's gameplay settings, from their sources.
void layoutOffset (const std::string& edition, float& x, float& y)
{
    // The result comes back through references because ASSERT macros need a void function. They
    // leave only this function, so the caller has to check for fatal failures before it uses x and
    // y.
    const std::string source = ZC_RESOURCES_SOURCE;
    pugi::xml_document editions;
    ASSERT_TRUE (editions.load_file ((source + "/data/share/main/other/editions.plist").c_str ()));
    const pugi::xml_node section = plistValue (editions.child ("plist").child ("dict"), edition.c_str ());
    const std::string name = plistValue (section, "gameplay_settings").text ().get ();
    // The setting is a folder and a file name parted by a blank. The first blank is the split:
    // "a/b c.xml" becomes a/b/c.xml under the source folder.
    const size_t blank = name.find (' ');
    ASSERT_NE (blank, std::string::npos) << "edition " << edition << ": gameplay_settings \"" << name << "\"";
    pugi::xml_document settings;
    const std::string path = source + "/" + name.substr (0, blank) + "/" + name.substr (blank + 1);
    ASSERT_TRUE (settings.load_file (path.c_str ())) << path;
    // Only the first two numbers of the text are used. A missing element gives empty text, so the
    // extraction below fails instead of leaving a silent zero offset.
    std::istringstream transform (settings.document_element ().child ("gameprocess").child ("transform").text ().get ());
    ASSERT_TRUE (transform >> x >> y) << path;
}

// ---- what the tool printed ----

using Fields = std::map<std::string, std::string>;

// The lines of one kind ("card", "stock", "pile", ...) as key=value fields.
std::vector<Fields> reportLines (const std::string& report, const std::string& kind)
{
    // The first word has to equal kind exactly. Further words without an equals sign are skipped,
    // and since words end at blanks, a value cannot contain one.
    std::vector<Fields> lines;
    std::istringstream in (report);
    for (std::string line; std::getline (in, line);)
    {
        std::istringstream words (line);
        std::string word;
        if (!(words >> word) || word != kind)
            continue;
        Fields fields;
        while (words >> word)
        {
            // Splits at the first equals sign: "tx=512.5" is stored as tx with 512.5. A key
            // repeated in a line keeps its last value.
            const size_t eq = word.find ('=');
            if (eq != std::string::npos)
                fields[word.substr (0, eq)] = word.substr (eq + 1);
        }
        lines.push_back (fields);
    }
    return lines;
}

// A missing key gives NaN, which fails EXPECT_NEAR and makes a "less than" test false, so it
// cannot pass for a coordinate of 0.
float number (const Fields& fields, const char* key)
{
    auto it = fields.find (key);
    return it == fields.end () ? NAN : std::strtof (it->second.c_str (), nullptr);
}

// ---- what the frame shows ----

struct Frame
{
    std::vector<uint32_t> rgb; // 0xRRGGBB, top row first
    // No bounds check: callers keep x below kWidth and y below kHeight. Pixel (4, 4) is entry 4 *
    // 1024 + 4 = 4100.
    uint32_t at (int x, int y) const { return rgb[size_t (y) * kWidth + size_t (x)]; }
};

// Returns an empty frame for a missing file, another format or size, or too few bytes; callers
// assert that rgb is not empty before they call at.
Frame readPpm (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    // Exactly one whitespace character parts the header from the pixels, and the extraction leaves
    // it unread. Without this step the bytes would be shifted by one and the colours mixed up.
    in.get ();
    Frame frame;
    if (magic != "P6" || w != kWidth || h != kHeight || max != 255)
        return frame;
    // Three bytes a pixel: 1024 * 768 * 3 = 2359296.
    std::vector<unsigned char> bytes (size_t (w) * size_t (h) * 3);
    in.read (reinterpret_cast<char*> (bytes.data ()), std::streamsize (bytes.size ()));
    // A read that comes up short sets the fail state, so a truncated picture is dropped whole.
    if (!in)
        return frame;
    frame.rgb.resize (size_t (w) * size_t (h));
    // Packs red, green and blue from high to low: bytes 1E 50 AA become 0x1E50AA, the form of the
    // colour constants below.
    for (size_t i = 0; i < frame.rgb.size (); ++i)
        frame.rgb[i] = uint32_t (bytes[i * 3]) << 16 | uint32_t (bytes[i * 3 + 1]) << 8 | bytes[i * 3 + 2];
    return frame;
}

// Compares channel by channel, the tolerance included: 0x202020 is near 0x141414 at 12 but not at
// 11. The channels are made int first, as an unsigned difference would wrap below zero.
bool near (uint32_t got, uint32_t want, int tolerance)
{
    for (int shift : {16, 8, 0})
        if (std::abs (int ((got >> shift) & 0xFF) - int ((want >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

// The colours the faces sheet is drawn in.
constexpr uint32_t kBlackSuit = 0x141414, kRedSuit = 0xC81E1E;
// The two blues differ by 30 in each channel, so at the exact tolerance of 12 no pixel can count
// as both.
constexpr uint32_t kLatticeA = 0x1E50AA, kLatticeB = 0x3C6EC8; // back 0

// The looks blockShows can tell apart. Suits are known only by colour, so a wrong rank or a spade
// in place of a club goes unnoticed.
enum class Shows
{
    Back,
    Black, // a spade or a club
    Red    // a heart or a diamond
};

// Values run 0 to 51 in four groups of 13, the first two black: 25 / 13 = 1 is black, 26 / 13 = 2
// is red. The range has to be checked beforehand.
Shows facesOf (int value)
{
    return value / 13 < 2 ? Shows::Black : Shows::Red;
}

const char* nameOf (Shows s)
{
    return s == Shows::Back ? "the back" : s == Shows::Black ? "a black pip" : "a red pip";
}

// The 9 x 9 block at the centre (x, y) shows what it should: the colours of
// its look (both of the lattice, or the suit's), each nearly exact (cards lie
// on whole pixels, one texel each), and nothing even roughly of the other looks.
::testing::AssertionResult blockShows (const Frame& frame, float x, float y, Shows want)
{
    // kExact decides whether the wanted look is present, kRough whether another one is. Even at 30
    // the looks stay apart: black reaches at most 50 in blue, while the lattice colours start at
    // 140.
    constexpr int kExact = 12, kRough = 30;
    const int cx = int (std::lround (x)), cy = int (std::lround (y));
    // The block reaches four pixels to each side, so this check keeps the reads below inside the
    // frame.
    if (cx < 4 || cy < 4 || cx + 4 >= kWidth || cy + 4 >= kHeight)
        return ::testing::AssertionFailure () << "centre " << cx << "," << cy << " off the frame";
    // These flags gather over the whole block: one matching pixel sets a flag and nothing clears
    // it, so the pip need not fill the block.
    bool latticeA = false, latticeB = false, black = false, red = false;
    bool roughBlue = false, roughBlack = false, roughRed = false;
    for (int py = cy - 4; py <= cy + 4; ++py)
        for (int px = cx - 4; px <= cx + 4; ++px)
        {
            const uint32_t p = frame.at (px, py);
            latticeA = latticeA || near (p, kLatticeA, kExact);
            latticeB = latticeB || near (p, kLatticeB, kExact);
            black = black || near (p, kBlackSuit, kExact);
            red = red || near (p, kRedSuit, kExact);
            roughBlue = roughBlue || near (p, kLatticeA, kRough) || near (p, kLatticeB, kRough);
            roughBlack = roughBlack || near (p, kBlackSuit, kRough);
            roughRed = roughRed || near (p, kRedSuit, kRough);
        }
    // A back needs both lattice colours, so a flat blue area does not pass for one. A face needs
    // its suit's colour and no trace of the others.
    const bool ok = want == Shows::Back    ? latticeA && latticeB && !roughBlack && !roughRed
                    : want == Shows::Black ? black && !roughBlue && !roughRed
                                           : red && !roughBlue && !roughBlack;
    if (ok)
        return ::testing::AssertionSuccess ();
    return ::testing::AssertionFailure () << "centre " << cx << "," << cy << " should show " << nameOf (want)
                                          << " (lattice " << latticeA << latticeB << ", black " << black << ", red "
                                          << red << ", centre pixel " << std::hex << frame.at (cx, cy) << ")";
}

// Some card drawn after card lies over the block at its centre.
bool centreHidden (const std::vector<FileCard>& cards, const FileCard& card)
{
    for (const FileCard& other : cards)
    {
        // On equal layers the later card in the file lies on top. The card itself fails both
        // conditions, so it cannot hide itself.
        const bool drawnAfter = other.z > card.z || (other.z == card.z && other.index > card.index);
        // Half a card plus 6: a centre closer than 46 across and 62 down counts as covering. The
        // block needs 4 of the 6 pixels, the other 2 are margin. A card 45 to the right, its edge
        // 5 away, already counts, so a doubtful card is skipped rather than judged.
        if (drawnAfter && std::abs (other.x - card.x) < kCardW / 2.0f + 6 &&
            std::abs (other.y - card.y) < kCardH / 2.0f + 6)
            return true;
    }
    return false;
}

// One run of the parameterised test: a level file of Pack01 and the edition to show it in.
struct Case
{
    const char* level;
    const char* edition;
};

// GoogleTest finds this by argument-dependent lookup, so a failure names level and edition instead
// of dumping the bytes of the struct.
void PrintTo (const Case& c, std::ostream* os)
{
    *os << c.level << " " << c.edition;
}

// WithParamInterface adds GetParam to a fixture that already derives from Test; TestWithParam
// would bring in a second Test base.
class PreviewLevel : public PreviewTest, public ::testing::WithParamInterface<Case>
{
};

// Compares three views of a level: the source XML gives the expected place, the tool's report says
// where the card went and what it was dealt, and the picture has to show that look there.
TEST_P (PreviewLevel, ShowsEveryCardWhereTheFilePutsIt)
{
    const Case c = GetParam ();
    const std::string out = (dir / "level.ppm").string ();
    const ToolRun run = previewLevel (c.level, c.edition, out);
    ASSERT_EQ (run.status, 0) << run.err;
    float offsetX = 0, offsetY = 0;
    ASSERT_NO_FATAL_FAILURE (layoutOffset (c.edition, offsetX, offsetY));
    const std::vector<FileCard> cards = readLevel (std::string (ZC_RESOURCES_SOURCE) + "/Pack01/" + c.level);
    ASSERT_FALSE (cards.empty ());
    const std::vector<Fields> reported = reportLines (run.out, "card");
    // The loop pairs reported[i] with cards[i], so the counts have to agree before it starts.
    ASSERT_EQ (reported.size (), cards.size ()) << run.out;
    const Frame frame = readPpm (out);
    ASSERT_FALSE (frame.rgb.empty ()) << "no 1024 x 768 P6 picture";

    int checkedUp = 0; // face-up cards whose centre is in sight
    for (size_t i = 0; i < cards.size (); ++i)
    {
        const FileCard& card = cards[i];
        const Fields& line = reported[i];
        SCOPED_TRACE ("card " + std::to_string (card.id));
        // Fatal, because once the order differs, the remaining comparisons would set one card
        // against another.
        ASSERT_EQ (line.at ("id"), std::to_string (card.id)) << "board cards in file order";
        // Its place in the layout, and where it landed.
        EXPECT_NEAR (number (line, "x"), card.x + offsetX, 0.01);
        // The file's position is shifted by the edition's offset. Both x, y and tx, ty have to
        // match it, so no board card may be reported away from its place.
        EXPECT_NEAR (number (line, "y"), card.y + offsetY, 0.01);
        EXPECT_NEAR (number (line, "tx"), card.x + offsetX, 0.01);
        EXPECT_NEAR (number (line, "ty"), card.y + offsetY, 0.01);
        EXPECT_EQ (line.at ("face"), card.hasOver ? "down" : "up");
        EXPECT_EQ (line.at ("removed"), "0");
        const int value = std::atoi (line.at ("value").c_str ());
        // facesOf is meaningful only for 0 to 51, so the value is checked before it picks a
        // colour.
        ASSERT_TRUE (value >= 0 && value <= 51) << "dealt value " << value;
        // Only the pixel check is skipped for a covered centre; its position, face and removed
        // state have been checked above.
        if (centreHidden (cards, card))
            continue;
        const Shows want = card.hasOver ? Shows::Back : facesOf (value);
        EXPECT_TRUE (blockShows (frame, number (line, "tx"), number (line, "ty"), want)) << "value " << value;
        checkedUp += card.hasOver ? 0 : 1;
    }
    // Guards against a hollow pass in which covered or face-down cards left no dealt face compared
    // with the picture.
    EXPECT_GT (checkedUp, 0) << "no face-up card with its centre in sight";

    // The stock lies face down in its pile (a back in sight in every level);
    // in the chain variant the first stock card was dealt face up onto the
    // chain pile.
    const std::vector<Fields> piles = reportLines (run.out, "pile");
    ASSERT_FALSE (piles.empty ()) << run.out;
    // The checks below take the first pile line as the stock, so its name is pinned first.
    ASSERT_EQ (piles[0].at ("name"), "deck");
    ASSERT_NE (piles[0].at ("cards"), "-") << "an empty stock";
    EXPECT_TRUE (blockShows (frame, number (piles[0], "x"), number (piles[0], "y"), Shows::Back)) << "the stock";
    const std::vector<Fields> stock = reportLines (run.out, "stock");
    // Counts the stock cards reported face up; the edition decides how many there may be, one for
    // chain and none for classic.
    int faceUpStock = 0;
    for (const Fields& card : stock)
        if (card.at ("face") == "up")
        {
            ++faceUpStock;
            EXPECT_TRUE (blockShows (frame, number (card, "tx"), number (card, "ty"),
                                     facesOf (std::atoi (card.at ("value").c_str ()))))
                << "stock card " << card.at ("id") << " on a slot";
        }
    EXPECT_EQ (faceUpStock, std::string (c.edition) == "chain" ? 1 : 0);
    // Around the cards lies the pack's felt, neither black nor a card.
    EXPECT_FALSE (near (frame.at (4, 4), 0x000000, 8)) << "no background at the top left";
}

INSTANTIATE_TEST_SUITE_P (Pack01, PreviewLevel,
                          ::testing::Values (Case {"level_01.xml", "classic"}, Case {"level_01.xml", "chain"},
                                             Case {"level_12.xml", "classic"}, Case {"level_12.xml", "chain"}),
                          [] (const ::testing::TestParamInfo<Case>& info) {
                              // Test names may hold only letters, digits and underscores, so the
                              // first eight characters drop the extension: "level_01.xml" with
                              // chain becomes level_01_chain.
                              return std::string (info.param.level).substr (0, 8) + "_" + info.param.edition;
                          });

// The level is drawn through the gameplay, its HUD shown: the pause button,
// the first button of the HUD's buttons, shows its face (a flat brown below
// its caption) where the description puts it, in every edition.
TEST_F (PreviewTest, DrawsTheHudOverTheLevel)
{
    pugi::xml_document buttons;
    const std::string source = std::string (ZC_RESOURCES_SOURCE) + "/data/share/hud/hud_buttons.xml";
    ASSERT_TRUE (buttons.load_file (source.c_str ())) << source;
    // A missing element anywhere on this path gives empty text, and the extraction below then
    // fails instead of sampling at 0, 0.
    std::istringstream position (buttons.child ("window").child ("GUI").child ("BUTTON5").child ("POSITION").text ().get ());
    int x = 0, y = 0;
    ASSERT_TRUE (position >> x >> y) << source;
    for (const char* edition : {"classic", "chain", "bowling"})
    {
        SCOPED_TRACE (edition);
        // The three editions write to the same path in turn; the exit status is checked before the
        // picture is read.
        const std::string out = (dir / "hud.ppm").string ();
        const ToolRun run = previewLevel ("level_01.xml", edition, out);
        ASSERT_EQ (run.status, 0) << run.err;
        const Frame frame = readPpm (out);
        ASSERT_FALSE (frame.rgb.empty ());
        // Samples 20 pixels left of the described position and 20 below it; y grows downwards, as
        // the frame's top row comes first.
        EXPECT_TRUE (near (frame.at (x - 20, y + 20), 0xA06932, 12)) << std::hex << frame.at (x - 20, y + 20);
    }
}

// Without a format of its own the picture is a PNG of the same frame.
TEST_F (PreviewTest, WritesPngUnlessThePathEndsInPpm)
{
    const std::string ppm = (dir / "level.ppm").string (), png = (dir / "level.png").string ();
    const ToolRun first = previewLevel ("level_01.xml", "classic", ppm);
    ASSERT_EQ (first.status, 0) << first.err;
    const ToolRun second = previewLevel ("level_01.xml", "classic", png);
    ASSERT_EQ (second.status, 0) << second.err;
    // The pixel comparison below makes sense only if both runs dealt and placed the cards alike,
    // so the reports are compared first.
    EXPECT_EQ (first.out, second.out) << "the same layout both times";
    int w = 0, h = 0, channels = 0;
    // Asking for 3 channels gives RGB triples whatever the file stores; channels receives the
    // file's own count and is not used.
    unsigned char* pixels = stbi_load (png.c_str (), &w, &h, &channels, 3);
    ASSERT_NE (pixels, nullptr) << "not a PNG";
    const Frame frame = readPpm (ppm);
    ASSERT_FALSE (frame.rgb.empty ());
    EXPECT_EQ (w, kWidth);
    EXPECT_EQ (h, kHeight);
    size_t differing = 0;
    // The size expectations above do not stop the test, so the loop repeats them: with another
    // size no pixel is read, as the index would not fit the buffer.
    for (size_t i = 0; w == kWidth && h == kHeight && i < frame.rgb.size (); ++i)
    {
        const uint32_t p = uint32_t (pixels[i * 3]) << 16 | uint32_t (pixels[i * 3 + 1]) << 8 | pixels[i * 3 + 2];
        // PNG is lossless, so any difference counts, without a tolerance; the comparison adds 1
        // for each differing pixel.
        differing += p != frame.rgb[i];
    }
    stbi_image_free (pixels);
    EXPECT_EQ (differing, 0u);
}

// The gameplay plays a pair of the face-up cards a plain preview shows: the
// step line scores it, the report has both cards removed and the picture
// (a PNG) no longer shows them.
TEST_F (PreviewTest, PlaysMovesAndShowsWhereTheyLeftTheLevel)
{
    // The data set's gameplay settings with points for a pair.
    DatasetCopy copy;
    ASSERT_FALSE (copy.dir ().empty ());
    const std::string settingsFile = "data/share/main/other/gameplay_settings.xml";
    std::ifstream source (std::string (ZC_RESOURCES_SOURCE) + "/" + settingsFile);
    std::string settings ((std::istreambuf_iterator<char> (source)), std::istreambuf_iterator<char> ());
    const size_t process = settings.find ("<gameprocess>");
    ASSERT_NE (process, std::string::npos);
    // Inserting right behind the opening tag makes both elements the first children of gameprocess
    // and leaves the rest of the settings as it was.
    settings.insert (process + std::strlen ("<gameprocess>"),
                     "<score no_special='10' special_one='20' special_two='40'/>"
                     "<multipler action_to_multipler='3' time_decrease='2' time_reduction='0.2'/>");
    ASSERT_TRUE (copy.write (settingsFile, settings));

    const std::string before = (dir / "before.ppm").string (), after = (dir / "after.png").string ();
    std::string level;
    Fields first, second;
    // Looks for the first level with two face-up cards of one rank. Setting level ends all three
    // loops, so before.ppm still holds the picture of the chosen level. In here number is the
    // counter and hides the function of that name.
    for (int number = 1; number <= 12 && level.empty (); ++number)
    {
        // Pads to two digits: 9 gives level_09.xml, 10 gives level_10.xml.
        const std::string name = std::string (number < 10 ? "level_0" : "level_") + std::to_string (number) + ".xml";
        const ToolRun plain = previewLevel (name, "classic", before, copy.dir ());
        ASSERT_EQ (plain.status, 0) << plain.err;
        std::vector<Fields> up;
        for (const Fields& card : reportLines (plain.out, "card"))
            if (card.at ("face") == "up")
                up.push_back (card);
        // j starts behind i, so a card is not paired with itself. The rank is the value modulo 13:
        // 5 and 31 match, as 31 % 13 = 5.
        for (size_t i = 0; i < up.size () && level.empty (); ++i)
            for (size_t j = i + 1; j < up.size () && level.empty (); ++j)
                if (std::atoi (up[i].at ("value").c_str ()) % 13 == std::atoi (up[j].at ("value").c_str ()) % 13)
                {
                    level = name;
                    first = up[i];
                    second = up[j];
                }
    }
    ASSERT_FALSE (level.empty ()) << "no level shows two face-up cards of a rank";
    const Frame shown = readPpm (before);
    ASSERT_FALSE (shown.rgb.empty ());

    // A move is "k" and a card id, moves are parted by commas: cards 3 and 7 give "k3,k7". The ids
    // come from the plain run, so the same data folder and edition are used again.
    const ToolRun run = preview ({copy.dir (), "Pack01 " + level, after, "--edition", "classic", "--moves",
                                  "k" + first.at ("id") + ",k" + second.at ("id")});
    ASSERT_EQ (run.status, 0) << run.err;
    const std::vector<Fields> steps = reportLines (run.out, "step");
    ASSERT_EQ (steps.size (), 2u) << run.out;
    // The first card alone scores nothing; the second completes the pair, so only then do points
    // and one action appear.
    EXPECT_EQ (steps[0].at ("score"), "0");
    EXPECT_GT (std::atoi (steps[1].at ("score").c_str ()), 0) << run.out;
    EXPECT_EQ (steps[1].at ("actions"), "1");

    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load (after.c_str (), &w, &h, &channels, 3);
    ASSERT_NE (pixels, nullptr) << "not a PNG";
    Frame frame;
    // Pixels are copied only at the expected size. Otherwise the frame stays empty and the
    // assertion below reports the size, after the decoded buffer has been freed.
    if (w == kWidth && h == kHeight)
        for (size_t i = 0; i < size_t (w) * size_t (h); ++i)
            frame.rgb.push_back (uint32_t (pixels[i * 3]) << 16 | uint32_t (pixels[i * 3 + 1]) << 8 | pixels[i * 3 + 2]);
    stbi_image_free (pixels);
    ASSERT_FALSE (frame.rgb.empty ()) << w << " x " << h;

    const std::vector<Fields> cards = reportLines (run.out, "card");
    for (const Fields* removed : {&first, &second})
    {
        SCOPED_TRACE ("card " + removed->at ("id"));
        // Uses the place from the plain preview, where the card lay before the moves.
        const float x = number (*removed, "tx"), y = number (*removed, "ty");
        bool covered = false; // a card still on the table lies over its place
        for (const Fields& card : cards)
        {
            // A removed card is still listed in the report, only marked, so it is found by its id.
            if (card.at ("id") == removed->at ("id"))
                EXPECT_EQ (card.at ("removed"), "1");
            else if (card.at ("removed") == "0" && std::abs (number (card, "tx") - x) < kCardW / 2.0f + 6
                     && std::abs (number (card, "ty") - y) < kCardH / 2.0f + 6)
                covered = true;
        }
        const Shows face = facesOf (std::atoi (removed->at ("value").c_str ()));
        // Proves that the look was there to begin with; without it the check after the moves could
        // pass on a place that never showed the card.
        EXPECT_TRUE (blockShows (shown, x, y, face)) << "before the moves";
        // The search above ignores layers, so a remaining card beneath counts too: once bare, it
        // could show the same suit colour, and the picture would prove nothing about the removed
        // card.
        if (!covered)
        {
            EXPECT_FALSE (blockShows (frame, x, y, face)) << "after the moves";
        }
    }
}

// Refusals: a usage error exits 2, anything the paths or the data lack 1;
// neither prints a report or leaves a picture.
TEST_F (PreviewTest, RefusesWhatItCannotShow)
{
    const std::string run = ZC_RUN_DIR, level = "Pack01 level_01.xml", out = (dir / "out.ppm").string ();
    // Exit 2 also covers a well-formed move that names no card of the level, such as k999. The
    // folder without Resources is the test's own temporary one, still empty at that point.
    const struct
    {
        const char* what;
        std::vector<std::string> args;
        int status;
        // Text the message on stderr has to contain, so that a refusal for some other reason does
        // not pass.
        const char* names; // in the message
    } cases[] = {
        {"no OUT", {run, level}, 2, "usage"},
        {"an unknown option", {run, level, out, "--seed", "4"}, 2, "usage"},
        {"--edition without a name", {run, level, out, "--edition"}, 2, "usage"},
        {"a move that is none", {run, level, out, "--moves", "k1,x"}, 2, "usage"},
        {"a move naming no card", {run, level, out, "--moves", "k999"}, 2, "k999"},
        {"a folder without Resources", {dir.string (), level, out}, 1, "Resources"},
        {"an edition the list lacks", {run, level, out, "--edition", "nosuch"}, 1, "nosuch"},
        {"a level the pack lacks", {run, "Pack01 level_99.xml", out}, 1, "level_99.xml"},
        {"a pack that is not there", {run, "Pack77 level_01.xml", out}, 1, "Pack77"},
        {"a level outside a pack", {run, "level_01.xml", out}, 1, "level_01.xml"},
        {"a description that is not a level", {run, "Pack01 Description.xml", out}, 1, "root element"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const ToolRun r = preview (c.args);
        EXPECT_EQ (r.status, c.status) << r.err;
        EXPECT_NE (r.err.find (c.names), std::string::npos) << r.err;
        EXPECT_EQ (r.out, "");
        // All cases share one output path, so a picture left by one would also fail those after
        // it.
        EXPECT_FALSE (fs::exists (out));
    }
}

// A data set that lacks what the first screen of a level needs is refused,
// naming what is missing, instead of drawing a board without it.
TEST_F (PreviewTest, RefusesADataSetThatLacksWhatTheLevelShows)
{
    const struct
    {
        const char* removed; // under Resources/
        // What the message has to name, which can differ from the removed path: without
        // data/share/image/cards it is cards_0.png.
        const char* names;
    } cases[] = {
        {"Pack01/background.png", "Pack01 background.png"},
        {"data/share/image/cards", "cards_0.png"},
        {"data/share/main/other/player.xml", "player.xml"},
        {"data/share/main/other/gameplay_settings.xml", "gameplay_settings.xml"},
        // The gameplay would end the program on a HUD description it cannot read.
        {"data/share/hud/hud_money.xml", "hud_money.xml"},
    };
    const std::string out = (dir / "out.ppm").string ();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.removed);
        // A new copy for each case, so that exactly one thing is missing and the refusal can be
        // put down to it.
        DatasetCopy copy;
        ASSERT_FALSE (copy.dir ().empty ());
        // The removal itself has to succeed; a mistyped path would otherwise leave the data whole
        // and test nothing.
        ASSERT_TRUE (copy.remove (c.removed));
        const ToolRun r = previewLevel ("level_01.xml", "classic", out, copy.dir ());
        EXPECT_EQ (r.status, 1) << r.err;
        EXPECT_NE (r.err.find (c.names), std::string::npos) << r.err;
        EXPECT_EQ (r.out, "");
        EXPECT_FALSE (fs::exists (out));
    }
}
}
