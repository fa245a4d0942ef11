// dataset_tool trophies, store and services: what the built data set's
// service descriptions answer, and damaged or hostile copies failing by name
// without leaking the ad networks' keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/dataset/dataset_fixture.h"

namespace
{
// The lines of one kind, in order.
std::vector<std::string> ofKind (const std::vector<std::string>& all, const std::string& kind)
{
    std::vector<std::string> out;
    // A line counts when it is the bare kind or the kind followed by a TAB, so a kind that merely
    // begins a longer word is not picked up: "trophy" does not match a line starting "trophy_".
    for (const std::string& line : all)
        if (line == kind || line.rfind (kind + "\t", 0) == 0)
            out.push_back (line);
    return out;
}

// The value of key in a line of TAB-separated key=value fields; empty when absent.
std::string field (const std::string& line, const std::string& key)
{
    // The TAB before and the "=" after pin down the whole key, so "at" is not found inside a
    // longer key that ends in "at". The kind at the start of the line has no TAB before it and
    // can't be taken for a field.
    const size_t at = line.find ("\t" + key + "=");
    if (at == std::string::npos)
        return std::string ();
    // Skips the TAB, the key and the "=". In "item\tprice=250" at is 4, so start is 4 + 5 + 2 =
    // 11, the "2" of 250.
    const size_t start = at + key.size () + 2;
    // For the last field no TAB follows: find gives npos, the count becomes huge, and substr cuts
    // it off at the end of the line.
    return line.substr (start, line.find ('\t', start) - start);
}

// Compares whole lines, so an expected line must spell out every field in order.
bool contains (const std::vector<std::string>& all, const std::string& line)
{
    return std::find (all.begin (), all.end (), line) != all.end ();
}

// Paths below the root of a copy, with slashes, as write and remove take them. The tool's messages
// name the same file with a space between folder and file name.
const char kTrophies[] = "data/share/main/other/trophies.xml";
const char kShopItems[] = "data/share/main/other/shop_items.xml";
const char kLeaderboards[] = "data/share/main/other/leaderboards.xml";
const char kEditions[] = "data/share/main/other/editions.plist";
}

// The arguments are played in order against one state: a trophy once got stays got until "reset",
// so the order of the arguments decides the expected lines.
TEST (DatasetServiceVerbs, TrophiesOfTheBuiltResourcesMeetTheirEvents)
{
    // Trophy 3 asks for the value 5. An event of 4 misses it, 5 earns it, and 6 still meets it but
    // earns nothing new; after the reset 5 earns it again. A third part, as in "bool:yes:other",
    // gives the event a name of its own, which this trophy's condition does not answer to.
    const ToolRun run = runTool (ZC_DATASET_TOOL,
                                 {"trophies", ZC_RUN_DIR, "trophy_joker_01=int:4", "trophy_joker_01=int:5",
                                  "trophy_joker_01=int:6", "reset", "trophy_joker_01=int:5",
                                  "trophy_levels_all_hardmode=bool:no", "trophy_levels_all_hardmode=bool:yes:other",
                                  "trophy_levels_all_hardmode=bool:yes", "nosuch=int:1"});
    ASSERT_EQ (run.status, 0) << run.err;
    const std::vector<std::string> out = lines (run.out);
    const std::vector<std::string> trophies = ofKind (out, "trophy");
    // These counts and index 3 below belong to the built trophies.xml; adding or moving a trophy
    // there means changing them here.
    ASSERT_EQ (trophies.size (), 28u) << run.out;
    EXPECT_EQ (ofKind (out, "condition").size (), 28u);
    EXPECT_TRUE (contains (trophies, "trophy\tindex=3\tname=trophy_joker_01\tgc_id=cardsolitaire.trophy_joker_01"
                                     "\tdesc=trophy_joker_01_desc\tbonus=20\tconditions=1"
                                     "\topen=data/share/image/trophies medal_bronze.png"
                                     "\tclosed=data/share/image/trophies medal_locked.png"))
        << run.out;
    EXPECT_TRUE (contains (out, "condition\ttrophy=3\tname=\ttype=2\top=4\tvalue=5")) << run.out;

    // One line for each argument after the directory. The ratio tells whether the condition is
    // met, result whether this very event earned the trophy, and got the state afterwards. An
    // unknown trophy prints "-" as its ratio and does not fail the run.
    const std::vector<std::string> expected = {
        "update\ttrophy=trophy_joker_01\tratio=0\tresult=0\tgot=0",
        "update\ttrophy=trophy_joker_01\tratio=1\tresult=1\tgot=1",
        "update\ttrophy=trophy_joker_01\tratio=1\tresult=0\tgot=1", // got already
        "reset",
        "update\ttrophy=trophy_joker_01\tratio=1\tresult=1\tgot=1",
        "update\ttrophy=trophy_levels_all_hardmode\tratio=0\tresult=0\tgot=0",
        "update\ttrophy=trophy_levels_all_hardmode\tratio=0\tresult=0\tgot=0", // another event name
        "update\ttrophy=trophy_levels_all_hardmode\tratio=1\tresult=1\tgot=1",
        "update\ttrophy=nosuch\tratio=-\tresult=0\tgot=0",
    };
    // Without this a short output would put the iterator below before the start of the vector.
    ASSERT_GE (out.size (), expected.size ());
    // Only the tail is compared, since the trophy and condition lines come before the updates. The
    // cast keeps the offset signed, as iterator arithmetic expects.
    EXPECT_EQ (std::vector<std::string> (out.end () - long (expected.size ()), out.end ()), expected) << run.out;
}

