/*
 * Drives the HUD's counter windows through the notifier and checks what they count, animate and
 * draw. The fixture sets up pictures, a text table and a score font, and the tests describe each
 * window in a small XML string that the HUD factory turns into an object. Events then go over the
 * services' bus, and the tests read the window's fields directly or the quads in the device's log.
 * Property, pair and chain events act within the send, while the level start is queued and acts
 * only on a flush. Animated windows need loadResources() before their animation pointers are set.
 */
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/text_table.h"
#include "engine/media/animation.h"
#include "engine/media/font_library.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/hud/hud_counter.h"
#include "game/hud/hud_level_progress.h"
#include "game/hud/hud_manager.h"
#include "tests/app/gameplay_fixture.h"
#include "tests/media/font_fixture.h"

namespace
{
using Keys = std::vector<std::pair<std::string, std::string>>;

// Keys and values go into the attributes unescaped, so they must hold no quote, ampersand or angle
// bracket. The order of the list is kept.
std::string properties (const Keys& keys)
{
    std::string xml = "<properties>";
    for (const auto& [key, value] : keys)
        xml += "<p key=\"" + key + "\" value=\"" + value + "\"/>";
    return xml + "</properties>";
}

// A HUD description that opens and closes at once at the pixel position.
std::string hudXml (const char* type, const std::string& gui, const std::string& settings,
                    const char* position = "0 0")
{
    // The settings text is placed beside the GUI element as it stands, so the caller brings its
    // own settings element around it.
    return std::string ("<window _type=\"") + type + "\" _name=\"hud\" _typePos=\"POS_IN_PIX\" _position=\"" +
           position + "\" _typeOpen=\"SH_NONE\" _typeClose=\"SH_NONE\"><GUI>" + gui + "</GUI>" + settings +
           "</window>";
}

// The position is where a floating text starts. The colour differs from both effect colours in
// moneyKeys(), so a test can tell the label's own colour from a configured one.
const char* const kLabel = R"(<WLABEL ID="4" FONT="none.xml" FONT_TEXTURE="none.png" TEXT="" FONT_COLOR="FF112233">)"
                           R"(<POSITION>100 20</POSITION></WLABEL>)";

// The money counter of the data set, with a shorter time.
Keys moneyKeys (const char* text = "hud_plus")
{
    // The numbers are picked for easy steps: 48 pixels in 0.5 s is 12 pixels for a frame of 0.125
    // s. The two colours differ in alpha alone, so a fade shows only in the top byte.
    Keys keys = {{"effect_link", "player_money"}, {"effect_time", "0.5"}, {"effect_color_start", "FFFFE060"},
                 {"effect_color_end", "00FFE060"}, {"effect_shift", "48 0"}};
    // Null leaves the key out altogether, which is another case than a key with an empty value.
    if (text)
        keys.emplace_back ("effect_text", text);
    return keys;
}

std::string counterXml (const Keys& keys, const char* type = "HUD_COUNTER")
{
    return hudXml (type, kLabel, "<settings>" + properties (keys) + "</settings>");
}

// The font colour doubles as a marker: drawn() takes quads of exactly FF102030 for digits, so the
// two values must change together.
const char* const kScoreFont = R"(<font_score fntName="score" fntColor="FF102030" fntHotSpot="HS_UL"/>)";

// Hits on image 1, the count at image 2.
std::string progressXml ()
{
    // The window stands at 10 20 and the anchor image at 900 700 inside it, so the count is
    // expected at 910 720 on the screen.
    return hudXml ("KT_HUD_LEVEL_PROGRESS",
                   R"(<IMAGE ID="1" TEXTURE="hit.png"><ANIMATION grid="6 1" frames="6" loop="false"/></IMAGE>)"
                   R"(<IMAGE ID="2" TEXTURE="box.png" HOT_SPOT="HS_UL"><POSITION>900 700</POSITION></IMAGE>)",
                   std::string ("<settings>") + kScoreFont + "</settings>", "10 20");
}

// The pins on image 1 (when asked), the ball box image 2.
std::string bowlingXml (bool withPins)
{
    std::string gui = R"(<IMAGE ID="2" TEXTURE="box.png" HOT_SPOT="HS_UL"><POSITION>900 650</POSITION></IMAGE>)";
    // With the pins left out there is no element of ID 1, and the window's pinsAnimation stays
    // null.
    if (withPins)
        gui = R"(<IMAGE ID="1" TEXTURE="pins.png"><ANIMATION grid="11 1" frames="11" loop="false"/></IMAGE>)" + gui;
    return hudXml ("KT_HUD_LEVEL_PROGRESS_BOWLING", gui,
                   std::string (R"(<settings score_shift="40 0">)") + kScoreFont + "</settings>", "10 20");
}

std::string position (const ZEK::ZC_GUI_OBJECT* element)
{
    // Gives the element's place within its window, cut to whole pixels. The window's own offset is
    // not in it: the box reads 900 650 here while it is drawn at 910 670.
    return std::to_string (int (element->transform->position.x)) + " " +
           std::to_string (int (element->transform->position.y));
}

unsigned colorOf (const ZEK::ZC_GUI_WLABEL* label)
{
    // Reads the colour set on the label's font, so it can be checked without drawing anything.
    unsigned argb = 0;
    label->font.getColor (&argb);
    return argb;
}
}

