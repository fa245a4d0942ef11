/*
 * Answers a confirm dialog by clicking its buttons through the window manager and checks which
 * callbacks hear what, and in which order. The fixture's callbacks write to the same
 * ProbeWindow::sink as the click and open entries, so a single log shows the order between them.
 * Most tests show Q, call answer() for one click and compare the returned log. The last two take
 * the manager away or delete the windows from inside a callback.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/confirm_window.h"
#include "tests/ui/window_manager_fixture.h"

class ConfirmWindow : public ManagerFixture
{
public:
    // Borrowed from the manager, which can delete it: after deleteAllWindows this pointer must not
    // be used.
    ZCWindow_Confirm* confirm = nullptr;

    // At the screen's origin: the question (2), yes (3) at (300, 400), no (4)
    // at (500, 400), cancel (5) at (700, 400) and another button (6) at (700, 200).
    std::vector<std::pair<std::string, std::string>> files () override
    {
        // S is a plain window, there for the case where the name exists but the window cannot take
        // a confirm callback.
        return {
            {"mgr_confirm_q.xml",
             R"(<window _type="G_WINDOW_CONFIRM" _name="Q" _typePos="POS_IN_PIX" _position="0 0" _typeOpen="SH_FADE" )"
             R"(_typeClose="SH_FADE" _timeShow="0.1" _modal="1"><GUI>)" +
                 label (2, "confirm_exit") + button (3, "300 400") + button (4, "500 400") + button (5, "700 400") +
                 button (6, "700 200") + "</GUI></window>"},
            {"mgr_confirm_s.xml", R"(<window _type="G_WINDOW_SIMPLE" _name="S"/>)"},
        };
    }

    void SetUp () override
    {
        ManagerFixture::SetUp ();
        loadAll ({"mgr_confirm_q.xml", "mgr_confirm_s.xml"});
        confirm = dynamic_cast<ZCWindow_Confirm*> (manager->findWindow ("Q"));
        // A fatal failure in SetUp also keeps the test body from running, so the tests can use
        // confirm without checking it.
        ASSERT_NE (confirm, nullptr);
    }

    // The receiver must be a zero-terminated string, since it becomes the start of the entry: "q"
    // and true give "q yes". Tests that pass a null receiver therefore bring their own callback.
    static void choice (void* who, bool yes)
    {
        ProbeWindow::sink->push_back (std::string (static_cast<const char*> (who)) + (yes ? " yes" : " no"));
    }
    static void result (void* who, int value)
    {
        ProbeWindow::sink->push_back (std::string (static_cast<const char*> (who)) + " " + std::to_string (value));
    }

    // Answered by a click on the element at x, then left to close.
    Log answer (int x, int y = 400)
    {
        // Entries from the opening are taken out before the click, so the result holds only what
        // the click caused. It is copied before the closing frames run, so entries from the close
        // are left out too.
        run (2);
        take ();
        clickAt (x, y);
        const Log out = only (take (), "");
        run (5);
        return out;
    }
};

TEST_F (ConfirmWindow, EachAnswerCallsBothCallbacksThenCloses)
{
    EXPECT_NE (confirm->getTextLabel (), nullptr);
    static char who[] = "q";
    struct Case
    {
        int id, x, y;
        Log heard;
        bool closes;
    };
    // No and cancel both give the choice callback false; only the result tells them apart, as -1
    // and 0. Button 6 reaches neither callback and leaves the dialog open.
    const Case cases[] = {
        {3, 300, 400, {"q yes", "q 1", "click.Q.3"}, true},
        {4, 500, 400, {"q no", "q -1", "click.Q.4"}, true},
        {5, 700, 400, {"q no", "q 0", "click.Q.5"}, true},
        {6, 700, 200, {"click.Q.6"}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.id);
        confirm->setChoiceCallback (who, &choice);
        confirm->setResultCallback (who, &result);
        manager->show ("Q", true);
        EXPECT_EQ (answer (c.x, c.y), c.heard);
        EXPECT_EQ (open (), c.closes ? "" : "Q");
        // Button 6 leaves Q open, so it is hidden here to let the following round start from a
        // closed dialog.
        manager->hide ("Q", true);
        run (2);
    }
}

TEST_F (ConfirmWindow, EachShowingWayAnswersOnlyItsOwnReceiver)
{
    static char first[] = "first", second[] = "second", third[] = "third";
    EXPECT_EQ (manager->showConfirm ("Q", first, &choice, true), confirm);
    EXPECT_EQ (answer (300), (Log {"first yes", "click.Q.3"}));
    EXPECT_EQ (manager->showConfirmWithResult ("Q", second, &result, true), confirm);
    EXPECT_EQ (answer (500), (Log {"second -1", "click.Q.4"})) << "the earlier choice receiver hears nothing";
    EXPECT_EQ (manager->showConfirm ("Q", third, &choice, true), confirm);
    EXPECT_EQ (answer (700), (Log {"third no", "click.Q.5"})) << "nor the earlier result receiver";
    // A plain show keeps what was set last.
    manager->show ("Q", true);
    EXPECT_EQ (answer (300), (Log {"third yes", "click.Q.3"}));
}

TEST_F (ConfirmWindow, OnlyConfirmWindowsGetCallbacks)
{
    static char who[] = "s";
    EXPECT_EQ (manager->showConfirm ("S", who, &choice, true), nullptr);
    EXPECT_TRUE (manager->findWindow ("S")->isShown ()) << "shown all the same";
    EXPECT_EQ (open (), "S");
    EXPECT_EQ (manager->showConfirmWithResult ("S", who, &result, true), nullptr);
    EXPECT_EQ (manager->showConfirm ("nobody", who, &choice, true), nullptr);
    EXPECT_EQ (manager->showConfirmWithResult ("nobody", who, &result, true), nullptr);
    // One entry for all four calls: the second call on S finds it already open, and the unknown
    // name opens nothing.
    EXPECT_EQ (take (), (Log {"open.S"}));
}

TEST_F (ConfirmWindow, WithoutAManagerTheDialogHidesItself)
{
    ZCWindow_Confirm alone;
    alone.show (true);
    alone.update ();
    static bool heard = false;
    // The flag is static because a lambda passed as a plain function pointer cannot capture a
    // local.
    alone.setChoiceCallback (nullptr, [] (void*, bool yes) { heard = yes; });
    alone.choose (3);
    EXPECT_TRUE (heard);
    EXPECT_TRUE (alone.inTransition);
    g_frameTime = 1.0f; // past the default half-second slide
    alone.update ();
    EXPECT_FALSE (alone.isShown ());
}

TEST_F (ConfirmWindow, AnAnswerThatDeletesEveryWindowEndsTheDialog)
{
    // "Back to the menu?" - yes: the receiver deletes every window before
    // the dialog's own hide; the dialog is gone without hiding.
    confirm->setLifecycleCallback (ZCWindow::LC_HIDE_BEGIN, nullptr,
                                   [] (void*) { ProbeWindow::sink->push_back ("hiding"); });
    manager->showConfirm ("Q", nullptr, [] (void*, bool) { current->manager->deleteAllWindows (); }, true);
    // The click is still logged although its window has gone by then, and the missing "hiding"
    // shows that no hide began.
    EXPECT_EQ (answer (300), Log {"click.Q.3"});
    EXPECT_TRUE (manager->getWindows ().empty ());
    EXPECT_TRUE (manager->getOpenWindows ().empty ());
}
