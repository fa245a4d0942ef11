// dataset_tool check on the tutorial scenario: each damage to a copy of the
// built data set fails the kind it concerns, naming the resource (and for the
// scenario, the step).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/dataset/dataset_fixture.h"

namespace
{
const char kTutorial[] = "data/share/main/other/tutorial.xml";
const char kEditions[] = "data/share/main/other/editions.plist";

using Damage = std::function<bool (const DatasetCopy&)>;

Damage replacing (const char* from, const char* to)
{
    return [=] (const DatasetCopy& c) { return replaceFirst (c, kTutorial, from, to); };
}
}

TEST (DatasetCheck, TutorialDamageIsReportedByResource)
{
    struct Case
    {
        const char* what;
        const char* kind;
        Damage damage;
        std::string line; // the start of the expected problem line
    };
    const std::string bad = "bad data/share/main/other tutorial.xml: ";
    const Case cases[] = {
        {"a step without its skip control", "tutorial", replacing ("BUTTON5 ID=\"3\"", "BUTTON5 ID=\"33\""),
         bad + "step 0: no BUTTON5 3: the tutorial cannot be skipped"},
        // No other kind needs the key: only the tutorial would show it raw.
        {"a label key strings.xml lacks", "tutorial",
         [] (const DatasetCopy& c) {
             return cutFirst (c, "data/en/strings.xml", "<Row><Cell><Data>tutorial_skip</Data>", "</Row>");
         },
         bad + "step 0: label 30: \"tutorial_skip\" is no key of strings.xml"},
        {"a card the first level lacks", "tutorial", replacing ("name=\"card_-1\"", "name=\"card_99\""),
         bad + "step 4: \"card_99\" is no card of Pack01 level_01.xml"},
        {"a first card that is covered", "tutorial", replacing ("name=\"card_21\"", "name=\"card_9\""),
         bad + "step 4: \"card_9\", the step's first card, is no face-up card of Pack01 level_01.xml"},
        {"a card name without a number", "tutorial", replacing ("name=\"card_21\"", "name=\"card_x\""),
         bad + "step 4: \"card_x\" names no card id"},
        {"a broken chain of triggers", "tutorial", replacing ("open=\"level.cards.compare\"", "open=\"level.cards.select\""),
         bad + "step 4: \"compleat\" is \"level.cards.compare\", not step 5's \"open\" \"level.cards.select\""},
        {"the pointer picture removed", "tutorial",
         [] (const DatasetCopy& c) { return c.remove ("data/share/image/gui/tutorial_pointer.png"); },
         bad + "step 0: element 1: TEXTURE \"data/share/image/gui tutorial_pointer.png\" does not exist"},
        {"an edition naming no tutorial", "edition",
         [] (const DatasetCopy& c) {
             // Shipped in binary form; the check reads the XML form as well.
             return writeSource (c, kEditions) && cutFirst (c, kEditions, "<key>tutorial</key>", "</string>");
         },
         "bad data/share/main/other editions.plist: edition \"bowling\": no key \"tutorial\""},
        {"no scenario", "tutorial", [] (const DatasetCopy& c) { return c.remove (kTutorial); },
         "missing data/share/main/other tutorial.xml"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE (damageIsReported (c.damage, c.kind, c.line)) << c.what;
}