class HudCounters : public SpriteFixture
{
protected:
    // Members are destroyed in reverse order, so the services declared first outlast the texts,
    // fonts and cards below.
    ServicesScope services;
    ZCTextTable texts;
    ZCFontLibrary fonts;
    ZEK::gPlist level;
    // The two cards differ only in the isSpecial flag that SetUp() gives this one; the counters
    // are tested on that difference.
    gcCard special {nullptr, nullptr};
    gcCard plain {nullptr, nullptr};

    void SetUp () override
    {
        SpriteFixture::SetUp ();
        // Each width is the frame count times 10 pixels, matching the grids in the window
        // descriptions: 100 for "10 1", 110 for "11 1", 60 for "6 1".
        addPicture ("bar.png", 100, 10);  // ten frames
        addPicture ("pins.png", 110, 10); // eleven frames
        addPicture ("hit.png", 60, 10);   // six frames
        addPicture ("box.png", 32, 32);
        addPicture ("score.png", 128, 16);
        // Digit d lies at x = 8 d in a texture 128 wide, so its left edge has u = d / 16. drawn()
        // relies on this to turn a quad back into its digit.
        std::vector<fonttest::Glyph> digits;
        for (unsigned d = 0; d < 10; ++d)
            digits.push_back ({'0' + d, int (d) * 8, 0, 6, 8, 0, 0, 7});
        addText ("score.xml", fonttest::bmfont (digits, {}, R"(lineHeight="8" base="8" scaleW="128" scaleH="16")"));
        mountMain ();
        // The first text takes one int; the second does not, and serves the case where the text
        // must appear unformatted.
        gameplaytest::loadTexts (texts, {{"hud_plus", "+%d"}, {"as_written", "%s"}});
        gcServices::setTextTable (&texts);
        pugi::xml_document list;
        ASSERT_TRUE (list.load_string (R"(<fonts><font name="score" texture="score.png" xml="score.xml"/></fonts>)"));
        fonts.load (list.document_element ());
        gcServices::setFontLibrary (&fonts);
        special.live.isSpecial = true;
        ZCWindow::setScreenSize (1024, 768);
    }

    void TearDown () override
    {
        // The services hold the addresses of this fixture's members, so both are taken back before
        // the members die. The frame time is a global and would otherwise carry over into the next
        // test.
        gcServices::setTextTable (nullptr);
        gcServices::setFontLibrary (nullptr);
        g_frameTime = 0.0f;
        SpriteFixture::TearDown ();
    }

    // The window the HUD factory makes of xml, as the class expected.
    template <class T>
    std::unique_ptr<T> make (const std::string& xml)
    {
        pugi::xml_document description;
        EXPECT_TRUE (description.load_string (xml.c_str ())) << xml;
        ZCWindow* window = gcHUDManager::createWindow (&description);
        // A window of another class casts to null. It is then deleted here, since the returned
        // pointer would not own it, and the caller gets null and must check for it.
        T* made = dynamic_cast<T*> (window);
        EXPECT_NE (made, nullptr) << xml;
        if (!made)
            delete window;
        return std::unique_ptr<T> (made);
    }

