/*
 * Drives the tutorial manager through scenarios built from XML text and checks which step reports
 * come out, and in what order. Triggers get in through the notifier bus, a window being shown, a
 * script call or a direct fire on the tutorial object; a listener on the same bus turns the
 * manager's reports into words in the fixture's log. Reading the log with take () also empties it,
 * so an expectation covers just what happened since the previous read. The fixture ties bus,
 * manager, tutorial object and services together before a test and unties them before the base
 * fixture is torn down. Several tests build on a player or a window manager of their own and must
 * put the fixture's back before theirs goes out of scope.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/notifier.h"
#include "engine/data/text_table.h"
#include "engine/ui/label.h"
#include "game/app/services.h"
#include "game/app/tutorial.h"
#include "game/app/tutorial_object.h"
#include "game/cards/pack_catalogue.h"
#include "game/cards/player_solitaire.h"
#include "tests/ui/window_manager_fixture.h"

namespace
{
// Writes the tutorial's reports to the fixture's log: "started N", "ended N",
// "completed N", "finished".
class Reports : public ZEK::gListener
{
public:
    // The log is kept by pointer and belongs to the fixture, so it has to outlive this listener.
    // The callbacks are plain static functions, which is why this object is passed along and comes
    // back as self.
    explicit Reports (Log& log) : log (&log)
    {
        listen (EV_TUTORIAL_STEP_STARTED, this, &step<'s'>);
        listen (EV_TUTORIAL_STEP_ENDED, this, &step<'e'>);
        listen (EV_TUTORIAL_STEP_COMPLETED, this, &step<'c'>);
        listen (EV_TUTORIAL_FINISHED, this, &finished);
    }

private:
    static void finished (void* self) { static_cast<Reports*> (self)->log->push_back ("finished"); }

    // The kind is a template argument because the callback signature has no room for it: each of
    // the three values gives a function of its own with the same body.
    template <char kind>
    static void step (void* self, ZCTutorialStep* step)
    {
        // With kind 'e' and a step of index 1 the entry is "ended 1"; a kind other than 's' and
        // 'e' reads as completed.
        const char* word = kind == 's' ? "started " : kind == 'e' ? "ended " : "completed ";
        static_cast<Reports*> (self)->log->push_back (word + std::to_string (step->index));
    }

    Log* log;
};

// A step element: its attributes and children.
std::string step (const std::string& attributes, const std::string& children = "")
{
    // Both parts are pasted in unescaped, so they must already be valid XML. An empty attribute
    // string gives a step that names no trigger at all.
    return "<step " + attributes + ">" + children + "</step>";
}
}

class Tutorial : public ManagerFixture
{
public:
    // The log comes from the base class, so it exists before the listener below takes its address.
    // Members go in reverse order, which lets the tutorial object go before the tutorial and the
    // bus it works with.
    ZEK::gNotifier bus;
    Reports reports {log};
    ZCTutorialManager tutorial;
    std::unique_ptr<gPlayer_Solitaire> player = std::make_unique<gPlayer_Solitaire> ();
    std::unique_ptr<gcTutorialObject> object;

    // The skip question: yes (3) at (300, 400), no (4) at (500, 400); a plain window.
    std::vector<std::pair<std::string, std::string>> files () override
    {
        // SetUp loads both entries by these file names. The confirm window's _name is what the
        // skip test looks up among the open windows, and "W" is the name that the "open.W" trigger
        // carries.
        return {
            {"tut_skip.xml",
             R"(<window _type="G_WINDOW_CONFIRM" _name="tutorial_skip" _typePos="POS_IN_PIX" _position="0 0" )"
             R"(_typeOpen="SH_FADE" _typeClose="SH_FADE" _timeShow="0.1" _modal="1"><GUI>)" +
                 button (3, "300 400") + button (4, "500 400") + "</GUI></window>"},
            {"tut_plain.xml", R"(<window _type="G_WINDOW_SIMPLE" _name="W"/>)"},
        };
    }

    void SetUp () override
    {
        // The base comes first because the window manager used below has to exist by then.
        ManagerFixture::SetUp ();
        loadAll ({"tut_skip.xml", "tut_plain.xml"});
        gcServices::setNotifier (&bus);
        bus.addListener (&reports);
        object = std::make_unique<gcTutorialObject> (&tutorial, manager.get ());
        // The tutorial gets a plain pointer; the fixture keeps the ownership.
        tutorial.setDelegate (object.get ());
    }

    void TearDown () override
    {
        // Resources are released while the tutorial object still exists, and the object goes while
        // the bus is still set in the services. The services are static: a pointer left in them
        // would reach into the next test and name a player, a bus or a catalogue that is gone.
        tutorial.unloadResources ();
        object.reset ();
        gcServices::setNotifier (nullptr);
        gcServices::setPackCatalogue (nullptr);
        gcServices::setTutorialManager (nullptr);
        gcServices::setCurrentPlayer (nullptr);
        ManagerFixture::TearDown ();
    }

    // The scenario from its steps, the player set; the log emptied.
    void scenario (const std::string& steps)
    {
        // The document ends with this call, so the tests that follow work on steps that no longer
        // have their XML behind them.
        pugi::xml_document document;
        ASSERT_TRUE (document.load_string (("<tutorial>" + steps + "</tutorial>").c_str ()));
        ASSERT_TRUE (tutorial.load (document.document_element (), nullptr));
        // Setting the player also ends a step still running from an earlier scenario and starts
        // the count afresh, which lets a test call this in a loop. The take () below drops what
        // that reports.
        tutorial.setPlayer (player.get ());
        take ();
    }

    // Step i current, the steps before it completed; the log emptied.
    void reach (int i)
    {
        // Steps are started by number and not by trigger, so the scenario needs no open
        // attributes. For i = 2, steps 0 and 1 are started and completed, then step 2 is started:
        // current is 2 and previous is 1.
        for (int j = 0; j < i; ++j)
        {
            tutorial.startStep (j);
            tutorial.completeCurrentStep ();
        }
        tutorial.startStep (i);
        take ();
    }

    // A click at (x, y) on the overlay: two move passes, a press, a release.
    bool clickOverlay (int x, int y)
    {
        // The calls go straight to the tutorial and bypass the window manager, so the result tells
        // what the overlay alone did with the click.
        pointer (x, y);
        tutorial.onMouseMove ();
        tutorial.onMouseMove ();
        // The key state has to agree with the call that follows it: 1 for the press, 255 for the
        // release. Ageing the keys in between keeps the press from still counting as new when the
        // release comes.
        input.keyState[1] = 1;
        tutorial.onKeyDown (1);
        input.ageKeys ();
        input.keyState[1] = 255;
        // The answer of the release is the one that counts: true means the overlay kept the click,
        // false that it lets it through.
        const bool taken = tutorial.onKeyUp (1);
        input.ageKeys ();
        return taken;
    }
};

TEST_F (Tutorial, LoadReadsEveryFieldOfAStep)
{
    pugi::xml_document sheet;
    ASSERT_TRUE (sheet.load_string (
        "<Workbook><Worksheet><Table><Row><Cell><Data>tut_hello</Data></Cell><Cell><Data>Hello</Data></Cell></Row>"
        "</Table></Worksheet></Workbook>"));
    ZCTextTable table;
    // The first cell of the row is the key and the second its text, so "tut_hello" stands for
    // "Hello" in the labels loaded below.
    table.load (sheet, 0, 0);
    pugi::xml_document document;
    ASSERT_TRUE (document.load_string (
        ("<tutorial>" +
         step (R"(open="open.packs" compleat="open.levels" hide="close.packs|level.use.joker" checkpoint="yes")",
               R"(<enabled_elements><e name="card_17"/><e name="card_-1"/></enabled_elements>)"
               R"(<disable_gui><e value="packs.1"/></disable_gui><hide_gui><e value="HUD_joker"/></hide_gui>)" +
                   std::string ("<GUI>") + label (2, "tut_hello") + button (3, "100 100") + "</GUI>") +
         "<!-- a comment is no step -->" + step (R"(checkpoint="0")") + step (R"(checkpoint="True")") +
         "</tutorial>")
            .c_str ()));
    ASSERT_TRUE (tutorial.load (document.document_element (), &table));

    // Four nodes lie under the root, but the XML comment counts neither as a step nor in the
    // numbering: the indices checked below run 0, 1, 2 without a gap.
    ASSERT_EQ (tutorial.getSteps ().size (), 3u);
    const ZCTutorialStep& first = *tutorial.getSteps ()[0];
    EXPECT_EQ (first.openTrigger, "open.packs");
    EXPECT_EQ (first.completeTrigger, "open.levels");
    // The hide attribute is one string cut at "|", with the order of the pieces kept.
    EXPECT_EQ (first.hideTriggers, (std::vector<std::string> {"close.packs", "level.use.joker"}));
    EXPECT_EQ (first.enabledElements, (std::vector<std::string> {"card_17", "card_-1"}));
    EXPECT_EQ (first.disabledGui, std::vector<std::string> {"packs.1"});
    EXPECT_EQ (first.hiddenGui, std::vector<std::string> {"HUD_joker"});
    auto* text = dynamic_cast<ZEK::ZC_GUI_WLABEL*> (tutorial.getSteps ()[0]->gui.findById (2));
    ASSERT_NE (text, nullptr);
    // The description holds only the key; the text comes from the table handed to load ().
    EXPECT_EQ (text->getText (), L"Hello") << "labels are translated";
    EXPECT_NE (tutorial.getSteps ()[0]->gui.findById (3), nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (tutorial.getSteps ()[size_t (i)]->index, i);
    // The three spellings "yes", "0" and "True" read as true, false and true.
    EXPECT_TRUE (first.isCheckpoint ());
    EXPECT_FALSE (tutorial.getSteps ()[1]->isCheckpoint ());
    EXPECT_TRUE (tutorial.getSteps ()[2]->isCheckpoint ());

    pugi::xml_document empty;
    // A root without steps makes load () return false, and the three steps of the load before are
    // dropped, not kept. Asking for the next step then gives null and does not index an empty
    // list.
    ASSERT_TRUE (empty.load_string ("<tutorial> </tutorial>"));
    EXPECT_FALSE (tutorial.load (empty.document_element (), nullptr));
    EXPECT_TRUE (tutorial.getSteps ().empty ());
    EXPECT_EQ (tutorial.getNextStep (), nullptr);
}

TEST_F (Tutorial, TriggersCompleteCancelAndOpenTheStepsInOrder)
{
    // Step 1 has a doubled "|" in its hide list to produce an empty piece, and step 2 uses "any"
    // both to open and to cancel.
    scenario (step (R"(open="start" compleat="level.cards.compare")") +
              step (R"(open="level.cards.compare" compleat="done" hide="level.use.joker||level.use.shuffle")") +
              step (R"(open="any" compleat="level.click" hide="any")"));
    struct Case
    {
        const char* trigger;
        Log reports;
    };
    // The rows form one continuous run on a single scenario, so their order matters: each starts
    // from the state the row before left. In the "done" row one fire completes step 1 and then
    // also opens step 2, because the next step is tried with the same trigger.
    const Case cases[] = {
        {"level.cards.compare", {}},  // step 0 is not open yet
        {"start", {"started 0"}},
        {"start", {}},                // the current step does not open again
        {"level.cards.compare", {"completed 0", "started 1"}},
        {"", {}},                     // the empty piece of the list matches nothing
        {"level.use.shuffle", {"ended 1"}},
        {"level.use.shuffle", {}},
        {"level.cards.compare", {"started 1"}}, // a cancelled step reopens
        {"level.use.joker", {"ended 1"}},
        {"level.cards.compare", {"started 1"}},
        {"done", {"completed 1", "started 2"}}, // "any" opens on the same trigger
        {"whatever", {"ended 2", "started 2"}}, // "any" cancels, then reopens
        {"level.click", {"completed 2", "finished"}},
        {"start", {}},                // nothing once passed
        {"whatever", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.trigger);
        // Firing on the object skips the bus, so the strings are matched exactly as written here.
        object->fire (c.trigger);
        EXPECT_EQ (take (), c.reports);
    }
    // Finishing marks the player. No step is current any more, while the previous index stays on
    // 2, the last one completed.
    EXPECT_EQ (player->passed_tutorial, 1);
    EXPECT_EQ (tutorial.getCurrentIndex (), -1);
    EXPECT_EQ (tutorial.getPreviousIndex (), 2);
    EXPECT_EQ (object->getCurrentStep (), nullptr);

    // The end finishes once: neither a skip nor a start past the end repeats it.
    tutorial.skip ();
    // Index 3 is the first past the three steps, the place where a start would mean the finish.
    tutorial.startStep (3);
    tutorial.restartFromCheckpoint ();
    EXPECT_EQ (take (), Log {});
}

TEST_F (Tutorial, EachEventFiresItsTrigger)
{
    gcPackCatalogue catalogue;
    pugi::xml_document pack;
    ASSERT_TRUE (pack.load_string (R"(<pack name="second"/>)"));
    // The pack is made with number 1 although it sits at index 0 of the catalogue. With level
    // index 2 set below, this gives "open.pack.2.level.1": 2 from the level, 1 from the pack.
    // Different numbers are needed to tell the two positions apart.
    catalogue.packs.push_back (new gcPack (pack.document_element (), 1, ""));
    catalogue.setCurrentPackByIndex (0);
    catalogue.setCurrentLevelIndex (2);
    gcServices::setPackCatalogue (&catalogue);

    struct Case
    {
        const char* trigger;
        // Equals the flag passed to send () in the rows that use the bus: true leaves the event
        // waiting until flush ().
        bool queued;
        // Takes the fixture as a parameter so that the table's lambdas need no capture.
        std::function<void (Tutorial&)> send;
    };
    // The template arguments are spelled out where a null pointer is sent, because a bare nullptr
    // would be deduced as its own type and not as the card or list pointer the listeners expect.
    // Two different events, a removed pair and a removed chain card, lead to the same compare
    // trigger.
    const Case cases[] = {
        {"level.click", false, [] (Tutorial& t) { t.bus.send (EV_BOARD_CLICKED, false); }},
        {"level.show", true, [] (Tutorial& t) { t.bus.send (EV_CARDS_LANDED, true); }},
        {"level.cards.select", false,
         [] (Tutorial& t) { t.bus.send<gcCard*> (EV_CARD_SELECTED, false, nullptr); }},
        {"level.cards.compare", false,
         [] (Tutorial& t) { t.bus.send<gcCard*, gcCard*> (EV_PAIR_REMOVED, false, nullptr, nullptr); }},
        {"level.cards.compare", false,
         [] (Tutorial& t) { t.bus.send<gcCard*> (EV_CHAIN_CARD_REMOVED, false, nullptr); }},
        {"level.use.add_deck", true, [] (Tutorial& t) { t.bus.send (EV_CARDS_DEALT, true); }},
        {"level.use.joker", true, [] (Tutorial& t) { t.bus.send (EV_JOKER_USED, true); }},
        {"level.use.shuffle", false,
         [] (Tutorial& t) { t.bus.send<std::vector<int>*> (EV_SHUFFLE_USED, false, nullptr); }},
        // The level index first, then the pack's.
        {"open.pack.2.level.1", true, [] (Tutorial& t) { t.bus.send (EV_LEVEL_OPENED, true); }},
        {"open.W", false, [] (Tutorial& t) { t.manager->show ("W", true); }},
        // A script from another manager (the HUD's) reaches the same receiver.
        {"click.W.7", false, [] (Tutorial& t) { gcTutorialObject::onScript (t.object.get (), "click.W.7"); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.trigger);
        // Every case gets a fresh one-step scenario that opens on its trigger alone, so "started
        // 0" proves that exactly this string was fired.
        scenario (step (std::string ("open=\"") + c.trigger + "\""));
        c.send (*this);
        if (c.queued)
        {
            EXPECT_EQ (take (), Log {}) << "queued: heard at the flush";
            bus.flush ();
        }
        EXPECT_EQ (take (), Log {"started 0"});
        // Hidden after each case, not only after the one that shows it, so that the window never
        // carries over into the next case.
        manager->hide ("W", true);
        run (5);
    }

    // The level start is heard and fires nothing, not even "any".
    scenario (step (R"(open="any")"));
    // A step that opens on "any" would start at whatever trigger was fired, so an empty log after
    // the flush shows that none was.
    bus.send (EV_LEVEL_STARTED, true);
    bus.flush ();
    EXPECT_EQ (take (), Log {});
}

TEST_F (Tutorial, RestartFromCheckpointGoesBackToTheLatestPassedOne)
{
    struct Case
    {
        const char* name;
        const char* checkpoints; // one flag per step
        int reached;             // the current step, or -(completed steps) - 1 for none current
        bool passed;
        Log reports;
        int current, previous;
    };
    // A checkpoint on step 0 is no target: with "1000" and step 2 current nothing moves. Otherwise
    // the search goes down from below the current step, so "0110" leads from 3 to 2 but from 2 to
    // 1. In the last row no step starts for a player who has passed, yet the previous index is 0,
    // the step before checkpoint 1.
    const Case cases[] = {
        {"only step 0 marked", "1000", 2, false, {}, 2, 1},
        {"current 0", "1100", 0, false, {}, 0, -1},
        {"from the step after the checkpoint", "0100", 2, false, {"ended 2", "started 1"}, 1, 0},
        {"the latest of two", "0110", 3, false, {"ended 3", "started 2"}, 2, 1},
        {"a current checkpoint goes to the one before", "0110", 2, false, {"ended 2", "started 1"}, 1, 0},
        {"none current", "0100", -4, false, {"started 1"}, 1, 0},
        {"passed", "0100", -4, true, {}, -1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::string steps;
        for (int i = 0; i < 4; ++i)
            steps += step (std::string ("checkpoint=\"") + c.checkpoints[i] + "\"");
        // Five steps, so that completing four does not finish the tutorial.
        scenario (steps + step (""));
        // Cleared first and set to the case's value only after the steps are reached, since a
        // player marked as passed gets no step started.
        player->passed_tutorial = 0;
        if (c.reached >= 0)
            reach (c.reached);
        else
        {
            // For -4 this reaches step 3 and the next line completes it, which leaves four of the
            // five steps completed and none current.
            reach (-c.reached - 1);
            tutorial.completeCurrentStep ();
            take ();
        }
        player->passed_tutorial = c.passed ? 1 : 0;
        tutorial.restartFromCheckpoint ();
        EXPECT_EQ (take (), c.reports);
        EXPECT_EQ (tutorial.getCurrentIndex (), c.current);
        EXPECT_EQ (tutorial.getPreviousIndex (), c.previous);
    }
}

TEST_F (Tutorial, TheSkipControlAsksAndTheAnswerDecides)
{
    // Each round resets the passed mark and loads a new scenario, so the second answer does not
    // depend on the first.
    for (const bool yes : {false, true})
    {
        SCOPED_TRACE (yes ? "yes" : "no");
        player->passed_tutorial = 0;
        // Button 3 is the skip control; button 5 is there to show that other controls do not
        // pause. The second step opens on "done", which makes it visible if a skip wrongly started
        // it.
        scenario (step (R"(open="go" compleat="done")", "<GUI>" + button (3, "100 100") + button (5, "200 100") +
                                                          "</GUI>") +
                  step (R"(open="done")"));
        tutorial.loadResources ();
        object->fire ("go");
        take ();

        // The click lands 10 pixels in from the position given to button 5.
        EXPECT_FALSE (clickOverlay (210, 110)) << "other controls pass the click on";
        EXPECT_TRUE (clickOverlay (110, 110));
        EXPECT_TRUE (tutorial.isPaused ());
        EXPECT_NE (manager->findOpenWindow ("tutorial_skip"), nullptr);
        // While the question is open even the skip control itself no longer takes the click, so it
        // cannot be asked twice.
        EXPECT_FALSE (clickOverlay (110, 110)) << "paused";
        EXPECT_EQ (only (take (), "started"), Log {}) << "no step changed yet";

        // Gives the question's 0.1 fade time to end before the click; the run after the click lets
        // the answer arrive and the window close.
        run (5);
        clickAt (yes ? 300 : 500, 400);
        run (5);
        EXPECT_FALSE (tutorial.isPaused ());
        if (yes)
        {
            // The skip completes the current step and goes straight to the finish: there is no
            // "started 1".
            EXPECT_EQ (take (), (Log {"completed 0", "finished"}));
            EXPECT_EQ (player->passed_tutorial, 1);
            EXPECT_EQ (tutorial.getCurrentStep (), nullptr);
        }
        else
        {
            EXPECT_EQ (take (), Log {});
            EXPECT_EQ (tutorial.getCurrentIndex (), 0) << "the same step goes on";
            EXPECT_EQ (player->passed_tutorial, 0);
        }
        tutorial.unloadResources ();
    }
}

TEST_F (Tutorial, SkipFinishesOnce)
{
    scenario (step (R"(open="go")") + step (""));
    object->fire ("go");
    take ();
    // Calls the answer directly, with no window involved. The second step is never reported, and a
    // repeated yes finds nothing left to skip.
    object->onSkipAnswer (true);
    EXPECT_EQ (take (), (Log {"completed 0", "finished"}));
    object->onSkipAnswer (true);
    EXPECT_EQ (take (), Log {});

    // On the last step, completing it is the finish.
    player->passed_tutorial = 0;
    // The mark set by the first half is cleared above, or this step would not start. With a single
    // step its completion is already the finish, so the skip must not add a second "finished".
    scenario (step (R"(open="go")"));
    object->fire ("go");
    tutorial.skip ();
    EXPECT_EQ (take (), (Log {"started 0", "completed 0", "finished"}));
}

TEST_F (Tutorial, WithoutTheSkipWindowTheOverlayIsNotPaused)
{
    // This manager has the factory but no window loaded, so the skip question cannot be found in
    // it; the second round has no manager at all.
    ZCWindowManager empty (&factory, nullptr);
    // The cast is needed because the list must have one element type, and a bare nullptr has a
    // different one.
    for (ZCWindowManager* windows : {&empty, static_cast<ZCWindowManager*> (nullptr)})
    {
        // Lives for one round only, which is why the fixture's object is set as delegate again
        // before the round ends.
        gcTutorialObject other (&tutorial, windows);
        tutorial.setDelegate (&other);
        scenario (step (R"(open="go")", "<GUI>" + button (3, "100 100") + "</GUI>"));
        tutorial.loadResources ();
        tutorial.startStep (0);
        EXPECT_TRUE (clickOverlay (110, 110));
        // With no window to answer, nothing would ever lift a pause, and the overlay would stay
        // dead. The second click shows that it still reacts.
        EXPECT_FALSE (tutorial.isPaused ());
        EXPECT_TRUE (clickOverlay (110, 110)) << "the control still answers";
        EXPECT_EQ (tutorial.getCurrentIndex (), 0);
        tutorial.unloadResources ();
        tutorial.setDelegate (object.get ());
    }
}

TEST_F (Tutorial, ANewPlayerEndsTheCurrentStepFirst)
{
    scenario (step (R"(open="go" compleat="done")") + step (R"(open="done")"));
    object->fire ("go");
    object->fire ("done");
    EXPECT_EQ (take (), (Log {"started 0", "completed 0", "started 1"}));

    gPlayer_Solitaire other;
    // The running step is reported as ended, not completed, and both indices go back to -1, so the
    // next "go" opens step 0 for the new player.
    tutorial.setPlayer (&other);
    EXPECT_EQ (take (), Log {"ended 1"}) << "the step's input block is lifted";
    EXPECT_EQ (object->getCurrentStep (), nullptr);
    EXPECT_EQ (tutorial.getCurrentIndex (), -1);
    EXPECT_EQ (tutorial.getPreviousIndex (), -1);
    tutorial.setPlayer (&other);
    EXPECT_EQ (take (), Log {}) << "nothing to end";
    object->fire ("go");
    EXPECT_EQ (take (), Log {"started 0"}) << "the new player starts from the first step";
    // The other player is local to this test; the fixture's must be back before it goes, or
    // TearDown would work on a tutorial that points to it.
    tutorial.setPlayer (player.get ());
}

TEST_F (Tutorial, ADeletedPlayerIsNotUsed)
{
    // The game's tutorial: the services' current player is the one it has.
    gcServices::setTutorialManager (&tutorial);
    gcServices::setCurrentPlayer (player.get ());
    // Both checkpoints and the "any" step are there so that each call made without a player would
    // have something to start.
    scenario (step (R"(open="go" compleat="done" checkpoint="1")") + step (R"(open="done" checkpoint="1")") +
              step (R"(open="any")"));
    object->fire ("go");
    object->fire ("done");
    take ();

    // The players window deletes the current player: the services hand the
    // change over before the player goes.
    gcServices::setCurrentPlayer (nullptr);
    // Checked before the player is destroyed, because the test may only go on to delete it once
    // the tutorial has let go.
    ASSERT_EQ (tutorial.getPlayer (), nullptr) << "the tutorial would keep the deleted player";
    player.reset ();
    EXPECT_EQ (take (), Log {"ended 1"});
    for (const char* trigger : {"go", "done", "any"})
        object->fire (trigger);
    // Index 5 is past the three steps, so this also tries the finish by number; nothing may be
    // reported there either.
    tutorial.startStep (0);
    tutorial.startStep (5);
    tutorial.restartFromCheckpoint ();
    tutorial.skip ();
    tutorial.completeCurrentStep ();
    EXPECT_EQ (take (), Log {}) << "no step starts without a player";
    EXPECT_EQ (tutorial.getCurrentIndex (), -1);
    EXPECT_EQ (tutorial.getPlayer (), nullptr);

    // Only a step begun by hand gets past the missing player: completing the
    // last one finishes the tutorial with nobody to mark as passed.
    tutorial.beginStep (2);
    tutorial.completeCurrentStep ();
    EXPECT_EQ (take (), (Log {"started 2", "completed 2", "finished"}));
    EXPECT_EQ (tutorial.getPlayer (), nullptr);
}
