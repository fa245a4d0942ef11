// dataset_tool check on the options window: each damage to a copy of the
// built data set fails the options kind, naming the file it concerns.
#include <gtest/gtest.h>

#include <string>

#include "tests/dataset/dataset_fixture.h"

namespace
{
const std::string kBad = badWindow ("options.xml");
const std::string kItem = "<item checkbox=\"data/share/image/gui checkbox.png\"/>";

std::string items (int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += kItem;
    return out;
}
}

TEST (DatasetCheck, OptionsDamageIsReportedByResource)
{
    struct Case
    {
        const char* what;
        std::function<bool (const DatasetCopy&)> damage;
        std::string line; // the start of the expected problem line
    };
    const Case cases[] = {
        {"a face without a sheet", replacing (kWindowFolder + "options_faces.xml", "</pages>", kItem + "</pages>"),
         kBad + "the faces list has 3 items, not one for each id of the card-faces table"},
        {"more backs than styles",
         [] (const DatasetCopy& c) {
             const std::string file = kWindowFolder + "options_backs.xml";
             return replacing (file, "cols=\"6\"", "cols=\"14\"") (c) &&
                    replacing (file, "</pages>", items (8) + "</pages>") (c);
         },
         kBad + "the backs list has 14 items, more than the 13 back styles"},
        {"a list on two pages", replacing (kWindowFolder + "options_backs.xml", "cols=\"6\"", "cols=\"3\""),
         kBad + "the backs list has 2 pages, not one"},
        {"an item without its box", replacing (kWindowFolder + "options_faces.xml", kItem + "\n</pages>", "<item/>\n</pages>"),
         kBad + "item 1 of the faces list has no \"checkbox\""},
        {"the backs list not right after the faces",
         replacing (kWindowFolder + "options.xml", "<gPages file=\"data/share/windows options_backs.xml\"",
                    "<other file=\"data/share/windows options_backs.xml\""),
         kBad + "no backs list"},
        // The window would read the file on its own and end the run without it.
        {"the backs list removed", [] (const DatasetCopy& c) { return c.remove (kWindowFolder + "options_backs.xml"); },
         "missing data/share/windows options_backs.xml"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE (damageIsReported (c.damage, "options", c.line)) << c.what;
}
