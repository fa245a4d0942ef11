// The HUD's streak bar: removals, restorations, takes and undone takes in
// sequence; the bonus of a full bar, paid once per level through a real
// gameplay; the bar's animation; descriptions without settings or elements.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/media/animation.h"
#include "engine/media/particle_library.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/progress_bar.h"
#include "game/hud/hud_manager.h"
#include "game/hud/hud_streak_bar.h"
#include "tests/app/gameplay_fixture.h"

using namespace gameplaytest;

namespace
{
// The values are strings because they are written into the XML as they stand. A test overrides
// single fields and keeps the rest: ten removals fill the bar, a streak of 2 is still short and
// one of 3 is long, and a fill time of 0 puts the bar at its target at once.
struct Settings
{
    std::string maxPoint = "10";
    std::string savePoint = "2";
    std::string fillTime = "0";
    std::string bonus = "50";
    std::string particle = "streak_win";
};

std::string barSettings (const Settings& s)
{
    std::string out = "<settings>";
    // The rows point into s and are used only within this call. An empty value still writes its
    // key, so a setting can be present but blank.
    const std::pair<const char*, const std::string*> rows[] = {{"max_point", &s.maxPoint},
                                                               {"save_point", &s.savePoint},
                                                               {"fill_time", &s.fillTime},
                                                               {"bonus", &s.bonus},
                                                               {"particle_win", &s.particle}};
    for (const auto& [key, value] : rows)
        out += std::string ("<p key=\"") + key + "\" value=\"" + *value + "\"/>";
    return out + "</settings>";
}

// ID 0 is the streak number, 1 the bonus, 2 the bar and 3 the win picture. The number starts as
// "x", a text the bar does not write itself, so a test can see that the label was never touched.
const std::string kGui = R"(<GUI>)"
                         R"(<WLABEL ID="0" FONT="f.xml" FONT_TEXTURE="f.png" TEXT="x"/>)"
                         R"(<WLABEL ID="1" FONT="f.xml" FONT_TEXTURE="f.png" TEXT=""/>)"
                         R"(<PROGRESS_BAR ID="2" TEXTURE="bar.png"/>)"
                         R"(<IMAGE ID="3" TEXTURE="win.png"><ANIMATION grid="4 1" frames="4" fps="10"/></IMAGE>)"
                         R"(</GUI>)";

// Empty settings leave the window without any settings element, which is a case of its own in the
// tests.
std::string streakXml (const std::string& settings, const std::string& gui = kGui)
{
    return R"(<window _type="HUD_LEVEL_PROGRESS_BONUS" _name="HUD_streak" _typePos="POS_IN_PIX" _position="0 0" )"
           R"(_typeOpen="SH_NONE" _typeClose="SH_NONE">)" +
           gui + settings + "</window>";
}

// The effect's name has to match the default of Settings::particle and the name that
// effectRunning() looks up.
const char kEffects[] = "<fx><e name=\"streak_win\"><system type=\"sprite\" emission_time=\"1\"/><emitter/><texture/></e></fx>";

// Counts EV_STREAK_BONUS and notes, at each, what the bar's own handler has
// already done: the bus calls listeners in registration order.
class BonusProbe : public ZEK::gListener
{
public:
    // One entry is added to each vector for a bonus event, so the size of values is the number of
    // payments.
    std::vector<unsigned> values;
    std::vector<bool> winShownFirst;
    gcHUD_LevelProgress_Bonus* bar = nullptr;

