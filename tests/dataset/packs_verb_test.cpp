// dataset_tool packs: the catalogue of the built data set and of generated
// copies (a zip pack, a damaged pack, a players folder), as the game loads it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/archive_password.h"
#include "game/cards/player_list.h"
#include "game/cards/player_solitaire.h"
#include "tests/common/temp_folder.h"
#include "tests/dataset/dataset_fixture.h"
#include "tools/common/zip_writer.h"

namespace
{
namespace fs = std::filesystem;

// The lines of out that start with kind and a TAB.
std::vector<std::string> linesOf (const std::string& out, const std::string& kind)
{
    std::vector<std::string> found;
    for (const std::string& line : lines (out))
        if (line.rfind (kind + "\t", 0) == 0)
            found.push_back (line);
    return found;
}

const char kPack01[] = "pack\tindex=0\tfolder=Pack01\tname=pack_01\tlevels=12\tcells=12\tmax=120\twin=60\twin_plain=60"
                       "\twin_mobile=50\tsize=280 180\tnumbers=1\tbackground=Pack01 background.png";
const char kPack02[] = "pack\tindex=1\tfolder=Pack02\tname=pack_02\tlevels=10\tcells=10\tmax=100\twin=80\twin_plain=80"
                       "\twin_mobile=70\tsize=280 180\tnumbers=1\tbackground=Pack02 background.png";

std::string levelLine (int pack, int index)
{
    char line[96];
    std::snprintf (line, sizeof line, "level\tpack=%d\tindex=%d\tfile=level_%02d.xml\tspecial=10", pack, index, index + 1);
    return line;
}

// A progress record of levels, each open with the values given.
gPackProgress progress (const std::string& pack, int levels, std::vector<int32_t> values)
{
    gPackProgress record;
    record.name = pack;
    for (int i = 0; i < levels; ++i)
    {
        gLevelInfo level;
        level.is_open = 1;
        level.values = values;
        record.levels.push_back (level);
    }
    return record;
}
}

// The whole output on the built data set: each pack and then its levels in
// play order (twelve and ten), no listed folders, and nothing of them left
// mounted.
TEST (DatasetPacks, ListsTheBuiltCatalogueAndLeavesNothingMounted)
{
    const ToolRun run = runTool (ZC_DATASET_TOOL, {"packs", ZC_RUN_DIR});
    ASSERT_EQ (run.status, 0) << run.out << run.err;
    std::vector<std::string> want {kPack01};
    for (int i = 0; i < 12; ++i)
        want.push_back (levelLine (0, i));
    want.push_back (kPack02);
    for (int i = 0; i < 10; ++i)
        want.push_back (levelLine (1, i));
    want.push_back ("catalogue\tpacks=2\tlevels=22\tleft=0");
    EXPECT_EQ (lines (run.out), want);
    EXPECT_EQ (run.err, "");
}

// The score to win follows the edition's "inapp": the mobile score only
// for a non-empty text.
TEST (DatasetPacks, TheScoreToWinFollowsInapp)
{
    const struct
    {
        const char* inapp;
        const char* win01;
        const char* win02;
    } cases[] = {{"yes", "win=50", "win=70"}, {"0", "win=50", "win=70"}, {"", "win=60", "win=80"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string ("inapp \"") + c.inapp + "\"");
        const ToolRun run = runTool (ZC_DATASET_TOOL, {"packs", ZC_RUN_DIR, "--inapp", c.inapp});
        ASSERT_EQ (run.status, 0) << run.err;
        const std::vector<std::string> packs = linesOf (run.out, "pack");
        ASSERT_EQ (packs.size (), 2u) << run.out;
        EXPECT_NE (packs[0].find (std::string ("\t") + c.win01 + "\twin_plain=60\twin_mobile=50\t"), std::string::npos)
            << packs[0];
        EXPECT_NE (packs[1].find (std::string ("\t") + c.win02 + "\twin_plain=80\twin_mobile=70\t"), std::string::npos)
            << packs[1];
    }
}

// With a players folder: the stored current player's standing (not the
// first player's), the easy list short of the score to win, the hard one won.
TEST (DatasetPacks, PlayersShowTheCurrentPlayersMissingScores)
{
    const testsupport::TemporaryFolder scratch;
    const std::string folder = scratch / "players";
    {
        ZCPlayerList list;
        auto* first = new gPlayer_Solitaire ();
        first->setName (L"Bea");
        ASSERT_TRUE (list.addPlayer (first));
        auto* anna = new gPlayer_Solitaire ();
        anna->setName (L"Anna");
        // Open frames only: plain and bowling scoring agree (42 and 108;
        // 90 for Pack02).
        anna->getPackList (0).push_back (progress ("pack_01", 6, {3, 4}));
        anna->getPackList (1).push_back (progress ("pack_01", 12, {5, 4}));
        anna->getPackList (1).push_back (progress ("pack_02", 10, {5, 4}));
        ASSERT_TRUE (list.addPlayer (anna));
        ASSERT_TRUE (list.selectPlayerByName (L"Anna"));
        ASSERT_TRUE (list.save (folder));
    }
    const ToolRun run = runTool (ZC_DATASET_TOOL, {"packs", ZC_RUN_DIR, "--players", folder});
    ASSERT_EQ (run.status, 0) << run.out << run.err;
    // Pack02 has no easy record: nothing is counted missing of it.
    EXPECT_EQ (linesOf (run.out, "progress"),
               (std::vector<std::string> {"progress\tpack=0\teasy=18\thard=0", "progress\tpack=1\teasy=0\thard=0"}));
    EXPECT_EQ (linesOf (run.out, "won"), std::vector<std::string> {"won\teasy=0\thard=1"});
    EXPECT_EQ (lines (run.out).back (), "catalogue\tpacks=2\tlevels=22\tleft=0");

    // A folder without a save file is a set-up failure that names it.
    fs::remove_all (folder);
    const ToolRun none = runTool (ZC_DATASET_TOOL, {"packs", ZC_RUN_DIR, "--players", folder});
    EXPECT_EQ (none.status, 1);
    EXPECT_EQ (none.out, "");
    EXPECT_NE (none.err.find (folder + "/players.save"), std::string::npos) << none.err;
}

