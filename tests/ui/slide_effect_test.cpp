/*
 * Drives a slide effect through its message interface and checks where its target transform comes
 * to rest, which page it reports and what its delegate hears. The fixture places the pointer in a
 * shared input object, ticks a frame clock and sends press, move, release and update messages; the
 * effect turns these into drags and timed moves that write the target's position. A requested page
 * becomes current when its move ends in an update, so the tests run frames before they look at the
 * page or the log. The delegate's log keeps the order of the calls, which shows a missing or
 * repeated notification.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/object_list.h"
#include "engine/shell/input.h"
#include "engine/ui/slide_effect.h"
#include "tests/ui/frame_clock.h"

using Log = std::vector<std::string>;

namespace
{
struct Recorder : ZCSlideEffectDelegate
{
    // Grows until restOn clears it, so a test without restOn sees everything since SetUp.
    Log log;
    void onSlideBegin () override { log.push_back ("begin"); }
    void onPageChanged (int page) override { log.push_back ("page " + std::to_string (page)); }
};
}

// Three pages 1024 apart with the default drag area (412, 284)-(612, 484),
// whose inner bounds run from x 462 to 562.
class SlideEffect : public testing::Test
{
protected:
    FrameClock clock;
    ZCInput input;
    ZS_TRANSFORM target;
    ZCSlideEffect effect;
    Recorder delegate;

    void SetUp () override
    {
        effect.setDelegate (&delegate);
        // Page targets need both a target and a page count; with one of them missing the list
        // stays empty.
        effect.setTarget (&target);
        effect.setPageCount (3);
    }

    // One frame of ms milliseconds: the clock ticks, the move advances.
    void frame (uint32_t ms = 10)
    {
        clock.advance (ms);
        effect.message (ZEK::MSG_UPDATE, 0, 0, 0, 0);
    }
    void frames (int n, uint32_t ms = 10)
    {
        for (int i = 0; i < n; ++i)
            frame (ms);
    }
    // The messages carry zeros for the coordinates, so the position reaches the effect through
    // this input object and must be set before the message is sent.
    void point (int x, int y) { input.mousePosition = ZS_POINTi (x, y); }
    void press (int x, int y)
    {
        point (x, y);
        effect.message (ZEK::MSG_MOUSE_DOWN, 0, 0, 0, 1);
    }
    void dragTo (int x, int y)
    {
        point (x, y);
        effect.message (ZEK::MSG_MOUSE_MOVE, 0, 0, 0, 0);
    }
    // The release's answer.
    int release () { return effect.message (ZEK::MSG_MOUSE_UP, 0, 0, 0, 1); }
    // Rests on page at once.
    void restOn (int page)
    {
        // A failed ASSERT here leaves this helper but not the calling test, which goes on with its
        // own checks.
        ASSERT_TRUE (effect.jumpTo (page));
        // A jump ends at the next update, not in jumpTo, so the page is not current before this
        // frame.
        frame ();
        // Drops the jump's own "page" entry, so that the log starts with what the test does next.
        delegate.log.clear ();
    }
};

TEST_F (SlideEffect, ParsesModesAndKeepsCountsAndBounds)
{
    // The match is exact and case-sensitive; other text, the empty string included, gives mode 2.
    const std::pair<const char*, int> modes[] = {
        {"SLIDE_HORIZONTAL", 0}, {"SLIDE_VERTICAL", 1}, {"MOMENTAL", 2}, {"slide_horizontal", 2}, {"", 2}};
    for (const auto& [text, mode] : modes)
        EXPECT_EQ (ZCSlideEffect::parseMode (text), mode) << text;

    const ZCSlideEffect fresh;
    EXPECT_EQ (fresh.getPageCount (), 0);
    // The inner bounds lie a quarter of the area's width inside its edges: the width is 200, so
    // 412 + 50 = 462 and 612 - 50 = 562.
    EXPECT_FLOAT_EQ (fresh.innerMin.x, 462.0f);
    EXPECT_FLOAT_EQ (fresh.innerMax.x, 562.0f);

    // The vertical mode takes the same inner bounds; the momental none.
    const ZS_VECTOR2f area[2] = {ZS_VECTOR2f (100, 50), ZS_VECTOR2f (500, 250)};
    // Here the area is 400 wide, so the quarter is 100 and the bounds are 200 and 400; mode 2
    // leaves both at 0.
    const std::pair<int, float> bounds[] = {{0, 200.0f}, {1, 200.0f}, {2, 0.0f}};
    for (const auto& [mode, innerMin] : bounds)
    {
        effect.setMode (mode);
        effect.setDragArea (area);
        EXPECT_FLOAT_EQ (effect.innerMin.x, innerMin) << mode;
        EXPECT_FLOAT_EQ (effect.innerMax.x, mode == 2 ? 0.0f : 400.0f) << mode;
    }

    // A negative count is stored as 0 and empties the page targets, so even page 0 is refused.
    effect.setPageCount (-3);
    EXPECT_EQ (effect.getPageCount (), 0);
    EXPECT_TRUE (effect.pageTargets.empty ());
    EXPECT_FALSE (effect.slideTo (0));
    effect.setPageCount (3);
    restOn (2);
    // Page 2 is the last of three: the call is refused and starts no move, with no wrap to page 0.
    EXPECT_FALSE (effect.slideNext ());
    EXPECT_FALSE (effect.isMoving ());
}

TEST_F (SlideEffect, ReleaseRuleDecidesThePage)
{
    struct Case
    {
        const char* name;
        int mode;
        int startPage;
        int pressX, pressY;
        int endX, endY;  // where the pointer is dragged, and released
        uint32_t heldMs; // from press to release
        bool drags;
        int answer;      // of the release
        int page;        // where the content comes to rest
    };
    // The release answers STOP when the drag counted as a swipe, even if the content goes back to
    // its page; otherwise it answers 0.
    constexpr int S = ZEK::MSG_RESULT_STOP;
    // In horizontal mode a quick release (0.3 s and 0.49 s here) goes by distance: 111 px turns
    // the page, 99 px does not. At 0.8 s the release point decides: x 450 is left of 462 and gives
    // next, 570 is right of 562 and gives previous, 500 lies between and goes back. Vertical drags
    // move the content but never change the page here.
    const Case cases[] = {
        {"a press on the edge starts no drag", 0, 1, 412, 384, 262, 384, 300, false, 0, 1},
        {"a press below the area starts no drag", 0, 1, 500, 484, 350, 484, 300, false, 0, 1},
        {"150 px left at 0.3 s: next", 0, 1, 520, 384, 370, 384, 300, true, S, 2},
        {"150 px right at 0.3 s: previous", 0, 1, 420, 384, 570, 384, 300, true, S, 0},
        {"111 px left at 0.3 s, released inside the bounds: next", 0, 1, 611, 384, 500, 384, 300, true, S, 2},
        {"111 px right at 0.49 s, released inside the bounds: previous", 0, 1, 413, 384, 524, 384, 490, true, S, 0},
        {"0.8 s, released at x 450: next", 0, 1, 600, 384, 450, 384, 800, true, S, 2},
        {"0.8 s, released at x 500: back", 0, 1, 605, 384, 500, 384, 800, true, S, 1},
        {"0.8 s, released at x 570: previous", 0, 1, 420, 384, 570, 384, 800, true, S, 0},
        {"99 px quickly: back, but a swipe", 0, 1, 600, 384, 501, 384, 300, true, S, 1},
        {"3 px: back, not a swipe", 0, 1, 500, 384, 497, 384, 300, true, 0, 1},
        {"a flick left on the last page: back", 0, 2, 520, 384, 370, 384, 300, true, S, 2},
        {"a flick right on the first page: back", 0, 0, 420, 384, 570, 384, 300, true, S, 0},
        {"vertical: 150 px down stays", 1, 1, 500, 300, 500, 450, 300, true, S, 1},
        {"vertical: 150 px up at 0.8 s stays", 1, 1, 500, 470, 300, 320, 800, true, S, 1},
        {"vertical: a sideways pull is no swipe", 1, 1, 500, 300, 300, 302, 300, true, 0, 1},
        {"momental: no drag", 2, 1, 520, 384, 370, 384, 300, false, 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        effect.setMode (c.mode);
        // Cases share one effect and one target. Without a fresh transform, given again through
        // setTarget, the pages would be laid out from where the previous case left the content.
        target = ZS_TRANSFORM ();
        effect.setTarget (&target);
        restOn (c.startPage);
        const ZS_VECTOR3f resting = target.position;

        press (c.pressX, c.pressY);
        EXPECT_EQ (effect.isDragging (), c.drags);
        // One frame fewer than the hold time, because another runs after the drag: 300 ms is 29
        // frames, then 1, so the release comes at exactly 300 ms.
        frames (int (c.heldMs / 10) - 1);
        dragTo (c.endX, c.endY);
        frame ();
        if (c.drags)
        {
            // Only the mode's axis follows the pointer.
            const float dx = c.mode == 0 ? float (c.endX - c.pressX) : 0.0f;
            const float dy = c.mode == 0 ? 0.0f : float (c.endY - c.pressY);
            EXPECT_FLOAT_EQ (target.position.x, resting.x + dx);
            EXPECT_FLOAT_EQ (target.position.y, resting.y + dy);
        }
        else
            EXPECT_FLOAT_EQ (target.position.x, resting.x);
        EXPECT_EQ (release (), c.answer);
        EXPECT_FALSE (effect.isDragging ());
        // One second outlasts the longest move: after a 150 px drag 874 px remain, about 0.58 s at
        // 1500 px/s.
        frames (100);
        EXPECT_FALSE (effect.isMoving ());
        EXPECT_EQ (effect.getCurrentPage (), c.page);
        EXPECT_FLOAT_EQ (target.position.x, c.mode == 1 ? 0.0f : -1024.0f * float (c.page));
        EXPECT_FLOAT_EQ (target.position.y, c.mode == 1 ? -768.0f * float (c.page) : 0.0f);
        // Going back to the starting page is a move as well and reports that page; a press that
        // starts no drag reports nothing.
        const Log expected = c.drags ? Log {"begin", "page " + std::to_string (c.page)} : Log {};
        EXPECT_EQ (delegate.log, expected);
    }
}

TEST_F (SlideEffect, MovesRunAtTheirSpeedAndEndOnTheirFrame)
{
    // 1024 px at 1500 px/s take 0.6827 s: 68 frames of 10 ms are not enough, 69 are.
    ASSERT_TRUE (effect.slideTo (1));
    frames (34);
    // The move is linear: 0.34 s at 1500 px/s is 510 px, so x is about -510.
    EXPECT_NEAR (target.position.x, -1024.0f * 0.34f / (1024.0f / 1500.0f), 0.5f);
    frames (34);
    EXPECT_TRUE (effect.isMoving ());
    EXPECT_EQ (effect.getCurrentPage (), 0);
    EXPECT_TRUE (delegate.log.empty ());
    frame ();
    EXPECT_FALSE (effect.isMoving ());
    EXPECT_EQ (effect.getCurrentPage (), 1);
    // The 69th frame reaches 0.69 s, past the 0.6827 s needed, yet the content stops exactly on
    // the page instead of overshooting.
    EXPECT_FLOAT_EQ (target.position.x, -1024.0f);
    EXPECT_EQ (delegate.log, (Log {"page 1"}));

    // jumpTo, a move of no distance and every move of the momental mode end
    // at the next update, even one of no time, and write no NaN.
    struct Case
    {
        const char* name;
        int mode;
        int page;
        bool jump;
    };
    const Case cases[] = {
        {"jumpTo", 0, 2, true},
        {"no distance", 0, 1, false},
        {"momental", 2, 0, false},
        {"momental jump", 2, 2, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        effect.setMode (c.mode);
        restOn (1);
        ASSERT_TRUE (c.jump ? effect.jumpTo (c.page) : effect.slideTo (c.page));
        // With no time passed and no duration, a progress computed as elapsed over duration would
        // be 0 / 0, hence the finite checks below.
        frame (0);
        EXPECT_FALSE (effect.isMoving ());
        EXPECT_EQ (effect.getCurrentPage (), c.page);
        EXPECT_FLOAT_EQ (target.position.x, -1024.0f * float (c.page));
        EXPECT_TRUE (std::isfinite (target.position.x) && std::isfinite (target.scale.x));
        EXPECT_EQ (delegate.log, (Log {"page " + std::to_string (c.page)}));
    }
}

TEST_F (SlideEffect, PageTargetsAreTheTargetsLocalState)
{
    ZS_TRANSFORM window;
    window.setPosition (100.0f, 50.0f, 0.0f);
    window.setScale (2.0f, 2.0f, 1.0f);
    target.parent = &window;
    target.setPosition (10.0f, 20.0f, 0.0f);
    target.setScale (0.5f, 0.5f, 1.0f);
    // Taken again after the position, scale and parent were set, because the page targets start
    // from the target's state at this call.
    effect.setTarget (&target);
    ASSERT_TRUE (effect.jumpTo (2));
    frame ();
    EXPECT_EQ (target.parent, &window);
    // Page 2 lies 2 * 1024 to the left in the parent's space: 10 - 2048 = -2038. The window's
    // offset of 100 and scale of 2 must not enter.
    EXPECT_FLOAT_EQ (target.position.x, 10.0f - 2048.0f);
    EXPECT_FLOAT_EQ (target.position.y, 20.0f);
    EXPECT_FLOAT_EQ (target.scale.x, 0.5f);
}

TEST_F (SlideEffect, APressStopsTheMoveWithoutItsEnd)
{
    ASSERT_TRUE (effect.slideTo (1));
    frames (20);
    // After 0.2 s at 1500 px/s this is about -300.
    const float stopped = target.position.x;
    press (500, 384);
    EXPECT_FALSE (effect.isMoving ());
    frames (10);
    EXPECT_FLOAT_EQ (target.position.x, stopped);
    EXPECT_EQ (effect.getCurrentPage (), 0);
    // The interrupted move never reports page 1; the press adds just its own "begin".
    EXPECT_EQ (delegate.log, (Log {"begin"}));
    // The drag goes on from there; a quick release measures from page 0.
    dragTo (400, 384);
    EXPECT_FLOAT_EQ (target.position.x, stopped - 100.0f);
    // The content is now about 400 px left of page 0, released 0.1 s after the press, which is
    // enough for the next page.
    EXPECT_EQ (release (), ZEK::MSG_RESULT_STOP);
    frames (100);
    EXPECT_EQ (effect.getCurrentPage (), 1);
}

// Page 0, then 1 and at once 0 again (the page-number widget's next and
// previous within the move): the first move is gone, the content rests on
// page 0 and the delegate hears once.
TEST_F (SlideEffect, ANewMoveReplacesTheRunningOne)
{
    ASSERT_TRUE (effect.slideTo (1));
    frames (10);
    ASSERT_TRUE (effect.slideTo (0));
    // The new move takes the old one's place rather than queueing behind it.
    EXPECT_EQ (effect.bots.size (), 1u);
    frames (100);
    EXPECT_EQ (effect.getCurrentPage (), 0);
    EXPECT_FLOAT_EQ (target.position.x, 0.0f);
    EXPECT_EQ (delegate.log, (Log {"page 0"}));

    // A jump within a move too.
    ASSERT_TRUE (effect.slideTo (2));
    frames (5);
    ASSERT_TRUE (effect.jumpTo (1));
    frames (100);
    EXPECT_FLOAT_EQ (target.position.x, -1024.0f);
    // The log still holds the first half's entry; the abandoned slide to page 2 adds none.
    EXPECT_EQ (delegate.log, (Log {"page 0", "page 1"}));
}

// No pages, or no target: a press, a drag and a release touch nothing that
// is not there (the sanitizer run watches the reads).
TEST_F (SlideEffect, NoPagesOrNoTargetIsSafe)
{
    for (bool withTarget : {true, false})
    {
        SCOPED_TRACE (withTarget ? "no pages" : "no target");
        ZCSlideEffect empty;
        Recorder heard;
        empty.setDelegate (&heard);
        if (withTarget)
            empty.setTarget (&target);
        else
            empty.setPageCount (3);
        // Each pass supplies one of the two things the page targets need, so the list is empty
        // both times.
        EXPECT_TRUE (empty.pageTargets.empty ());
        point (500, 384);
        empty.message (ZEK::MSG_MOUSE_DOWN, 0, 0, 0, 1);
        EXPECT_TRUE (empty.isDragging ());
        point (300, 384);
        empty.message (ZEK::MSG_MOUSE_MOVE, 0, 0, 0, 0);
        // Ticks the clock but updates the fixture's effect; the local one gets its own update at
        // the end of the pass.
        frame ();
        // The pointer moved 200 px, yet without page targets the release is no swipe and starts no
        // move.
        EXPECT_EQ (empty.message (ZEK::MSG_MOUSE_UP, 0, 0, 0, 1), 0);
        EXPECT_FALSE (empty.isDragging ());
        EXPECT_FALSE (empty.isMoving ());
        EXPECT_FALSE (empty.slideTo (0));
        EXPECT_FALSE (empty.jumpTo (0));
        empty.message (ZEK::MSG_UPDATE, 0, 0, 0, 0);
        EXPECT_EQ (heard.log, (Log {"begin"}));
    }
}