    explicit BonusProbe (gcHUD_LevelProgress_Bonus* watched) : bar (watched)
    {
        // The handler is set before the probe joins the notifier. Joining after the bar is what
        // makes winShownFirst meaningful, so a probe must be made after the window it watches.
        listen (EV_STREAK_BONUS, this, &onBonus);
        gcServices::getNotifier ()->addListener (this);
    }

private:
    // The notifier calls a plain function, so the probe gets itself back from the pointer passed
    // to listen().
    static void onBonus (void* self, unsigned int value)
    {
        BonusProbe& p = *static_cast<BonusProbe*> (self);
        p.values.push_back (value);
        const auto* image = dynamic_cast<ZEK::ZC_GUI_IMAGE*> (p.bar->getGui ()->findById (3));
        // The order of the tests matters: with a GUI that lacks image 3 the streak label may be
        // null too, and the first condition keeps it from being read.
        p.winShownFirst.push_back (image && image->visible && !p.bar->streakLabel->visible);
    }
};

// A bar made by the HUD factory on the services' bus, with the effects
// library, and a probe registered after it.
struct Bar
{
    // The declaration order is also the order of lifetime: services and particles are made before
    // the window and the probe and destroyed after them.
    ServicesScope services;
    ZCParticleLibrary particles;
    std::unique_ptr<gcHUD_LevelProgress_Bonus> window;
    std::unique_ptr<BonusProbe> probe;

    explicit Bar (const std::string& description)
    {
        pugi::xml_document effects;
        EXPECT_TRUE (effects.load_string (kEffects));
        particles.load (effects.document_element ());
        // The library is in place before the factory makes the window, so the window can find its
        // effect whenever it looks for it.
        gcServices::setParticleLibrary (&particles);
        pugi::xml_document document;
        EXPECT_TRUE (document.load_string (description.c_str ()));
        ZCWindow* made = gcHUDManager::createWindow (&document);
        window.reset (dynamic_cast<gcHUD_LevelProgress_Bonus*> (made));
        // A window of another class is not owned by the unique_ptr and has to be deleted by hand.
        // The probe is then left out, so tests assert the window before they go on.
        if (!window)
            delete made;
        EXPECT_NE (window, nullptr);
        if (window)
            probe = std::make_unique<BonusProbe> (window.get ());
    }
    ~Bar ()
    {
        // The probe points to the window and therefore goes first. The window goes while the
        // library is still set, and only then is the library withdrawn.
        probe.reset ();
        window.reset ();
        gcServices::setParticleLibrary (nullptr);
    }

    // r pair removed, c chain card removed, R pair restored, C chain card
    // restored, t take, u take undone, L level started (queued), W level won
    // (queued); anything else is skipped.
    void play (const std::string& steps)
    {
        // The events carry null cards, as the bar counts removals without looking at them. The
        // template types must still be named, because they form the signature that the listeners
        // expect. Spaces in the steps only group them for the reader.
        ZEK::gNotifier& bus = services.bus;
        for (char step : steps)
            switch (step)
            {
            case 'r': bus.send<gcCard*, gcCard*> (EV_PAIR_REMOVED, false, nullptr, nullptr); break;
            case 'c': bus.send<gcCard*> (EV_CHAIN_CARD_REMOVED, false, nullptr); break;
            case 'R': bus.send<gcCard*, gcCard*> (EV_PAIR_RESTORED, false, nullptr, nullptr); break;
            case 'C': bus.send<gcCard*> (EV_CHAIN_CARD_RESTORED, false, nullptr); break;
            case 't': bus.send (EV_TAKE_STARTED, false); break;
            case 'u': bus.send (EV_TAKE_UNDONE, false); break;
            // The level events are queued, as opposed to the others, and the flush delivers them
            // before the next step is played.
            case 'L': bus.send (EV_LEVEL_STARTED, true), bus.flush (); break;
            case 'W': bus.send (EV_LEVEL_WON, true), bus.flush (); break;
            default: break;
            }
    }

    // Looks the effect up by name in the library rather than through the window, so it also works
    // for a bar that names no effect.
    bool effectRunning () { return particles.find ("streak_win")->system->state == 1; }
    // Null when element 3 is absent or no image; tests that use kGui can rely on it.
    ZEK::ZC_GUI_IMAGE* winImage () { return dynamic_cast<ZEK::ZC_GUI_IMAGE*> (window->getGui ()->findById (3)); }
    // n frames of the window's update.
    void frames (int n)
    {
        // Calls the window's own update step directly, with the fixed frame time of the gameplay
        // tests.
        g_frameTime = kFrame;
        for (int i = 0; i < n; ++i)
            window->onUpdate ();
    }
};

std::string repeat (char step, int times)
{
    // The count must not be negative, since the cast to size_t would turn it into a huge length.
    return std::string (size_t (times), step);
}
}