// An argument "name:count" looks up an item and answers with a find line; one beginning with
// "store" is resolved as a text path and answers with a link line.
TEST (DatasetServiceVerbs, StoreOfTheBuiltResourcesWalksThePriceTiers)
{
    const ToolRun run = runTool (ZC_DATASET_TOOL,
                                 {"store", ZC_RUN_DIR, "player_slots_amount:3", "player_slots_amount:5",
                                  "player_joker_amount:1000", "store.player_slots_amount.price", "store",
                                  "store.player_slots_amount", "store.nosuch.price", "store.player_joker_amount.nope"});
    ASSERT_EQ (run.status, 0) << run.err;
    const std::vector<std::string> out = lines (run.out);
    const std::vector<std::string> items = ofKind (out, "item");
    // The skip of seven lines at the end of this test relies on this count.
    ASSERT_EQ (items.size (), 7u) << run.out;
    // The second tier of the slots, inside the first one.
    std::string secondTier;
    // Picks the tier by name and price rather than by position, so its "at" value can be taken
    // from the output instead of being fixed here.
    for (const std::string& item : items)
        if (field (item, "name") == "player_slots_amount" && field (item, "price") == "250")
            secondTier = item;
    // If no tier matched, the field checks below would only compare against empty strings and hide
    // the real cause.
    ASSERT_FALSE (secondTier.empty ()) << run.out;
    EXPECT_EQ (field (secondTier, "depth"), "2");
    EXPECT_EQ (field (secondTier, "value"), "4");
    EXPECT_EQ (field (secondTier, "endless"), "0");

    // A count of 3 lands on the second tier, whose value is 4, while 5 is past what the slots
    // offer and gives "-". The price link answers 100, not the second tier's 250. The path is
    // printed without its leading "store", so plain "store" leaves it empty; a path that leads to
    // no text gives found=0 and the run still succeeds.
    const std::vector<std::string> expected = {
        "find\tname=player_slots_amount\tcount=3\tat=" + field (secondTier, "at"),
        "find\tname=player_slots_amount\tcount=5\tat=-",
        "find\tname=player_joker_amount\tcount=1000\tat=0",
        "link\tpath=player_slots_amount.price\tfound=1\ttext=100",
        "link\tpath=\tfound=0\ttext=",
        "link\tpath=player_slots_amount\tfound=0\ttext=",
        "link\tpath=nosuch.price\tfound=0\ttext=",
        "link\tpath=player_joker_amount.nope\tfound=0\ttext=",
    };
    // Skips the seven item lines, so this also checks that they come first and that nothing
    // follows the eight answers.
    EXPECT_EQ (std::vector<std::string> (out.begin () + 7, out.end ()), expected) << run.out;
}

