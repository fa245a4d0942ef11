/*
 * Checks the window manager from creating windows out of XML descriptions to deleting them all.
 * Descriptions from files() are loaded by name, windows are shown, hidden or queued, and update,
 * draw, key and move passes are then driven by hand. Probe hooks, script messages and sounds end
 * up in one shared log, so a test can compare the order of events across windows. Much of the code
 * acts from inside a pass, through callbacks that are captureless lambdas and so reach the fixture
 * through its static pointer or through static locals. Such a show must wait for the pass to end,
 * while a deletion empties the lists at once.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/data/text_table.h"
#include "engine/os/message_box.h"
#include "engine/shell/error_text.h"
#include "engine/ui/confirm_window.h"
#include "engine/ui/gui_object.h"
#include "engine/ui/label.h"
#include "engine/ui/window_registry.h"
#include "tests/ui/window_manager_fixture.h"

namespace
{
// Names the first type whose cast succeeds. A null window fails each cast and gives "none", so a
// creation that returned nothing shows up as a readable mismatch instead of a crash.
const char* kind (ZCWindow* window)
{
    if (dynamic_cast<ZCWindow_Confirm*> (window))
        return "confirm";
    if (dynamic_cast<ZCWindow_Simple*> (window))
        return "simple";
    if (dynamic_cast<ZCWindow_Editbox*> (window))
        return "editbox";
    if (dynamic_cast<ProbeWindow*> (window))
        return "probe";
    return "none";
}

// A description with nothing but a type and a name, for the tests where only the choice of creator
// matters.
std::string typed (const std::string& type, const std::string& name)
{
    return "<window _type=\"" + type + "\" _name=\"" + name + "\"/>";
}
}

class WindowManager : public ManagerFixture
{
protected:
    // The layers carry the expected orders: A and B share layer 1 to show how a tie is settled,
    // and M, the modal one, sits at 3 between A and C (5). X (7) lies between T (9) and the
    // others, so a window opened late has to be sorted into the middle, not just put on top.
    std::vector<std::pair<std::string, std::string>> files () override
    {
        return {
            {"mgr_a.xml", probe ("A", R"(layer="1")")},
            {"mgr_b.xml", probe ("B", R"(layer="1")")},
            {"mgr_c.xml", probe ("C", R"(layer="5")")},
            {"mgr_m.xml", probe ("M", R"(layer="3" _modal="1")")},
            {"mgr_x.xml", probe ("X", R"(layer="7")")},
            // A button (5, sound "tick") at (500, 300) and an image (7) at (100, 100).
            {"mgr_t.xml", probe ("T", R"(layer="9")",
                                 "<GUI>" + button (5, "500 300") +
                                     R"(<IMAGE ID="7" TEXTURE="pic.png"><POSITION>100 100</POSITION></IMAGE></GUI>)"
                                     R"(<sounds><item id="5" sound="tick"/></sounds>)")},
            {"mgr_p1.xml", probe ("P1", R"(layer="4")")},
            {"mgr_p2.xml", probe ("P2", R"(layer="4")")},
            {"mgr_p3.xml", probe ("P3", R"(layer="4")")},
            {"mgr_confirm.xml", typed ("G_WINDOW_CONFIRM", "Q")},
            {"mgr_simple.xml", typed ("G_WINDOW_SIMPLE", "S")},
            {"mgr_edit.xml", typed ("G_WINDOW_EDITBOX", "E")},
            {"mgr_both.xml", typed ("T_BOTH", "W")},
            {"mgr_unknown.xml", typed ("T_NOBODY", "U")},
            {"mgr_list.xml", R"(<windows><w file="mgr_confirm.xml"/><w file="mgr_unknown.xml"/><w name="no file"/>)"
                             R"(<w file="mgr_simple.xml"/><w file="mgr_edit.xml"/><w file="mgr_both.xml"/></windows>)"},
            {"mgr_broken_list.xml", R"(<windows><w file="mgr_nothere.xml"/></windows>)"},
            {"mgr_loc.xml", probe ("L", "",
                                   "<GUI>" + label (1, "greeting") + label (2, "not a key") +
                                       R"(<BUTTON5 ID="3" TEXTURE="button.png"><CONTEXT>)" + label (4, "yes") +
                                       R"(<IMAGE ID="5" TEXTURE="pic.png"><CONTEXT>)" + label (6, "greeting") +
                                       "</CONTEXT></IMAGE></CONTEXT></BUTTON5></GUI>")},
        };
    }

    // The names of the hooks log entries, filtered and taken.
    Log takeOnly (const std::string& prefix) { return only (take (), prefix); }
};

// T_BOTH is known to both sources with different results: the registry entry made here gives a
// simple window, the fixture's factory a probe. W coming out as "simple" therefore proves that the
// registry is asked first.
TEST_F (WindowManager, CreationGoesToTheRegistryThenTheFactory)
{
    static const auto both = [] () -> ZCWindow* { return new ZCWindow_Simple; };
    ZCWindowCreatorRegistry::map ()["T_BOTH"] = both;
    // Cleared first, so the text checked below can only come from this load.
    ZEK::setErrorText ("");

    ASSERT_TRUE (manager->loadWindowList ("mgr_list.xml"));
    // The registry is reached through a static function and does not belong to this manager, so
    // the extra entry is taken out again before other tests can meet it.
    ZCWindowCreatorRegistry::map ().erase ("T_BOTH");

    struct Case
    {
        const char* name;
        const char* kind;
    };
    const Case cases[] = {
        {"Q", "confirm"}, // the registry's only
        {"S", "simple"},  // the factory's
        {"E", "editbox"},
        {"W", "simple"}, // both know it: the registry's
    };
    // Of the list's six entries, the unknown type and the one without a file attribute make no
    // window, which leaves four. Neither stops the entries after it from loading, nor makes the
    // list's load return false.
    ASSERT_EQ (manager->getWindows ().size (), std::size (cases)) << "no window for the unknown type or the entry without a file";
    for (size_t i = 0; i < std::size (cases); ++i)
    {
        ZCWindow* window = manager->getWindows ()[i];
        EXPECT_EQ (window->getName (), cases[i].name) << "load order";
        EXPECT_STREQ (kind (window), cases[i].kind) << cases[i].name;
        EXPECT_EQ (window->manager, manager.get ());
        // The name is already known here although isLoaded is still false; showing a window is
        // what turns it true, as the layer test checks.
        EXPECT_FALSE (window->isLoaded () || window->isShown ());
    }
    EXPECT_EQ (ZEK::getErrorText (), "Cant create window mgr_unknown.xml");
    EXPECT_EQ (manager->loadWindow ("mgr_unknown.xml"), nullptr);
    EXPECT_EQ (manager->getWindows ().size (), std::size (cases));
    // Each resource is released whether or not a window came of it, so the counts return to zero
    // on the failing path as well.
    EXPECT_EQ (refCount ("mgr_list.xml"), 0) << "the list is given back";
    EXPECT_EQ (refCount ("mgr_unknown.xml"), 0) << "so is a description that made nothing";
    EXPECT_EQ (refCount ("mgr_simple.xml"), 0);

    // With no factory the same list reports failure, whereas a factory that merely does not know a
    // type let it succeed above. A single window the registry can make still loads.
    ZCWindowManager withoutFactory (nullptr, nullptr);
    EXPECT_FALSE (withoutFactory.loadWindowList ("mgr_list.xml"));
    EXPECT_STREQ (kind (withoutFactory.loadWindow ("mgr_confirm.xml")), "confirm") << "the registry needs no factory";
}

TEST_F (WindowManager, MissingFilesEndTheProcessNamingThem)
{
    // In this style the child process starts the test program anew and runs this test up to the
    // death statement, fixture set-up included. The sink is removed inside the statement, so only
    // the child loses it and the parent keeps its own.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    // The message box's text goes to stderr without the test's sink.
    EXPECT_EXIT ((os::setMessageSink (nullptr), manager->loadWindowList ("mgr_nolist.xml")), testing::ExitedWithCode (255),
                 testing::HasSubstr ("mgr_nolist.xml"));
    // This list exists but names a file that does not, so the message must carry the inner file's
    // name and not the list's.
    EXPECT_EXIT ((os::setMessageSink (nullptr), manager->loadWindowList ("mgr_broken_list.xml")), testing::ExitedWithCode (255),
                 testing::HasSubstr ("mgr_nothere.xml"));
    EXPECT_EXIT ((os::setMessageSink (nullptr), manager->loadWindow ("mgr_nothere.xml")), testing::ExitedWithCode (255),
                 testing::HasSubstr ("mgr_nothere.xml"));
}

TEST_F (WindowManager, LabelsAtAnyDepthAreLocalised)
{
    pugi::xml_document table;
    ASSERT_TRUE (table.load_string ("<Table><Row><Cell><Data>greeting</Data></Cell><Cell><Data>Hello</Data></Cell></Row>"
                                    "<Row><Cell><Data>yes</Data></Cell><Cell><Data>Ja</Data></Cell></Row></Table>"));
    // Declared before the manager that is given its address, so it is destroyed after it. In each
    // row the first cell is the key and the second the text to show.
    ZCTextTable texts;
    texts.readRows (table.child ("Table").child ("Row"));
    ZCWindowManager localised (&factory, &texts);
    ZCWindow* window = localised.loadWindow ("mgr_loc.xml");
    ASSERT_NE (window, nullptr);
    // An id that is absent, or that belongs to something other than a label, gives "(none)", so a
    // failed lookup reads as a wrong text and not as a null access.
    const auto text = [window] (int id) {
        auto* found = dynamic_cast<ZEK::ZC_GUI_WLABEL*> (window->getGui ()->findById (id));
        return found ? found->getText () : std::wstring (L"(none)");
    };
    EXPECT_EQ (text (1), L"Hello");
    EXPECT_EQ (text (2), L"not a key");
    EXPECT_EQ (text (4), L"Ja") << "inside a button";
    EXPECT_EQ (text (6), L"Hello") << "two levels down";

    // The same description through the fixture's manager, which was built without a text table:
    // the key itself stays as the label's text.
    ZCWindow* plain = manager->loadWindow ("mgr_loc.xml");
    EXPECT_EQ (dynamic_cast<ZEK::ZC_GUI_WLABEL*> (plain->getGui ()->findById (1))->getText (), L"greeting")
        << "no table, no localisation";
}

TEST_F (WindowManager, OpenWindowsFollowTheirLayers)
{
    loadAll ({"mgr_a.xml", "mgr_b.xml", "mgr_c.xml"});
    std::vector<std::string> ordersAtOpen;
    // The script callback takes a plain pointer as its context, so the fixture and the list to
    // fill travel together in this struct. It has to outlive the shows below, which call back into
    // it.
    struct Probe
    {
        ManagerFixture* fixture;
        std::vector<std::string>* orders;
    } probeContext {this, &ordersAtOpen};
    manager->setScriptCallback (&probeContext, [] (void* c, std::string script) {
        auto* p = static_cast<Probe*> (c);
        p->orders->push_back (script + ": " + p->fixture->open ());
    });
    for (const char* name : {"A", "B", "C"})
        EXPECT_NE (manager->show (name, false), nullptr);
    EXPECT_EQ (open (), "C B A") << "the later of one layer above the earlier";
    EXPECT_EQ (ordersAtOpen, (std::vector<std::string> {"open.A: A", "open.B: B A", "open.C: C B A"}))
        << "each opening is told after the sort";
    take ();
    manager->draw ();
    // Drawing runs against the order of getOpenWindows, which starts at the top: "C B A" is drawn
    // as A, B, C, so that C ends up over the others.
    EXPECT_EQ (takeOnly ("draw"), (Log {"draw A", "draw B", "draw C"})) << "bottom up, the top last";
    EXPECT_EQ (manager->show ("A", false), manager->findWindow ("A")) << "already shown: as it is";
    EXPECT_EQ (manager->show ("nobody", false), nullptr);
    // Neither the repeated show of A nor the unknown name has moved anything; A was not raised
    // above B, its equal in layer.
    EXPECT_EQ (open (), "C B A");
    EXPECT_EQ (manager->hide ("nobody", false), nullptr);
    EXPECT_TRUE (manager->findWindow ("A")->isLoaded ()) << "shown windows are restored";
}

// Two orders are at work: input is handed out while the newcomer still stands first, and the sort
// by layer comes after. The final order "C M A" alone would not explain why C loses its input.
TEST_F (WindowManager, AModalOpeningSetsInputInTheOrderBeforeTheSort)
{
    loadAll ({"mgr_a.xml", "mgr_c.xml", "mgr_m.xml"});
    manager->show ("A", true);
    manager->show ("C", true);
    take ();
    manager->show ("M", true); // modal, layer 3: between C (5) and A (1) once sorted
    EXPECT_EQ (open (), "C M A");
    const Log hooks = only (take (), "");
    Log input;
    // Both kinds go into one list, because two separately filtered logs would lose the order
    // between them.
    for (const std::string& entry : hooks)
        if (entry.rfind ("enabled", 0) == 0 || entry.rfind ("disabled", 0) == 0)
            input.push_back (entry);
    // Walked as M C A: M is the first modal, so C above it is disabled too.
    EXPECT_EQ (input, (Log {"enabled M", "disabled C", "disabled A"}));

    manager->hide ("M", true);
    // Even a hide without a fade only marks the window; an update pass has to run before it is
    // dropped and "close.M" is sent.
    run (3);
    EXPECT_EQ (open (), "C A");
    Log after;
    for (const std::string& entry : take ())
        if (entry.rfind ("enabled", 0) == 0 || entry.rfind ("disabled", 0) == 0 || entry.rfind ("close", 0) == 0)
            after.push_back (entry);
    EXPECT_EQ (after, (Log {"close.M", "enabled C", "enabled A"})) << "a modal's drop enables the rest";
}

// The same show of X is made from inside an update, a key-down and a key-up pass. Each time the
// open list must stay as it was until the pass ends, and X must not be visited by the pass that
// opened it.
TEST_F (WindowManager, AWindowShownDuringAPassJoinsAfterIt)
{
    loadAll ({"mgr_a.xml", "mgr_x.xml"});
    for (const char* trigger : {"update A", "down A", "up A"})
    {
        SCOPED_TRACE (trigger);
        // From the second round on, X is still open from the round before. It is hidden and
        // dropped first so that each round starts with A alone; showing A again then changes
        // nothing.
        manager->hide ("X", true);
        run (3);
        manager->show ("A", true);
        run (2);
        ASSERT_EQ (open (), "A");
        // Static because the hook is a plain function pointer and cannot capture. A filled "seen"
        // also marks the hook as spent, so it acts once a round.
        static std::string when, seen;
        when = trigger;
        seen.clear ();
        ProbeWindow::hook = [] (ProbeWindow&, const std::string& entry) {
            if (entry != when || !seen.empty ())
                return;
            current->manager->show ("X", true);
            seen = current->open ();
        };
        take ();
        pointer (900, 700); // nothing there
        if (when == "update A")
            run (1);
        else if (when == "down A")
            EXPECT_FALSE (press ());
        else
            EXPECT_FALSE (release ());
        ProbeWindow::hook = nullptr;
        EXPECT_EQ (seen, "A") << "waits during the pass";
        EXPECT_EQ (open (), "X A");
        const Log during = take ();
        // "update A" gives the verb "update", and filtering by it catches entries of every window.
        // The result would contain "update X" if X had joined the running pass.
        const std::string verb = when.substr (0, when.find (' '));
        EXPECT_EQ (only (during, verb + " "), Log {when}) << "A once, X not at all";
        EXPECT_EQ (only (during, "open."), Log {"open.X"});
    }
}

// Dropping a window ends the update pass, so windows whose fades finish together leave one per
// frame, the top one first. B, opened later in the same layer, is above A.
TEST_F (WindowManager, TwoWindowsHidingInOneFrameLeaveInTwo)
{
    loadAll ({"mgr_a.xml", "mgr_b.xml"});
    manager->show ("A", true);
    manager->show ("B", true);
    run (2);
    manager->hideAll (false);
    take ();
    Log frame;
    int frames = 0;
    // Each turn runs one frame and keeps only that frame's log, stopping at the first that holds a
    // close. The limit of 20 frames, one second in all, keeps a fade that never ends from hanging
    // the test.
    while (only (frame = (run (1), take ()), "close.").empty () && ++frames < 20)
        ;
    EXPECT_EQ (only (frame, "close."), Log {"close.B"});
    EXPECT_EQ (only (frame, "update"), Log {"update B"}) << "the lower one waits";
    run (1);
    EXPECT_EQ (only (take (), "close."), Log {"close.A"});
    EXPECT_EQ (open (), "");
}

// Both halves call hideAll and then show, first from a click and then from a hidden callback. The
// order of the two calls matters: X is shown after hideAll and so must survive it.
TEST_F (WindowManager, HideAllAndShowInsideAClickOrACallback)
{
    loadAll ({"mgr_a.xml", "mgr_c.xml", "mgr_t.xml", "mgr_x.xml"});
    // Inside a click: the key-up pass.
    manager->show ("A", true);
    manager->show ("T", true);
    run (2);
    static std::string seen;
    ZCWindow* t = manager->findWindow ("T");
    t->setEventCallback (ZEK::GUI_EVENT_CLICK, nullptr, [] (void*, int) {
        current->manager->hideAll (false);
        current->manager->show ("X", false);
        seen = current->open ();
    });
    take ();
    clickAt (500, 300);
    EXPECT_EQ (seen, "T A");
    // T and A are only fading at this point and still count as open; X has joined between them by
    // its layer, 7 between 9 and 1.
    EXPECT_EQ (open (), "T X A");
    EXPECT_EQ (only (take (), "up"), Log {"up T"});
    EXPECT_EQ (manager->dispatching, false);
    // Ten frames of 0.05 s are ample for two fades of 0.1 s and for the extra frame that the
    // second drop needs.
    run (10);
    EXPECT_EQ (open (), "X");
    t->setEventCallback (ZEK::GUI_EVENT_CLICK, nullptr, nullptr);

    // Inside a hidden callback: the update pass drops the window it updated.
    manager->hide ("X", true);
    run (2);
    manager->show ("A", true);
    manager->show ("C", true);
    run (2);
    // This runs while C is being dropped, with the update pass still on the stack, so the show of
    // X has to wait here too.
    manager->findWindow ("C")->setLifecycleCallback (ZCWindow::LC_HIDDEN, nullptr, [] (void*) {
        current->manager->hideAll (false);
        current->manager->show ("X", false);
    });
    manager->hide ("C", true);
    take ();
    run (1);
    EXPECT_EQ (open (), "X A");
    // A has no "update" entry: the drop of C ended the pass before reaching it. X opens only after
    // "close.C" is out.
    EXPECT_EQ (only (take (), ""), (Log {"update C", "close.C", "open.X"}));
    run (10);
    EXPECT_EQ (open (), "X") << "A, hidden by hideAll, leaves too";
    EXPECT_FALSE (manager->findWindow ("C")->isShown ());
}

// A window waiting to open is not yet in the open list, so a hide must find it among the waiting
// ones and be remembered until it has opened.
TEST_F (WindowManager, AHideOfAWindowWaitingToOpenIsKept)
{
    loadAll ({"mgr_a.xml", "mgr_t.xml", "mgr_x.xml", "mgr_c.xml"});
    manager->show ("T", true);
    run (2);
    // One click shows X and hides it again.
    manager->findWindow ("T")->setEventCallback (ZEK::GUI_EVENT_CLICK, nullptr, [] (void*, int) {
        current->manager->show ("X", false);
        current->manager->hide ("X", false);
    });
    take ();
    clickAt (500, 300);
    EXPECT_EQ (open (), "T X") << "X still opens after the pass";
    EXPECT_EQ (only (take (), "open."), Log {"open.X"});
    run (10);
    EXPECT_EQ (open (), "T") << "and leaves once its hide has finished";
    EXPECT_EQ (only (take (), "close."), Log {"close.X"});
    EXPECT_FALSE (manager->findWindow ("X")->isShown ());

    // The same with hideAll, which reaches the waiting windows too.
    manager->findWindow ("T")->setEventCallback (ZEK::GUI_EVENT_CLICK, nullptr, [] (void*, int) {
        current->manager->show ("X", false);
        // Hiding a waiting window returns it, just as for an open one; the last line of this test
        // shows the contrast, null for a window that was loaded but never shown.
        EXPECT_EQ (current->manager->hide ("X", false), current->manager->findWindow ("X"));
        current->manager->show ("C", false);
        current->manager->hideAll (false);
    });
    take ();
    clickAt (500, 300);
    EXPECT_EQ (open (), "T X C") << "they still open after the pass";
    run (10);
    EXPECT_EQ (open (), "");
    // All three were hidden in the same click, yet they close in layer order 9, 7, 5, since one
    // drop ends a frame's pass.
    EXPECT_EQ (only (take (), "close."), (Log {"close.T", "close.X", "close.C"}));
    EXPECT_EQ (manager->hide ("A", false), nullptr) << "loaded, never shown";
}

// The pointer is over nothing in both halves, so the results differ only through the modal flag.
// Without M each call reaches A and returns false; with M each returns true and A is not asked.
TEST_F (WindowManager, AModalWindowTakesAllInputNothingBelowIsAsked)
{
    loadAll ({"mgr_a.xml", "mgr_m.xml", "mgr_t.xml"});
    manager->show ("A", true);
    run (2);
    pointer (900, 700);
    take ();
    EXPECT_FALSE (press ());
    EXPECT_FALSE (release ());
    EXPECT_FALSE (manager->dispatchMouseMove ());
    EXPECT_EQ (only (take (), ""), (Log {"down A", "up A", "move A"})) << "nothing there: not taken";

    manager->show ("M", true);
    run (2);
    take ();
    EXPECT_TRUE (press ());
    EXPECT_TRUE (release ());
    EXPECT_TRUE (manager->dispatchMouseMove ());
    EXPECT_EQ (only (take (), ""), (Log {"down M", "up M", "move M"}));
}

// During its fade-in T swallows a key-down, so A does not see it, but lets key-ups and moves go on
// to the windows below.
TEST_F (WindowManager, AWindowInItsShowTakesKeyDownsOnly)
{
    loadAll ({"mgr_a.xml", "mgr_t.xml"});
    manager->show ("A", true);
    run (2);
    // No update pass runs from here to the end of the test, so T stays at the start of its fade
    // for each of the calls.
    manager->show ("T", false); // a 0.1 s fade
    take ();
    EXPECT_TRUE (press ());
    EXPECT_EQ (only (take (), "down"), Log {"down T"});
    EXPECT_FALSE (release ());
    EXPECT_FALSE (manager->dispatchMouseMove ());
    EXPECT_EQ (only (take (), "up"), (Log {"up T", "up A"}));
}

TEST_F (WindowManager, KeyUpsReportTheirElementAndTheClickSound)
{
    // The sound goes into the probes' log instead of a list of its own, which lets the check below
    // fix its place among the hooks and script messages.
    manager->setClickSoundCallback (nullptr, [] (void*, const std::string& sound) {
        ProbeWindow::sink->push_back ("sound " + sound);
    });
    loadAll ({"mgr_t.xml"});
    manager->show ("T", true);
    run (2);
    take ();
    clickAt (500, 300);
    // One click in full: two move passes, the press, the release, then the sound from the
    // description's item for id 5, the window's onButton and last the script message.
    EXPECT_EQ (only (take (), ""), (Log {"move T", "move T", "down T", "up T", "sound tick", "button T 5", "click.T.5"}));

    // Another event than a click: reported, no button, no sound.
    manager->findWindow ("T")->getGui ()->findById (7)->record.event = ZEK::GUI_EVENT_PRESS;
    // The event was put on the image's record by hand, so the pointer can be elsewhere. The
    // release still finds and reports it, and the script message says "click" although the event
    // was a press.
    pointer (900, 700);
    EXPECT_TRUE (release ());
    EXPECT_EQ (only (take (), ""), (Log {"up T", "click.T.7"}));
}

// Every popup is enqueued with true, but that only takes effect for the one that opens straight
// away; those that had to wait fade in when their turn comes.
TEST_F (WindowManager, QueuedPopupsShowOneAtATime)
{
    loadAll ({"mgr_p1.xml", "mgr_p2.xml", "mgr_p3.xml"});
    for (const char* name : {"P1", "P2", "P3"})
        EXPECT_NE (manager->enqueue (name, true), nullptr);
    EXPECT_EQ (manager->enqueue ("nobody", true), nullptr);
    EXPECT_EQ (open (), "P1");
    EXPECT_EQ (manager->findWindow ("P1")->getGui ()->root->alpha, 1.0f) << "the first at once";
    for (const char* next : {"P2", "P3"})
    {
        SCOPED_TRACE (next);
        // Two frames of 0.05 s let the current popup finish its 0.1 s fade-in before it is hidden.
        run (2);
        manager->hide (manager->getOpenWindows ()[0]->getName (), false);
        EXPECT_FALSE (manager->findWindow (next)->isShown ());
        take ();
        // The loop stops in the very frame that opens the next popup. A further frame would
        // advance its fade, and the alpha of 0 checked below would be gone.
        for (int i = 0; i < 10 && open () != next; ++i)
            run (1);
        EXPECT_EQ (open (), next) << "once the previous one has been dropped";
        const Log frames = take ();
        ASSERT_EQ (only (frames, "close.").size (), 1u);
        EXPECT_EQ (only (frames, "open."), Log {std::string ("open.") + next});
        EXPECT_EQ (manager->findWindow (next)->getGui ()->root->alpha, 0.0f) << "the others fade in";
    }
    run (2);
    manager->hide ("P3", false);
    run (10);
    EXPECT_EQ (open (), "");
    EXPECT_TRUE (manager->queue.empty ());
}

TEST_F (WindowManager, DeletingAllWindowsEmptiesEveryList)
{
    loadAll ({"mgr_a.xml", "mgr_t.xml", "mgr_x.xml"});
    manager->show ("A", true);
    manager->enqueue ("X", true);
    manager->enqueue ("A", true);
    run (2);
    // The receiver of a drop, inside the update pass: a window waits to
    // open when everything goes.
    manager->setScriptCallback (nullptr, [] (void*, std::string script) {
        if (script != "close.A")
            return;
        // The drop of A sends this script while the update pass is running, so T goes to
        // pendingOpens instead of opening. Deleting everything must clear that list too, or the
        // end of the pass would open a window that no longer exists.
        current->manager->show ("T", true);
        EXPECT_EQ (current->manager->pendingOpens.size (), 1u);
        current->manager->deleteAllWindows ();
    });
    manager->hide ("A", true);
    run (1);
    EXPECT_TRUE (manager->getWindows ().empty ());
    EXPECT_TRUE (manager->getOpenWindows ().empty ()) << "nothing waiting is opened after the pass";
    EXPECT_TRUE (manager->queue.empty ());
    EXPECT_TRUE (manager->pendingOpens.empty ());
}

// The lists must be empty as soon as deleteAllWindows returns, while T's own code is still further
// up the call stack. Its memory therefore has to last until that code has returned, which is what
// the sanitizer watches.
TEST_F (WindowManager, DeletingAllWindowsFromAWindowsOwnCodeWaitsForIt)
{
    // Each of T's callbacks deletes every window from inside T's show, hide,
    // update or click, after showing X (which waits to open inside a pass).
    // Everything must be gone, and under the sanitizer nothing read after
    // its deletion.
    struct Case
    {
        const char* name;
        int callback; // a lifecycle index, or -1: the click callback
    };
    const Case cases[] = {
        {"show begin", ZCWindow::LC_SHOW_BEGIN},        {"show started", ZCWindow::LC_SHOW_STARTED},
        {"shown", ZCWindow::LC_SHOWN},                  {"click", -1},
        {"input disabled", ZCWindow::LC_INPUT_DISABLED}, {"input enabled", ZCWindow::LC_INPUT_ENABLED},
        {"hide begin", ZCWindow::LC_HIDE_BEGIN},        {"hide started", ZCWindow::LC_HIDE_STARTED},
        {"hidden", ZCWindow::LC_HIDDEN},
    };
    // Static, like the lambda below, so that the captureless callbacks can use them. The counter
    // tells the step loop when to stop and proves that the callback ran exactly once.
    static int calls;
    static const auto deleteAll = [] {
        ++calls;
        ZCWindowManager& m = *current->manager;
        m.show ("X", false);
        EXPECT_TRUE (m.deleteAllWindows ());
        EXPECT_TRUE (m.getWindows ().empty () && m.getOpenWindows ().empty () && m.queue.empty () &&
                     m.pendingOpens.empty ())
            << "the lists are empty at once";
        // T can no longer be found by name even though the caller of this code is T itself.
        EXPECT_EQ (m.findWindow ("T"), nullptr);
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The case before deleted every window, so each case loads its own set again.
        loadAll ({"mgr_a.xml", "mgr_m.xml", "mgr_t.xml", "mgr_x.xml"});
        manager->show ("A", true);
        ZCWindow* t = manager->findWindow ("T");
        calls = 0;
        if (c.callback < 0)
            t->setEventCallback (ZEK::GUI_EVENT_CLICK, nullptr, [] (void*, int) { deleteAll (); });
        else
            t->setLifecycleCallback (c.callback, nullptr, [] (void*) { deleteAll (); });
        // T's whole life, step by step, until its callback has run: queued
        // and faded in, clicked, a modal window over it and gone, faded out.
        const std::function<void ()> steps[] = {
            [this] { manager->enqueue ("T", false); },
            [this] { run (4); },
            [this] { clickAt (500, 300); },
            [this] { manager->show ("M", true); },
            [this] {
                // Two frames settle M before it is hidden, and its drop gives T its input back.
                // This is the step the "input enabled" case waits for, as the step before is for
                // "input disabled".
                run (2);
                manager->hide ("M", true);
                run (3);
            },
            [this] { manager->hide ("T", false); },
            [this] { run (4); },
        };
        // Once the callback has run the remaining steps are skipped, since they would work with
        // windows that are gone; the click case, for example, ends after the third step.
        for (const auto& step : steps)
            if (calls == 0)
                step ();
        EXPECT_EQ (calls, 1);
        EXPECT_TRUE (manager->getWindows ().empty ());
        EXPECT_TRUE (manager->getOpenWindows ().empty ()) << "X, waiting, is not opened";
        EXPECT_TRUE (manager->queue.empty ());
        EXPECT_TRUE (manager->pendingOpens.empty ());
        // Further frames and a click must pass over the empty lists without touching a deleted
        // window, and the name T must now be unknown.
        run (2);
        clickAt (500, 300);
        EXPECT_EQ (manager->show ("T", false), nullptr);
    }
}

// Uses no fixture and no manager, so the entry can only come from the registration that runs with
// the program's static objects.
TEST (WindowRegistry, TheConfirmWindowIsRegisteredBeforeMain)
{
    const ZCWindowCreatorRegistry::Creator creator = ZCWindowCreatorRegistry::find ("G_WINDOW_CONFIRM");
    ASSERT_NE (creator, nullptr);
    // The window belongs to no manager here, so the test deletes it itself.
    ZCWindow* window = ZCWindowManager::createByType ("G_WINDOW_CONFIRM");
    EXPECT_NE (dynamic_cast<ZCWindow_Confirm*> (window), nullptr);
    delete window;
    EXPECT_EQ (ZCWindowManager::createByType ("nobody"), nullptr);
    EXPECT_EQ (ZCWindowCreatorRegistry::find (""), nullptr);
}