// Adds nothing of its own and gives the tests their suite name; the last test also uses the
// gameplay world of the base.
class HudStreakBar : public GameplayFixture
{
};

TEST_F (HudStreakBar, SequencesOfRemovalsTakesAndUndos)
{
    struct Case
    {
        const char* name;
        std::string steps;
        uint32_t streak, points;
        size_t history;
        float percent;
        const wchar_t* label;
        size_t bonuses;
    };
    // A take ends the streak and puts its length in the history. A length over 2 keeps its points,
    // a shorter one loses them: "rrr t rr t" goes 3, 5 and back to 3. The undo takes the last
    // length out again and returns the streak, plus the points if they were lost. In the last case
    // only one of the two lost points still fits: 9 + 1 = 10 fills the bar, and the streak goes
    // from 2 to 3, not 4.
    const Case cases[] = {
        {"three removals, then a take: the long streak keeps its points", "rrr t", 0, 3, 1, 30.0f, L"0", 0},
        {"chain cards count alike", "ccr", 3, 3, 0, 30.0f, L"3", 0},
        {"two removals and a take: the short streak loses them", "rrr t rr t", 0, 3, 2, 30.0f, L"0", 0},
        {"undoing that take gives them back", "rrr t rr t u", 2, 5, 1, 50.0f, L"2", 0},
        {"undoing the long take gives the streak back", "rrr t u", 3, 3, 0, 30.0f, L"3", 0},
        {"restorations take back points and streak", "rrr RC", 1, 1, 0, 10.0f, L"1", 0},
        {"nothing to restore at 0: the label is not touched", "R C", 0, 0, 0, 0.0f, L"x", 0},
        {"a restoration after a kept take: the streak stays at 0", "rrr t R", 0, 2, 1, 20.0f, L"0", 0},
        {"... and the undone take still finds its streak", "rrr t R u", 3, 2, 0, 20.0f, L"3", 0},
        {"a short take never takes more points than the bar holds", "rrr t R u R t", 0, 0, 1, 0.0f, L"0", 0},
        {"an undone take without history does nothing", "r u", 1, 1, 0, 10.0f, L"1", 0},
        {"a level start empties the history", "rr t L u", 0, 0, 0, 0.0f, L"0", 0},
        {"ten removals fill the bar and pay", repeat ('r', 10), 10, 10, 0, 100.0f, L"10", 1},
        {"a full bar ignores everything", repeat ('r', 10) + "r R C t u", 10, 10, 0, 100.0f, L"10", 1},
        {"the undo of a take made before the fill is ignored", repeat ('r', 8) + "t rr u", 2, 10, 1, 100.0f, L"2", 1},
        {"a level start empties the full bar", repeat ('r', 10) + "t L", 0, 0, 0, 0.0f, L"0", 1},
        {"and the next fill pays again", repeat ('r', 10) + "L" + repeat ('r', 10), 10, 10, 0, 100.0f, L"10", 2},
        {"an undone short take refills and pays once", repeat ('r', 7) + "t rr t rr u", 3, 10, 1, 100.0f, L"3", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new bar for each case brings a new bus and probe as well, so payments do not add up
        // across cases.
        Bar bar (streakXml (barSettings ({})));
        ASSERT_NE (bar.window, nullptr);
        bar.play (c.steps);
        gcHUD_LevelProgress_Bonus& w = *bar.window;
        EXPECT_EQ (w.streak, c.streak);
        EXPECT_EQ (w.points, c.points);
        EXPECT_EQ (w.history.size (), c.history);
        EXPECT_FLOAT_EQ (w.getPercent (), c.percent) << "no fill time: the bar is at its target at once";
        EXPECT_EQ (w.streakLabel->getText (), c.label);
        // The vector is built from a count and a value: one 50 for each expected payment, and
        // empty for 0.
        EXPECT_EQ (bar.probe->values, std::vector<unsigned> (c.bonuses, 50u));
        EXPECT_EQ (w.streakLabel->visible, w.points < 10) << "the number goes while the bar is full";
    }
}

TEST_F (HudStreakBar, AFullBarSendsItsBonusOnceAndShowsTheWin)
{
    Bar bar (streakXml (barSettings ({.bonus = "75"})));
    ASSERT_NE (bar.window, nullptr);
    // The bonus is written into label 1 when the window is made, before any event has arrived.
    EXPECT_EQ (dynamic_cast<ZEK::ZC_GUI_WLABEL*> (bar.window->getGui ()->findById (1))->getText (), L"75");
    // Nine points are one short of the ten needed: nothing is paid or shown yet.
    bar.play ("L" + repeat ('r', 9));
    EXPECT_TRUE (bar.probe->values.empty ());
    EXPECT_FALSE (bar.effectRunning ());
    EXPECT_FALSE (bar.winImage ()->visible);

    bar.play ("r");
    EXPECT_EQ (bar.probe->values, (std::vector<unsigned> {75u}));
    EXPECT_EQ (bar.probe->winShownFirst, (std::vector<bool> {true})) << "the bar's own handler runs first";
    EXPECT_TRUE (bar.window->isFull ());
    EXPECT_TRUE (bar.effectRunning ());
    EXPECT_TRUE (bar.winImage ()->getAnimation ()->playing);
    EXPECT_FALSE (bar.window->streakLabel->visible);

    // Restorations are among the ignored steps. If one could lower a full bar, the next removal
    // would fill it and pay a second time.
    bar.play ("rrRtu");
    EXPECT_EQ (bar.probe->values.size (), 1u);

    bar.play ("W");
    EXPECT_FALSE (bar.effectRunning ()) << "a won level stops the effect";
    // The level start undoes the full state as a whole: the picture is hidden and stopped, the
    // number comes back and the bar can fill again.
    bar.play ("L");
    EXPECT_FALSE (bar.winImage ()->visible);
    EXPECT_FALSE (bar.winImage ()->getAnimation ()->playing);
    EXPECT_TRUE (bar.window->streakLabel->visible);
    EXPECT_FALSE (bar.window->isFull ());
}

TEST_F (HudStreakBar, AChangeDuringTheAnimationLeavesFromWhereTheBarIs)
{
    Bar bar (streakXml (barSettings ({.fillTime = "1"})));
    ASSERT_NE (bar.window, nullptr);
    gcHUD_LevelProgress_Bonus& w = *bar.window;
    // Five of ten points set the target to 50, but with a fill time of 1 s the bar moves only when
    // frames pass.
    bar.play ("rrrrr");
    EXPECT_EQ (w.getPercent (), 0.0f) << "the animation starts from the bar's place";
    // Halfway to 50 is 25; the bounds of 20 and 30 leave room for the exact frame time.
    bar.frames (31);
    const float midway = w.getPercent ();
    EXPECT_GT (midway, 20.0f);
    EXPECT_LT (midway, 30.0f);

    // The sixth point sets a new target of 60 in the middle of the movement. The new animation
    // must start at the place reached, with no jump back to 0 or ahead to 50.
    bar.play ("r");
    EXPECT_EQ (w.barBots.size (), 1u) << "the running animation was dropped";
    float before = w.getPercent ();
    EXPECT_EQ (before, midway);
    // Seventy frames are more than the fill time needs, so the bar ends at 60 with no animation
    // left. Checking each frame against the one before would show even a short step back.
    for (int i = 0; i < 70; ++i)
    {
        bar.frames (1);
        EXPECT_GE (w.getPercent (), before) << "frame " << i;
        before = w.getPercent ();
    }
    EXPECT_FLOAT_EQ (w.getPercent (), 60.0f);
    EXPECT_TRUE (w.barBots.empty ());

    // Up, then down again midway: the short streak of a take is lost.
    bar.play ("t rr");
    // The take kept the long streak of 6, and two more removals make 8 points, so the bar is on
    // its way from 60 to 80.
    bar.frames (10);
    const float rising = w.getPercent ();
    EXPECT_GT (rising, 60.0f);
    EXPECT_LT (rising, 80.0f);
    // The streak of 2 is short and its points go, 8 - 2 = 6. The target falls back to 60 while the
    // bar is still above it, so it has to turn round from where it is.
    bar.play ("t");
    bar.frames (2);
    EXPECT_LT (w.getPercent (), rising);
    EXPECT_GT (w.getPercent (), 60.0f);
    bar.frames (70);
    EXPECT_FLOAT_EQ (w.getPercent (), 60.0f) << "six points again";
}

TEST_F (HudStreakBar, WithoutPointsOrSettingsTheBarNeverFills)
{
    struct Case
    {
        const char* name;
        std::string settings;
    };
    // With a maximum of 0 there is no level at which the bar counts as full, so points go on past
    // 10 and no bonus is sent. Without settings the limit for a short streak is 0 too, and the
    // streak of 12 is long in both cases.
    const Case cases[] = {
        {"max_point 0", barSettings ({.maxPoint = "0"})},
        {"no settings at all: every one reads 0", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        Bar bar (streakXml (c.settings));
        ASSERT_NE (bar.window, nullptr);
        bar.play ("L" + repeat ('r', 12));
        gcHUD_LevelProgress_Bonus& w = *bar.window;
        EXPECT_FALSE (w.isFull ());
        EXPECT_TRUE (bar.probe->values.empty ());
        EXPECT_EQ (w.points, 12u);
        EXPECT_EQ (w.streak, 12u);
        EXPECT_EQ (w.getPercent (), 0.0f) << "no division by 0";
        EXPECT_EQ (w.streakLabel->getText (), L"12");
        // The take keeps the 12 points and the undo returns the streak of 12, so the restoration
        // leaves 11.
        bar.play ("t u R");
        EXPECT_EQ (w.streak, 11u) << "the long streak kept, given back, then one removal restored";
        EXPECT_EQ (w.streakLabel->getText (), L"11");
        EXPECT_EQ (w.getPercent (), 0.0f);
        EXPECT_TRUE (bar.probe->values.empty ());
    }
}

TEST_F (HudStreakBar, MissingOrMistypedElementsAreSkipped)
{
    // Element 0 an image, 2 a label, 1 and 3 absent.
    const std::string gui = R"(<GUI><IMAGE ID="0" TEXTURE="win.png"/>)"
                            R"(<WLABEL ID="2" FONT="f.xml" FONT_TEXTURE="f.png" TEXT=""/></GUI>)";
    // Element 0 is an image where a label is expected, and element 2 a label where the bar is
    // expected. Both pointers stay null, as for an absent element.
    Bar bar (streakXml (barSettings ({.fillTime = "0.5", .particle = ""}), gui));
    ASSERT_NE (bar.window, nullptr);
    EXPECT_EQ (bar.window->bar, nullptr);
    EXPECT_EQ (bar.window->streakLabel, nullptr);
    // Counting goes on without anything to show it: ten removals pay once, then after the level
    // start two removals are lost by the take and given back by its undo, which leaves 2 points.
    bar.play ("L" + repeat ('r', 10) + "W L rr t u");
    bar.frames (40);
    EXPECT_EQ (bar.probe->values.size (), 1u);
    EXPECT_EQ (bar.window->points, 2u);
    // With no bar element to read from, the percentage is 0 although points are held.
    EXPECT_EQ (bar.window->getPercent (), 0.0f);
    EXPECT_FALSE (bar.effectRunning ()) << "no effect named";
}

TEST_F (HudStreakBar, AFullBarPaysTheGameplayOncePerLevel)
{
    // The window is reached through two files: a list names the window file, and an edition
    // property names the list, both written as folder, space, file name. The property must be set
    // before make() builds the gameplay with its HUD.
    const std::string hud = addFolder ({{"hud_streak.xml", streakXml (barSettings ({.fillTime = "0.3"}))}});
    const std::string list = addFolder ({{"hud_list.xml", "<list><window file=\"" + hud + " hud_streak.xml\"/></list>"}});
    gcServices::getEditionProperties ()->setString ("gameplay_windows", (list + " hud_list.xml").c_str ());
    ZCParticleLibrary particles;
    pugi::xml_document effects;
    ASSERT_TRUE (effects.load_string (kEffects));
    particles.load (effects.document_element ());
    gcServices::setParticleLibrary (&particles);

    Options options;
    // Removals earn nothing: only the bonus moves the money.
    options.process = processXml ("", R"(action_to_multipler="3" time_decrease="2" time_reduction="0.5")",
                                  R"(no_special="0" special_one="0" special_two="0")");
    World& w = make (options);
    auto* streak = dynamic_cast<gcHUD_LevelProgress_Bonus*> (w.gameplay->getHud ()->findWindow ("HUD_streak"));
    ASSERT_NE (streak, nullptr);
    // The starting money is the base for every sum below: 100 + 50 after the first round, 100 +
    // 100 after the second.
    w.player.setProperty ("player_money", 100);
    w.player.setProperty ("player_undo_amount", 10);
    const std::string level = cardsLevel (26, {}, 6, 3);

    // The same window serves both rounds, so the second shows that a level start empties the bar
    // and lets it pay again.
    for (int round = 1; round <= 2; ++round)
    {
        SCOPED_TRACE (round);
        ASSERT_TRUE (start (level));
        EXPECT_EQ (streak->points, 0u);
        // The deck's own take and its undo: a short streak lost and given back.
        for (int pair = 1; pair <= 3; pair += 2)
        {
            w.choose (pair, pair + 1);
            ASSERT_GE (w.settle (), 0);
        }
        w.act ("level_take_from_add_deck");
        ASSERT_GE (w.settle (), 0);
        EXPECT_EQ (streak->points, 0u);
        // The take has stored the lost streak's length, which the undo needs to give back both
        // points and streak.
        EXPECT_EQ (streak->history, (std::deque<uint32_t> {2}));
        w.act ("level_undo");
        ASSERT_GE (w.settle (), 0);
        EXPECT_EQ (streak->points, 2u);
        EXPECT_EQ (streak->streak, 2u);
        EXPECT_TRUE (streak->history.empty ());
        // Seven pairs, from 5-6 to 17-18, raise the 2 points to 9. The money is still what the
        // round began with: 100 in the first, 150 in the second.
        for (int pair = 5; pair <= 17; pair += 2)
        {
            w.choose (pair, pair + 1);
            ASSERT_GE (w.settle (), 0);
        }
        EXPECT_EQ (streak->points, 9u);
        EXPECT_EQ (w.prop ("player_money"), 50 + 50 * round);

        // The tenth pair fills the bar. The money is read before settle(), so the payment cannot
        // depend on later frames.
        w.choose (19, 20);
        EXPECT_EQ (w.prop ("player_money"), 100 + 50 * round) << "paid at once, in the removal";
        ASSERT_GE (w.settle (), 0);
        EXPECT_TRUE (streak->isFull ());

        // A removal, a take and undos change nothing more.
        w.choose (21, 22);
        ASSERT_GE (w.settle (), 0);
        w.act ("level_take_from_add_deck");
        ASSERT_GE (w.settle (), 0);
        // The first undo takes back the deck's take and the second the removal before it; neither
        // may empty the full bar or touch the money.
        w.act ("level_undo");
        ASSERT_GE (w.settle (), 0);
        w.act ("level_undo");
        ASSERT_GE (w.settle (), 0);
        // Frames are run so that the fill animation of 0.3 s can end before the percentage is
        // read.
        for (int i = 0; i < 30; ++i)
            w.frame ();
        EXPECT_EQ (w.prop ("player_money"), 100 + 50 * round);
        EXPECT_EQ (streak->points, 10u);
        EXPECT_FLOAT_EQ (streak->getPercent (), 100.0f);
    }
    // The world goes first, since its HUD may still use the library. The library is a local of
    // this test, so the services must let go of it before the function returns.
    world.reset ();
    gcServices::setParticleLibrary (nullptr);
}