// The words after the directory are leaderboard names to look up. An unknown one prints an empty
// id and leaves the status at 0. Without --ads there are no network lines, but the ads summary is
// still printed.
TEST (DatasetServiceVerbs, ServicesOfTheBuiltResources)
{
    const ToolRun run = runTool (ZC_DATASET_TOOL, {"services", ZC_RUN_DIR, "money", "nope", "--edition", "chain"});
    ASSERT_EQ (run.status, 0) << run.err;
    const std::vector<std::string> expected = {
        "leaderboard\tname=money\tid=cardsolitaire.money",
        "leaderboard\tname=score\tid=cardsolitaire.score",
        "id\tname=money\tid=cardsolitaire.money",
        "id\tname=nope\tid=",
        "ads\tregistered=0\trequest=0",
        "gamecenter\tauthenticated=1",
    };
    EXPECT_EQ (lines (run.out), expected);
}

// The ad settings beside "name" are provider keys: only names and ids show.
TEST (DatasetServiceVerbs, AdNetworksShowNoKeys)
{
    // The extra file goes into a private copy, so the built data set shared with the other tests
    // stays as it is.
    DatasetCopy copy;
    ASSERT_FALSE (copy.dir ().empty ());
    // Four entries: the plain name, the same name in other letter case, no name at all, and a
    // repeat of the first. Each holds a marked value under a key that must not be printed.
    ASSERT_TRUE (copy.write ("data/share/main/other/ads_test.xml",
                             "<ads>\n"
                             "  <network><item key=\"name\" value=\"admob\"/><item key=\"app_id\" value=\"SECRET-1\"/></network>\n"
                             "  <network><item key=\"name\" value=\"AdMob\"/><item key=\"api_key\" value=\"SECRET-2\"/></network>\n"
                             "  <network><item key=\"zone\" value=\"SECRET-3\"/></network>\n"
                             "  <network><item key=\"name\" value=\"admob\"/><item key=\"app_id\" value=\"SECRET-4\"/></network>\n"
                             "</ads>\n"));
    // The option takes the resource form, folder and file parted by a space, for the file written
    // above with a slash.
    const ToolRun run = runTool (ZC_DATASET_TOOL, {"services", copy.dir (), "--ads", "data/share/main/other ads_test.xml"});
    ASSERT_EQ (run.status, 0) << run.err;
    const std::vector<std::string> out = lines (run.out);
    // The name is matched by exact case: "admob" gives 2, while "AdMob" and the nameless entry
    // both give 11. The repeated entry keeps a line of its own.
    EXPECT_EQ (ofKind (out, "network"), (std::vector<std::string> {"network\tindex=0\tname=admob\tid=2",
                                                                    "network\tindex=1\tname=AdMob\tid=11",
                                                                    "network\tindex=2\tname=\tid=11",
                                                                    "network\tindex=3\tname=admob\tid=2"}));
    // The test wrapper refuses every network.
    EXPECT_TRUE (contains (out, "ads\tregistered=0\trequest=0")) << run.out;
    // All four marked values begin with this word, so one search of each stream covers them all.
    EXPECT_EQ (run.out.find ("SECRET"), std::string::npos) << run.out;
    EXPECT_EQ (run.err.find ("SECRET"), std::string::npos) << run.err;
}

