/*
 * Checks the bots that a window builds from its XML when it is shown and moves forward with its
 * updates. Each test turns key and value pairs into a window description with withBots, loads it
 * through the fixture's make, calls show, and then steps time with frames. Results are read as
 * short texts of an element's look or position, and as the size of windowBots, which a finished
 * bot leaves. The state at the show has to be read before the first update, because some bots
 * already change their element there.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/media/animation.h"
#include "engine/shell/error_text.h"
#include "engine/ui/image.h"
#include "engine/ui/window_bots.h"
#include "tests/ui/window_fixture.h"

namespace
{
// Images 3, 7 and 12 at (100, 100), an eight-frame animation 20 and a label 30.
const char* const kGui = R"(
  <GUI>
    <IMAGE ID="3" TEXTURE="pic.png"><POSITION>100 100</POSITION></IMAGE>
    <IMAGE ID="7" TEXTURE="pic.png"><POSITION>100 100</POSITION></IMAGE>
    <IMAGE ID="12" TEXTURE="pic.png"><POSITION>100 100</POSITION></IMAGE>
    <IMAGE ID="20" TEXTURE="anim.png"><ANIMATION grid="8 1" frames="8" fps="20"/></IMAGE>
    <WLABEL ID="30" FONT="none.xml" FONT_TEXTURE="none.png" TEXT="label"/>
  </GUI>)";

using Keys = std::vector<std::pair<const char*, const char*>>;

// Writes one item per pair, in the given order. Keys and values go in unescaped, so a quote, an
// ampersand or a "<" in a value would spoil the XML that make has to parse.
std::string bot (const Keys& keys)
{
    std::string xml = "<bot>";
    for (const auto& [key, value] : keys)
        xml += std::string ("<item key=\"") + key + "\" value=\"" + value + "\"/>";
    return xml + "</bot>";
}

// A window that opens and closes at once, with these bots.
std::string withBots (const std::vector<Keys>& bots)
{
    // The name "bots" comes back in the error texts that the faulty descriptions expect, so the
    // two must change together. Wrapping kGui in a string is needed because two plain literals
    // cannot be added.
    std::string xml = "<window _name=\"bots\" _typeOpen=\"none\" _typeClose=\"none\" _typePos=\"POS_IN_PIX\" "
                      "_position=\"0 0\">" +
                      std::string (kGui) + "<bots>";
    for (const Keys& keys : bots)
        xml += bot (keys);
    return xml + "</bots></window>";
}

// "V A": the element's visible flag and alpha.
std::string look (const ZEK::ZC_GUI_OBJECT* element)
{
    char text[32];
    // %g drops trailing zeros and keeps six significant digits, so half alpha reads "0.5", full
    // alpha "1", and tiny rounding errors do not upset the comparison.
    std::snprintf (text, sizeof text, "%d %g", element->visible ? 1 : 0, double (element->alpha));
    return text;
}

// "X Y" of the element. The z coordinate is left out, so a test that cares about it must look at
// the transform itself.
std::string position (const ZEK::ZC_GUI_OBJECT* element)
{
    char text[32];
    std::snprintf (text, sizeof text, "%g %g", double (element->transform->position.x),
                   double (element->transform->position.y));
    return text;
}
}

class WindowBots : public WindowFixture
{
protected:
    // The element's look at the show, then after each of n updates of dt.
    std::vector<std::string> fadeTrace (ZCWindow& window, int id, int n, float dt)
    {
        // The id must exist in kGui: the pointer is used unchecked, both here and after every
        // update.
        ZEK::ZC_GUI_OBJECT* element = window.getGui ()->findById (id);
        std::vector<std::string> out {look (element)};
        for (int i = 0; i < n; ++i)
        {
            // One update at a time, so that each step in between is recorded and not just the
            // final look.
            frames (window, 1, dt);
            out.push_back (look (element));
        }
        return out;
    }
};

TEST_F (WindowBots, ShowAndHideBotsFadeTheirElements)
{
    struct Case
    {
        const char* what;
        Keys keys;
        std::vector<std::string> trace; // at the show, then after each quarter second
    };
    // In the first row the delay of 1 runs out at the fourth update, which only makes the element
    // visible at alpha 0; the fade of 0.5 then takes two more, giving 0.5 and 1. A hide of time 0
    // is done in the update that ends its delay, while a show of time 0 needs one more to reach
    // alpha 1. Each trace repeats its last look, to prove that it holds.
    const Case cases[] = {
        {"a show waits its delay invisible, then fades in",
         {{"type", "show"}, {"gui", "3"}, {"delay", "1"}, {"time", "0.5"}},
         {"0 0", "0 0", "0 0", "0 0", "1 0", "1 0.5", "1 1", "1 1"}},
        {"a hide of time 0 hides at its delay",
         {{"type", "hide"}, {"gui", "3"}, {"delay", "0.5"}, {"time", "0"}},
         {"1 1", "1 1", "0 0", "0 0"}},
        {"a hide fades out, then hides",
         {{"type", "hide"}, {"gui", "3"}, {"delay", "0"}, {"time", "0.5"}},
         {"1 1", "1 1", "1 0.5", "0 0", "0 0"}},
        {"a show of time 0 appears whole",
         {{"type", "show"}, {"gui", "3"}, {"delay", "0.25"}, {"time", "0"}},
         {"0 0", "1 0", "1 1", "1 1"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new window for each row, so no faded element or leftover bot reaches the next one.
        auto w = make (withBots ({c.keys}));
        w->show (false);
        EXPECT_EQ (w->windowBots.size (), 1u);
        // The first entry is the look at the show, so a trace of eight entries takes seven
        // updates.
        EXPECT_EQ (fadeTrace (*w, 3, int (c.trace.size ()) - 1, 0.25f), c.trace);
        EXPECT_TRUE (w->windowBots.empty ()) << "the bot ends with its fade";
        EXPECT_EQ (look (w->getGui ()->findById (7)), "1 1") << "other elements are left alone";
    }
}

TEST_F (WindowBots, OneShowOfSeveralIdsFadesThemTogether)
{
    auto w = make (withBots ({{{"type", "show"}, {"gui", "3|7|12"}, {"time", "0.25"}}}));
    w->show (false);
    EXPECT_EQ (w->windowBots.size (), 3u);
    for (int id : {3, 7, 12})
        EXPECT_EQ (look (w->getGui ()->findById (id)), "0 0") << id;
    // With no delay the first update makes the elements visible at alpha 0 and the second
    // completes the 0.25 fade.
    frames (*w, 2, 0.25f);
    for (int id : {3, 7, 12})
        EXPECT_EQ (look (w->getGui ()->findById (id)), "1 1") << id;
    EXPECT_EQ (look (w->getGui ()->findById (20)), "1 1");
}

TEST_F (WindowBots, AMoveStartsAtItsBeginAtEveryShow)
{
    // The second description differs from a valid type only in its capital letter, which shows
    // that types are matched by case.
    auto w = make (withBots ({{{"type", "move"},
                               {"gui", "3"},
                               {"delay", "0.5"},
                               {"time", "0.5"},
                               {"position_begin", "10 20 0"},
                               {"position_end", "110 220 5"}},
                              {{"type", "Move"}, {"gui", "7"}, {"position_begin", "1 2 3"}}}));
    ZEK::ZC_GUI_OBJECT* three = w->getGui ()->findById (3);
    w->show (false);
    EXPECT_EQ (w->windowBots.size (), 1u) << "\"Move\" builds nothing";
    EXPECT_EQ (position (three), "10 20") << "placed at once, whatever the delay";
    EXPECT_EQ (position (w->getGui ()->findById (7)), "100 100");
    frames (*w, 2, 0.25f);
    EXPECT_EQ (position (three), "10 20");
    // The delay used up the first two updates, so this one is halfway through the move: 10 + 100 /
    // 2 = 60 and 20 + 200 / 2 = 120.
    frames (*w, 1, 0.25f);
    EXPECT_EQ (position (three), "60 120");
    frames (*w, 2, 0.25f);
    EXPECT_EQ (position (three), "110 220");
    // The move's end has z 5, so a bot that also wrote z would show up here.
    EXPECT_FLOAT_EQ (three->transform->position.z, 0.0f) << "z untouched";
    EXPECT_TRUE (w->windowBots.empty ());

    // While hidden the bots stand still; the next show rebuilds them.
    w->hide (true);
    frames (*w, 1, 0.25f);
    w->show (true);
    EXPECT_EQ (position (three), "10 20");
    EXPECT_EQ (w->windowBots.size (), 1u);
}

TEST_F (WindowBots, AMoveLoopGoesBackAndForth)
{
    auto w = make (withBots ({{{"type", "move_loop"},
                               {"gui", "3"},
                               {"time", "0.5"},
                               {"delay_step", "0.5"},
                               {"position_begin", "0 0 0"},
                               {"position_end", "100 0 0"}}}));
    ZEK::ZC_GUI_OBJECT* three = w->getGui ()->findById (3);
    w->show (true);
    std::vector<std::string> xs;
    for (int i = 0; i < 8; ++i)
    {
        frames (*w, 1, 0.25f);
        xs.push_back (std::to_string (int (three->transform->position.x)));
    }
    // Each end is seen on two updates in a row and each crossing passes 50 once, so the cycle is
    // six updates long and the last two entries repeat the first two.
    EXPECT_EQ (xs, (std::vector<std::string> {"0", "50", "100", "100", "50", "0", "0", "50"}));
    EXPECT_EQ (w->windowBots.size (), 1u) << "a loop never ends by itself";
}

// Kept as it always was: the image steps its animation in the GUI pass and
// the bot steps it again.
TEST_F (WindowBots, AnAnimationBotPlaysTheImageTwiceAFrame)
{
    auto w = make (withBots ({{{"type", "animation"}, {"gui", "20"}, {"delay", "0.1"}}}));
    w->loadResources ();
    auto* image = dynamic_cast<ZEK::ZC_GUI_IMAGE*> (w->getGui ()->findById (20));
    ASSERT_NE (image, nullptr);
    w->show (true);
    EXPECT_FALSE (image->getAnimation ()->playing);
    frames (*w, 1, 0.1f);
    EXPECT_TRUE (image->getAnimation ()->playing) << "started when its delay ran out";
    // Taken after the bot has started, so that the difference covers exactly one update with both
    // steps in it.
    const int before = image->getAnimation ()->currentFrame;
    frames (*w, 1, 0.1f);
    // The sum is not wrapped, so this holds only while the frame stays within the animation's
    // eight.
    EXPECT_EQ (image->getAnimation ()->currentFrame, before + 2);
}

TEST_F (WindowBots, FaultyDescriptionsBuildWhatTheyCanAndReport)
{
    struct Case
    {
        const char* what;
        Keys keys;
        size_t bots;
        const char* error; // "" when nothing is reported
    };
    // A missing id reads as element 0 for a loop and is reported, whereas a hide takes a list of
    // ids, and an empty list has nothing to report. In "3|99" the bad id does not cost the good
    // one its bot.
    const Case cases[] = {
        {"a move on no element", {{"type", "move"}, {"gui", "99"}}, 0,
         "window \"bots\": bot \"move\": element 99 does not exist"},
        {"an animation on a label", {{"type", "animation"}, {"gui", "30"}}, 0,
         "window \"bots\": bot \"animation\": element 30 is no image"},
        {"a loop without its element id", {{"type", "move_loop"}}, 0,
         "window \"bots\": bot \"move_loop\": element 0 does not exist"},
        {"a show of one element there and one not", {{"type", "show"}, {"gui", "3|99"}}, 1,
         "window \"bots\": bot \"show\": element 99 does not exist"},
        {"a hide without ids", {{"type", "hide"}}, 0, ""},
        {"no type", {{"gui", "3"}}, 0, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Cleared for each row, otherwise the rows that expect no error could read the report of
        // an earlier one.
        ZEK::setErrorText ("");
        auto w = make (withBots ({c.keys}));
        w->show (false);
        EXPECT_EQ (w->windowBots.size (), c.bots);
        EXPECT_EQ (ZEK::getErrorText (), c.error);
        EXPECT_EQ (frames (*w, 4, 0.25f), 2) << "the window goes on";
    }

    // Missing keys read as empty: no time, no delay, positions at the origin;
    // fewer than three numbers are the origin too.
    auto w = make (withBots ({{{"type", "move"}, {"gui", "3"}},
                              {{"type", "move"}, {"gui", "7"}, {"position_begin", "5 6"}, {"position_end", "7 8"},
                               {"time", "1"}}}));
    w->show (false);
    EXPECT_EQ (w->windowBots.size (), 2u);
    frames (*w, 2, 0.25f);
    // Both elements stand at 100 100 in kGui, so "0 0" proves that the bots placed them. Had the
    // two-number positions been accepted, element 7 would now be between 5 6 and 7 8.
    EXPECT_EQ (position (w->getGui ()->findById (3)), "0 0");
    EXPECT_EQ (position (w->getGui ()->findById (7)), "0 0");
}

// Mend: the hide bot's fade makes its element visible first, so that it is
// seen fading on every showing, not only the first.
TEST_F (WindowBots, AHideBotFadesItsElementOnEveryShowing)
{
    auto w = make (withBots ({{{"type", "hide"}, {"gui", "3"}, {"time", "0.5"}}}));
    for (int showing = 1; showing <= 2; ++showing)
    {
        SCOPED_TRACE (showing);
        w->show (true);
        // A second showing starts from the first one's end: alpha 1 again
        // with the rest of the GUI, but still invisible.
        const std::vector<std::string> expected = {showing == 1 ? "1 1" : "0 1", "1 1", "1 0.5", "0 0", "0 0"};
        EXPECT_EQ (fadeTrace (*w, 3, 4, 0.25f), expected);
        w->hide (true);
        frames (*w, 1, 0.25f);
    }
}