    static void frames (ZCWindow& window, int n, float dt = 0.125f)
    {
        // The frame time stays set after the call. The default of 0.125 is exact in binary, so
        // four frames add up to 0.5 without rounding.
        g_frameTime = dt;
        for (int i = 0; i < n; ++i)
            window.update ();
    }

    // The level property changed as the gameplay reports it.
    template <class T>
    void change (const char* key, T value)
    {
        // Every type but float takes the setInt branch, so a fraction has to be passed as a float
        // literal such as 0.35f.
        if constexpr (std::is_same_v<T, float>)
            level.setFloat (key, value);
        else
            level.setInt (key, value);
        // The list already holds the new value when the event goes out, and the unqueued send lets
        // the tests read the result on the next line.
        services.bus.send<const char*, const ZEK::gPlist*> (EV_PROPERTY_CHANGED, false, key, &level);
    }

    void pair (gcCard* a, gcCard* b, bool restored = false)
    {
        services.bus.send<gcCard*, gcCard*> (restored ? EV_PAIR_RESTORED : EV_PAIR_REMOVED, false, a, b);
    }
    void chain (gcCard* card, bool restored = false)
    {
        services.bus.send<gcCard*> (restored ? EV_CHAIN_CARD_RESTORED : EV_CHAIN_CARD_REMOVED, false, card);
    }
    void levelStarted ()
    {
        // The event is queued, so without the flush the counters would still hold the numbers of
        // the level before.
        services.bus.send (EV_LEVEL_STARTED, true);
        services.bus.flush ();
    }

    // The level progress, its resources loaded.
    std::unique_ptr<gcHUD_LevelProgress> makeProgress ()
    {
        auto progress = make<gcHUD_LevelProgress> (progressXml ());
        if (progress)
        {
            // The hit animation exists only after this call. A failed check here does not stop the
            // test, so callers assert the pointer again before they use it.
            progress->loadResources ();
            EXPECT_NE (progress->hitAnimation, nullptr);
        }
        return progress;
    }

    // The quads drawn since the last call as their top-left corners: the
    // pictures' (white) and the score font's digits ("D@X Y").
    void drawn (std::vector<std::string>& pictures, std::vector<std::string>& digits)
    {
        const std::vector<ZS_VERTEX> v = drawnVertices ();
        // Emptying the log after reading makes the next call report only newer quads.
        device ().clearLog ();
        // Four vertices make a quad, and the bound skips an incomplete group at the end.
        for (size_t i = 0; i + 3 < v.size (); i += 4)
        {
            const std::string at = std::to_string (int (v[i].x)) + " " + std::to_string (int (v[i].y));
            // For the digit 2, u = 16 / 128 = 0.125, and 0.125 * 16 gives back 2; rounding absorbs
            // small float errors.
            if (v[i].color == 0xFF102030u) // the glyph of digit d starts at u = 8 d / 128
                digits.push_back (std::to_string (std::lround (v[i].u * 16.0f)) + "@" + at);
            else
                pictures.push_back (at);
        }
    }
};

