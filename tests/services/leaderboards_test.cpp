/*
 * Checks how ZCLeaderboards reads a board list through g_repository, and how its hold on the file
 * shows in the entry's refCount. SetUp writes boards.xml first and loads the repository second, so
 * that the load can count that one file; the boards then find it by name. A missing file is
 * expected to end the process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/io/file_system.h"
#include "engine/io/repository.h"
#include "engine/shell/framework_state.h"
#include "engine/services/leaderboards.h"
#include "tests/io/temp_folder.h"

namespace
{
// g_repository over a resources folder in a temporary folder removed at exit.
class Leaderboards : public testing::Test
{
protected:
    static std::string resourcesDir ()
    {
        return testsupport::startInTemporaryFolder ("zc_boards")->getResourcesDir ();
    }
    void SetUp () override
    {
        std::filesystem::create_directories (resourcesDir ());
        std::ofstream (resourcesDir () + "boards.xml")
            << "<leaderboards><board name='money' leaderboard_id='game.money'/>"
               "<board name='score' leaderboard_id='game.score'/>"
               "<board name='score' leaderboard_id='game.second'/>"
               "<board name='level'/><board leaderboard_id='game.orphan'/></leaderboards>";
        // Saved before the ASSERT below, because gtest runs TearDown even after a fatal failure in
        // SetUp.
        saved = g_repository;
        g_repository = &repository;
        ASSERT_EQ (repository.load (""), 1);
    }
    void TearDown () override { g_repository = saved; }

    int references ()
    {
        const ZCResource* entry = repository.findEntry ("boards.xml");
        // -1 keeps a missing entry apart from one with no references.
        return entry ? entry->refCount : -1;
    }

    ZCResourceRepository repository;
    ZCResourceRepository* saved = nullptr;
};
} // namespace

TEST_F (Leaderboards, ReadsCompleteEntriesFirstIdKept)
{
    {
        ZCLeaderboards boards;
        EXPECT_EQ (boards.getId ("money"), "");
        EXPECT_TRUE (boards.load ("boards.xml"));
        // Two of five boards stay: the second score is a duplicate, level has no id and orphan no
        // name.
        EXPECT_EQ (boards.ids.size (), 2u);
        EXPECT_EQ (boards.getId ("money"), "game.money");
        EXPECT_EQ (boards.getId ("score"), "game.score");
        EXPECT_EQ (boards.getId ("level"), "");
        EXPECT_EQ (boards.getId (""), "");
        EXPECT_EQ (references (), 1);
        // Loading again holds one reference still.
        EXPECT_TRUE (boards.load ("boards.xml"));
        EXPECT_EQ (references (), 1);
    }
    // Leaving the inner scope destroyed boards, which gave its reference back.
    EXPECT_EQ (references (), 0);
}

TEST_F (Leaderboards, AMissingFileEndsTheProcess)
{
    EXPECT_DEATH (
        {
            ZCLeaderboards boards;
            boards.load ("absent.xml");
        },
        "");
}