// A missing or broken description, or an edition that names none: exit 1,
// nothing on stdout, stderr naming what is wrong.
TEST (DatasetServiceVerbs, FailuresNameTheDescription)
{
    struct Case
    {
        const char* file;     // in the copy; null: the copy stays whole
        const char* content;  // null: the file is removed
        std::vector<std::string> args; // after the verb and DIR
        const char* named;
    };
    // The edition "classic" exists but holds only "chain", so the run gets past finding the
    // edition and fails on the absent "trophies" text.
    const char kMinimalEditions[] =
        "<plist version=\"1.0\"><dict><key>classic</key><dict><key>chain</key><false/></dict></dict></plist>";
    // A removed file must be reported with ": missing"; for a broken one only the resource name is
    // checked, which leaves the parser's wording free.
    const Case cases[] = {
        {kTrophies, nullptr, {"trophies"}, "data/share/main/other trophies.xml: missing"},
        {kTrophies, "<trophies><trophy", {"trophies"}, "data/share/main/other trophies.xml"},
        {kShopItems, nullptr, {"store"}, "data/share/main/other shop_items.xml: missing"},
        {kShopItems, "<shop_items>", {"store"}, "data/share/main/other shop_items.xml"},
        {kLeaderboards, nullptr, {"services"}, "data/share/main/other leaderboards.xml: missing"},
        {kEditions, kMinimalEditions, {"trophies"}, "edition \"classic\": no \"trophies\" text"},
        {nullptr, nullptr, {"services", "--ads", "data/share/main/other nope.xml"}, "data/share/main/other nope.xml"},
        {nullptr, nullptr, {"store", "--edition", "nosuch"}, "no edition \"nosuch\""},
    };
    for (const Case& c : cases)
    {
        // A new copy for each row, so the damage of one row can't cause the failure expected of
        // the next.
        DatasetCopy copy;
        ASSERT_FALSE (copy.dir ().empty ());
        if (c.file)
        {
            ASSERT_TRUE (c.content ? copy.write (c.file, c.content) : copy.remove (c.file)) << c.file;
        }
        std::vector<std::string> args = c.args;
        // The verb is the first element of args, so the directory goes in second: "services",
        // "--ads", x becomes "services", DIR, "--ads", x.
        args.insert (args.begin () + 1, copy.dir ());
        const ToolRun run = runTool (ZC_DATASET_TOOL, args);
        // Status 1 means the command line was accepted and the data failed; the usage faults
        // tested below give 2.
        EXPECT_EQ (run.status, 1) << c.named << "\n" << run.err;
        EXPECT_EQ (run.out, "") << c.named;
        EXPECT_NE (run.err.find (c.named), std::string::npos) << c.named << "\n" << run.err;
    }
}

TEST (DatasetServiceVerbs, UsageFaultsExitWithTwo)
{
    // Among the rows are an unknown value type, an event without a value, an option that the verb
    // does not take, a count that is no number, one too large for 32 bits (99999999999 against
    // 2147483647), an option without its value and an option given twice.
    const std::vector<std::vector<std::string>> cases = {
        {"trophies"},
        {"trophies", ZC_RUN_DIR, "trophy_joker_01=integer:4"},
        {"trophies", ZC_RUN_DIR, "trophy_joker_01"},
        {"trophies", ZC_RUN_DIR, "trophy_joker_01=int"},
        {"trophies", ZC_RUN_DIR, "--ads", "x"},
        {"store", ZC_RUN_DIR, "player_slots_amount"},
        {"store", ZC_RUN_DIR, "player_slots_amount:three"},
        {"store", ZC_RUN_DIR, "player_slots_amount:99999999999"},
        {"services", ZC_RUN_DIR, "--ads"},
        {"services", ZC_RUN_DIR, "--edition", "chain", "--edition", "classic"},
        {"services", ZC_RUN_DIR, "--verbose"},
    };
    for (const std::vector<std::string>& args : cases)
    {
        const ToolRun run = runTool (ZC_DATASET_TOOL, args);
        EXPECT_EQ (run.status, 2) << args.back ();
        EXPECT_EQ (run.out, "") << args.back ();
        EXPECT_NE (run.err.find ("usage:"), std::string::npos) << args.back ();
    }
}