// Only growth from a non-zero value floats a text; a text that comes while
// another moves waits for it; the text moves and fades over the effect time.
TEST_F (HudCounters, CounterFloatsGrowthOneTextAtATime)
{
    auto counter = make<gcHUD_Counter> (counterXml (moneyKeys ()));
    ASSERT_TRUE (counter);
    ZEK::ZC_GUI_WLABEL* label = counter->effectLabel;
    ASSERT_NE (label, nullptr);
    EXPECT_FALSE (label->visible);
    counter->show (true);

    change ("player_money", 5); // from 0: no text
    EXPECT_EQ (counter->lastValue, 5);
    EXPECT_TRUE (counter->pendingTexts.empty ());
    // The text shows the growth, not the value: 8 - 5 = 3 goes through "+%d". The text being shown
    // stays in pendingTexts until it ends, so the size is 1 while it moves.
    change ("player_money", 8);
    ASSERT_EQ (counter->pendingTexts.size (), 1u);
    EXPECT_TRUE (label->visible);
    EXPECT_EQ (label->getText (), L"+3");
    EXPECT_EQ (colorOf (label), 0xFFFFE060u);
    EXPECT_EQ (position (label), "100 20");
    change ("player_money", 6); // a fall: nothing
    EXPECT_EQ (counter->lastValue, 6);
    EXPECT_EQ (counter->pendingTexts.size (), 1u);

    // One of these three updates adds no time to the text: it stands at 0.25 s of 0.5 s. That
    // gives 100 + 48 / 2 = 124, and the alpha falls from FF to 80.
    frames (*counter, 3); // half the time
    EXPECT_EQ (position (label), "124 20");
    EXPECT_EQ (colorOf (label), 0x80FFE060u);
    // Growth is measured from the last value seen, here the fallen 6 and not the earlier 8, so the
    // waiting text is "+1".
    change ("player_money", 7);
    EXPECT_EQ (counter->pendingTexts.size (), 2u);
    EXPECT_EQ (label->getText (), L"+3");

    frames (*counter, 2); // the first ends, the second starts where the first did
    ASSERT_EQ (counter->pendingTexts.size (), 1u);
    EXPECT_TRUE (label->visible);
    EXPECT_EQ (label->getText (), L"+1");
    EXPECT_EQ (position (label), "100 20");
    EXPECT_EQ (colorOf (label), 0xFFFFE060u);

    // Four frames of 0.125 s are the whole 0.5 s of the second text; with nothing left waiting,
    // the label is hidden.
    frames (*counter, 4);
    EXPECT_TRUE (counter->pendingTexts.empty ());
    EXPECT_FALSE (label->visible);

    // A new show starts with nothing pending.
    change ("player_money", 9);
    EXPECT_EQ (counter->pendingTexts.size (), 1u);
    // Even an immediate hide needs one update to finish. The text of the change to 9 is still
    // pending then, and it is the next show that drops it.
    counter->hide (true);
    frames (*counter, 1); // the hide ends
    ASSERT_FALSE (counter->isShown ());
    counter->show (true);
    EXPECT_TRUE (counter->pendingTexts.empty ());
    EXPECT_FALSE (label->visible);
}

