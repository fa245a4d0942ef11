// dataset_tool check on the loading screen's splashes: each damage to a copy
// of the built data set fails the kind loading, naming the resource.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/dataset/dataset_fixture.h"

namespace
{
const char kScreen[] = "data/share/main/other/screen_loading.xml";
// Serves both as the file to remove or overwrite and as the text to look for in
// screen_loading.xml, so it must be spelled exactly as the FILE there.
const char kFirst[] = "data/share/image/splash/splash_01.png";

using Damage = std::function<bool (const DatasetCopy&)>;

// Builds an edit of the screen's description without running it; the copy is supplied later,
// through damageIsReported.
Damage inScreen (const std::string& from, const std::string& to)
{
    return replacing (kScreen, from, to);
}
}

// Faults of a splash file are reported under the splash's own path, even when the edit was made in
// the description: a FILE of "../splash_01.png" is expected as "bad ../splash_01.png". Faults of
// times, colours or an empty FILE are reported under screen_loading.xml.
TEST (DatasetCheck, LoadingDamageIsReportedByResource)
{
    struct Case
    {
        const char* what;
        Damage damage;
        std::string line; // the start of the expected problem line
    };
    const std::string bad = "bad data/share/main/other screen_loading.xml: ";
    // The colour rows break one rule each: "0 0 0" has too few numbers, while "255 0 256 0" has
    // four with one just past the limit. Where a line starts with a literal and kFirst,
    // std::string is needed for + to join them.
    const Case cases[] = {
        {"a splash file removed", [] (const DatasetCopy& c) { return c.remove (kFirst); },
         std::string ("missing ") + kFirst},
        {"a splash that is no picture", [] (const DatasetCopy& c) { return c.write (kFirst, "not a picture"); },
         std::string ("bad ") + kFirst + ": not a picture the renderer can read"},
        {"a splash in a mounted group's name form", inScreen ("splash/splash_01.png", "splash splash_01.png"),
         "missing data/share/image/splash splash_01.png"},
        {"a splash outside Resources", inScreen (kFirst, "../splash_01.png"),
         "bad ../splash_01.png: not a path under Resources"},
        {"an absolute splash path", inScreen (kFirst, "/etc/passwd"), "bad /etc/passwd: not a path under Resources"},
        {"a splash without FILE", inScreen (kFirst, ""), bad + "splash \"splash\" names no FILE"},
        {"a negative fade", inScreen ("time_fade=\"0.2\"", "time_fade=\"-0.2\""),
         bad + "time_fade \"-0.2\" is no number of seconds >= 0"},
        {"a time that is no number", inScreen ("time_per_splash=\"2.0\"", "time_per_splash=\"2s\""),
         bad + "time_per_splash \"2s\" is no number of seconds >= 0"},
        {"a colour of three numbers", inScreen ("back_color=\"255 0 0 0\"", "back_color=\"0 0 0\""),
         bad + "back_color \"0 0 0\" is not four numbers 0-255"},
        {"a channel past 255", inScreen ("back_color=\"255 0 0 0\"", "back_color=\"255 0 256 0\""),
         bad + "back_color \"255 0 256 0\" is not four numbers 0-255"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE (damageIsReported (c.damage, "loading", c.line)) << c.what;
}