// A zip archive "Pack03" beside the folders Pack01 and Pack02 is the third
// pack, read with the archive password; it lists a folder of its own; all
// four are unmounted by the clear. With another password its description
// cannot be read, and the tool ends naming it.
TEST (DatasetPacks, AZipPackMountsWithTheArchivePassword)
{
    const DatasetCopy copy;
    ASSERT_FALSE (copy.dir ().empty ());
    fs::create_directory (copy.path ("pack03_art"));
    ASSERT_TRUE (copy.write ("pack03_art/note.txt", "art"));
    {
        ZipWriter zip;
        ASSERT_TRUE (zip.open (copy.path ("Pack03")));
        for (const fs::directory_entry& entry : fs::directory_iterator (copy.path ("Pack01")))
        {
            const std::string name = entry.path ().filename ().string ();
            std::string bytes = copy.read ("Pack01/" + name);
            if (name == "Description.xml")
            {
                const size_t at = bytes.find ("name=\"pack_01\"");
                ASSERT_NE (at, std::string::npos);
                bytes.replace (at, 14, "name=\"pack_03\"");
                const size_t root = bytes.find ("<description>");
                ASSERT_NE (root, std::string::npos);
                bytes.insert (root + 13, "<resource_list><art value=\"pack03_art\"/></resource_list>");
            }
            ASSERT_TRUE (zip.add (name, bytes.data (), bytes.size (), true, ZEK::kDefaultArchivePassword));
        }
        ASSERT_TRUE (zip.close ());
    }
    const ToolRun run = runTool (ZC_DATASET_TOOL, {"packs", copy.dir ()});
    ASSERT_EQ (run.status, 0) << run.out << run.err;
    const std::vector<std::string> packs = linesOf (run.out, "pack");
    ASSERT_EQ (packs.size (), 3u) << run.out;
    EXPECT_EQ (packs[0], kPack01);
    EXPECT_EQ (packs[1], kPack02);
    EXPECT_EQ (packs[2], "pack\tindex=2\tfolder=Pack03\tname=pack_03\tlevels=12\tcells=12\tmax=120\twin=60"
                         "\twin_plain=60\twin_mobile=50\tsize=280 180\tnumbers=1\tbackground=Pack01 background.png");
    const std::vector<std::string> levels = linesOf (run.out, "level");
    ASSERT_EQ (levels.size (), 34u);
    EXPECT_EQ (levels[22], levelLine (2, 0));
    EXPECT_EQ (linesOf (run.out, "folder"), std::vector<std::string> {"folder\tname=pack03_art"});
    EXPECT_EQ (lines (run.out).back (), "catalogue\tpacks=3\tlevels=34\tleft=0");

    const ToolRun wrong = runTool (ZC_DATASET_TOOL, {"packs", copy.dir (), "--password", "NotThePassword"});
    EXPECT_NE (wrong.status, 0);
    EXPECT_NE (wrong.err.find ("Pack03 Description.xml"), std::string::npos) << wrong.err;
}

// A description or level file that is not there ends the tool as it ends
// the game, naming the resource.
TEST (DatasetPacks, AMissingDescriptionOrLevelEndsTheRunNamingIt)
{
    const struct
    {
        const char* file;
        const char* resource;
    } cases[] = {{"Pack01/level_07.xml", "Pack01 level_07.xml"}, {"Pack01/Description.xml", "Pack01 Description.xml"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        const DatasetCopy copy;
        ASSERT_FALSE (copy.dir ().empty ());
        ASSERT_TRUE (copy.remove (c.file));
        const ToolRun run = runTool (ZC_DATASET_TOOL, {"packs", copy.dir ()});
        EXPECT_NE (run.status, 0);
        EXPECT_EQ (linesOf (run.out, "catalogue").size (), 0u) << run.out;
        EXPECT_NE (run.err.find (c.resource), std::string::npos) << run.err;
    }
}

TEST (DatasetPacks, RefusesABadCommandLine)
{
    const std::vector<std::vector<std::string>> cases {
        {"packs"},
        {"packs", ZC_RUN_DIR, ZC_RUN_DIR},
        {"packs", ZC_RUN_DIR, "--players"},
        {"packs", ZC_RUN_DIR, "--inapp"},
        {"packs", ZC_RUN_DIR, "--inapp", "a", "--inapp", "b"},
        {"packs", ZC_RUN_DIR, "--password", ""},
        {"packs", ZC_RUN_DIR, "--edition", "a", "--edition", "b"},
        {"packs", ZC_RUN_DIR, "--pack", "Pack01"},
    };
    for (const std::vector<std::string>& args : cases)
    {
        const ToolRun run = runTool (ZC_DATASET_TOOL, args);
        EXPECT_EQ (run.status, 2) << args.size () << " " << args.back ();
        EXPECT_EQ (run.out, "");
    }
    // An edition the list lacks is a set-up failure.
    const ToolRun run = runTool (ZC_DATASET_TOOL, {"packs", ZC_RUN_DIR, "--edition", "no_such_edition"});
    EXPECT_EQ (run.status, 1);
    EXPECT_NE (run.err.find ("no_such_edition"), std::string::npos) << run.err;
}