TEST_F (HudCounters, CounterEffectText)
{
    struct Case
    {
        const char* name;
        const char* textKey; // null: no "effect_text"
        bool shown;
        const wchar_t* text; // null: no text shown
        int lastValue;
    };
    // A window that was never shown ignores the property, so its lastValue stays 0. Without an
    // effect text the value is still followed, but nothing is queued.
    const Case cases[] = {
        {"formatted", "hud_plus", true, L"+3", 8},
        {"hidden window", "hud_plus", false, nullptr, 0},
        {"not one int: as written", "as_written", true, L"%s", 8},
        {"no effect text", nullptr, true, nullptr, 8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case starts with an empty list and a new counter at 0, so the 5 brings no text and
        // the 8 brings one for a growth of 3.
        level = ZEK::gPlist ();
        auto counter = make<gcHUD_Counter> (counterXml (moneyKeys (c.textKey)));
        ASSERT_TRUE (counter);
        if (c.shown)
            counter->show (true);
        change ("player_money", 5);
        change ("player_money", 8);
        EXPECT_EQ (counter->lastValue, c.lastValue);
        EXPECT_EQ (counter->effectLabel->visible, c.text != nullptr);
        EXPECT_EQ (counter->pendingTexts.size (), c.text ? 1u : 0u);
        if (c.text)
        {
            EXPECT_EQ (counter->effectLabel->getText (), c.text);
        }
    }
}

// Without its settings the text stays in place, in the label's colour, for a second.
TEST_F (HudCounters, CounterDefaults)
{
    // Only the linked property is given. A missing shift makes end and start the same point, and
    // both colours fall back to the FF112233 of kLabel.
    auto counter = make<gcHUD_Counter> (counterXml ({{"effect_link", "player_money"}}));
    ASSERT_TRUE (counter);
    EXPECT_EQ (counter->effectTime, 1.0f);
    EXPECT_EQ (counter->effectStart.x, 100.0f);
    EXPECT_EQ (counter->effectEnd.x, 100.0f);
    EXPECT_EQ (counter->effectEnd.y, 20.0f);
    EXPECT_EQ (counter->colorStart.toARGB (), 0xFF112233u);
    EXPECT_EQ (counter->colorEnd.toARGB (), 0xFF112233u);
    EXPECT_FALSE (counter->effectLabel->visible);
}

TEST_F (HudCounters, MultiplierBarFollowsThePercentage)
{
    // The settings name player_money, yet the bar reacts to "multipler_percent": the effect link
    // does not decide what it follows.
    auto bar = make<gcHUD_Multipler> (hudXml (
        "HUD_MULTIPLER", R"(<IMAGE ID="1" TEXTURE="bar.png"><ANIMATION grid="10 1" frames="10" loop="false"/></IMAGE>)",
        "<settings>" + properties (moneyKeys ()) + "</settings>"));
    ASSERT_TRUE (bar);
    EXPECT_EQ (bar->barAnimation, nullptr);
    bar->loadResources ();
    ASSERT_NE (bar->barAnimation, nullptr);
    EXPECT_EQ (bar->barAnimation->currentFrame, 0);

    struct Case
    {
        float percent;
        int frame; // -1: the frame before (3) stays
    };
    // The frame is the percentage times ten, cut toward zero: 0.99 gives 9, and -0.05 gives -0.5
    // and so frame 0. A result outside 0 to 9, such as 10 for 1.0 or -1 for -0.1, is ignored, and
    // so is NAN.
    const Case cases[] = {{0.0f, 0},   {0.5f, 5},  {0.99f, 9},  {-0.05f, 0},
                          {1.0f, -1},  {1.5f, -1}, {-0.1f, -1}, {NAN, -1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.percent);
        // Going back to frame 3 (0.35 * 10 = 3.5) before each case tells an ignored value from one
        // that sets frame 0.
        change ("multipler_percent", 0.35f);
        ASSERT_EQ (bar->barAnimation->currentFrame, 3);
        change ("multipler_percent", c.percent);
        EXPECT_EQ (bar->barAnimation->currentFrame, c.frame < 0 ? 3 : c.frame);
    }
    change ("other_percent", 0.5f);
    EXPECT_EQ (bar->barAnimation->currentFrame, 3);
}

// Each special card of a removed pair counts; one play for the pair.
TEST_F (HudCounters, ProgressPairsCountTheirSpecialCards)
{
    auto progress = makeProgress ();
    ASSERT_TRUE (progress && progress->hitAnimation);
    struct Case
    {
        gcCard* first;
        gcCard* second;
        int added;
    };
    for (const Case& c : {Case {&plain, &plain, 0}, Case {&special, &plain, 1}, Case {&special, &special, 2}})
    {
        SCOPED_TRACE (c.added);
        // The animation is stopped first, so that playing can only come from the pair sent below.
        // The count runs on through the cases, hence the comparison with the value before.
        progress->hitAnimation->stop ();
        const int before = progress->count;
        pair (c.first, c.second);
        EXPECT_EQ (progress->count, before + c.added);
        EXPECT_EQ (progress->hitAnimation->playing, c.added > 0);
    }
}

// Restorations take back without playing; chain cards count alone; the
// count goes back to 0 when the level start is delivered, not before.
TEST_F (HudCounters, ProgressRestoresChainsAndTheLevelStart)
{
    auto progress = makeProgress ();
    ASSERT_TRUE (progress && progress->hitAnimation);
    auto playing = [&] { return progress->hitAnimation->playing; };
    // Two special cards and one chain card make 3. Stopping the animation afterwards lets the
    // later checks show that plain cards and restorations do not start it.
    pair (&special, &special);
    chain (&special);
    progress->hitAnimation->stop ();
    chain (&plain);
    EXPECT_FALSE (playing ());
    EXPECT_EQ (progress->count, 3);
    // The chain card takes back one and the mixed pair one more, for its special card only: 3 - 1
    // - 1 = 1.
    chain (&special, true);
    pair (&special, &plain, true);
    EXPECT_FALSE (playing ());
    EXPECT_EQ (progress->count, 1);
    pair (&plain, &plain, true);
    EXPECT_EQ (progress->count, 1);

    services.bus.send (EV_LEVEL_STARTED, true);
    EXPECT_EQ (progress->count, 1);
    services.bus.flush ();
    EXPECT_EQ (progress->count, 0);
}

// The count is printed at the anchor image's place on the screen.
TEST_F (HudCounters, ProgressDrawsTheCountAtItsAnchor)
{
    auto progress = makeProgress ();
    ASSERT_TRUE (progress);
    // The count of 2 is drawn at the window's 10 20 plus the anchor's 900 700.
    pair (&special, &special);
    progress->show (true);
    progress->draw ();
    std::vector<std::string> pictures, numbers;
    drawn (pictures, numbers);
    EXPECT_EQ (numbers, std::vector<std::string> ({"2@910 720"}));
}

TEST_F (HudCounters, BowlingBallsAndPins)
{
    auto bowling = make<gcHUD_LevelProgress_Bowling> (bowlingXml (true));
    ASSERT_TRUE (bowling);
    bowling->loadResources ();
    ZEK::G_ANIMATION* pins = bowling->pinsAnimation;
    ASSERT_NE (pins, nullptr);
    EXPECT_EQ (bowling->balls, std::vector<int> ({0}));

    levelStarted ();
    pair (&special, &special);
    // An empty stock opens the next ball: the 2 before it stays with the first, and the 1 after it
    // goes to the second. The pins show the total of all balls, 2 + 1 = 3.
    services.bus.send (EV_STOCK_EMPTY, false);
    pair (&special, &plain);
    EXPECT_EQ (bowling->balls, std::vector<int> ({2, 1}));
    EXPECT_EQ (pins->currentFrame, 3);
    EXPECT_EQ (bowling->boxCount, 2u);

    // A take-back lowers the ball in play, whichever ball knocked the card down.
    pair (&special, &special, true);
    EXPECT_EQ (bowling->balls, std::vector<int> ({2, -1}));
    EXPECT_EQ (pins->currentFrame, 1);

    // A new level leaves one ball at 0, while the number of boxes stays as configured.
    levelStarted ();
    EXPECT_EQ (bowling->balls, std::vector<int> ({0}));
    EXPECT_EQ (pins->currentFrame, 0);
    EXPECT_EQ (bowling->boxCount, 2u);
}

// Before any level start the first ball is there already; a total below
// zero shows the standing pins.
TEST_F (HudCounters, BowlingPairsBeforeAnyLevelStart)
{
    auto bowling = make<gcHUD_LevelProgress_Bowling> (bowlingXml (true));
    ASSERT_TRUE (bowling);
    bowling->loadResources ();
    pair (&special, &special);
    EXPECT_EQ (bowling->balls, std::vector<int> ({2}));
    EXPECT_EQ (bowling->pinsAnimation->currentFrame, 2);
    // The total is 2 - 2 - 1 = -1, which is no valid frame, so the pins are held at frame 0 while
    // the ball keeps its -1.
    pair (&special, &special, true);
    pair (&special, &plain, true);
    EXPECT_EQ (bowling->balls, std::vector<int> ({-1}));
    EXPECT_EQ (bowling->pinsAnimation->currentFrame, 0);
}

// Without the pins the balls are still counted; two boxes are drawn, one
// shift apart, each with its ball's number, and the box image stays hidden
// for the GUI's own drawing.
TEST_F (HudCounters, BowlingDrawsTwoBoxesWithoutPins)
{
    auto bowling = make<gcHUD_LevelProgress_Bowling> (bowlingXml (false));
    ASSERT_TRUE (bowling);
    bowling->loadResources ();
    EXPECT_EQ (bowling->pinsAnimation, nullptr);
    levelStarted ();
    pair (&special, &special);
    // Two empty stocks in a row leave a ball with 0 between the others. The third ball has no box
    // of its own, so its 1 is counted but never drawn.
    services.bus.send (EV_STOCK_EMPTY, false);
    services.bus.send (EV_STOCK_EMPTY, false);
    pair (&special, &plain);
    EXPECT_EQ (bowling->balls, std::vector<int> ({2, 0, 1}));

    bowling->show (true);
    bowling->draw ();
    std::vector<std::string> pictures, numbers;
    drawn (pictures, numbers);
    // The first box is at 900 + 10 and 650 + 20, the second 40 further right by score_shift.
    // Exactly two pictures also proves that the GUI did not draw the box image once more.
    EXPECT_EQ (pictures, std::vector<std::string> ({"910 670", "950 670"}));
    EXPECT_EQ (numbers, std::vector<std::string> ({"2@910 670", "0@950 670"}));
    // Drawing the boxes must leave the image's own position unchanged; otherwise the second draw
    // would start from a shifted place.
    EXPECT_EQ (position (bowling->boxImage), "900 650");
    EXPECT_FALSE (bowling->boxImage->visible);
}
