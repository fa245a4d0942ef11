// dataset_tool check on the trophy list's grid: each damage to a copy of the
// built data set fails the trophygrid kind, naming the resource.
#include <gtest/gtest.h>

#include <string>

#include "tests/dataset/dataset_fixture.h"

namespace
{
const std::string kGrid = kWindowFolder + "trophy_grid.xml";
const std::string kBadGrid = badWindow ("trophy_grid.xml");
}

TEST (DatasetCheck, TrophyGridDamageIsReportedByResource)
{
    struct Case
    {
        const char* what;
        std::function<bool (const DatasetCopy&)> damage;
        std::string line; // the start of the expected problem line
    };
    const Case cases[] = {
        {"a cell naming no trophy", replacing (kGrid, "name_tr=\"trophy_slots\"", "name_tr=\"trophy_slot\""),
         kBadGrid + "cell 7: \"trophy_slot\" is no trophy"},
        {"a trophy without its cell", replacing (kGrid, "name_tr=\"trophy_slots\"", "name_tr=\"trophy_slot\""),
         kBadGrid + "no cell of the trophy \"trophy_slots\""},
        {"a cell without a name", replacing (kGrid, "<cell name_tr=\"trophy_mulligan\"", "<cell"),
         kBadGrid + "cell 8 has no \"name_tr\""},
        {"a trophy with two cells", replacing (kGrid, "name_tr=\"trophy_mulligan\"", "name_tr=\"trophy_slots\""),
         kBadGrid + "cell 8: a second cell of \"trophy_slots\""},
        // The window would read the file on its own and end the run without it.
        {"the grid removed", [] (const DatasetCopy& c) { return c.remove (kGrid); },
         "missing data/share/windows trophy_grid.xml"},
        {"a grid without its file",
         replacing ("data/share/windows/trophy.xml", "<gPages file=\"data/share/windows trophy_grid.xml\"", "<gPages"),
         "bad data/share/windows trophy.xml: \"gPages\" names no \"file\""},
    };
    for (const Case& c : cases)
        EXPECT_TRUE (damageIsReported (c.damage, "trophygrid", c.line)) << c.what;
}
