// Moves a target transform between evenly spaced page positions: animated
// at a fixed speed when told to go to a page, and by hand while the user
// drags inside a drag area, after which the drag's length, duration and end
// point decide between the next page, the previous one and back. A delegate
// hears when a drag begins and when a move has come to rest on a page.
// Driven by messages (MSG_UPDATE, MSG_MOUSE_DOWN / UP / MOVE). Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object_list.h"
#include "engine/data/callback.h"
#include "engine/data/math.h"

class ZCSlideEffectDelegate
{
public:
    virtual ~ZCSlideEffectDelegate () = default;
    // A drag began.
    virtual void onSlideBegin () = 0;
    // A page move has ended on page.
    virtual void onPageChanged (int page) = 0;
};

struct ZS_SLIDE_SETTINGS
{
    enum MODE
    {
        SLIDE_HORIZONTAL = 0,
        SLIDE_VERTICAL = 1,
        MOMENTAL = 2, // no dragging, moves take no time
    };

    bool enabled = true;          // drags start only while set
    int mode = SLIDE_HORIZONTAL;
    int pageCount = 1;            // never negative
    float speed = 1500.0f;        // pixels per second
    ZS_VECTOR2f dragMin {412.0f, 284.0f}; // the drag area in logical screen pixels
    ZS_VECTOR2f dragMax {612.0f, 484.0f};
    ZS_VECTOR2f pageStep {1024.0f, 768.0f}; // from one page position to the next
    ZCSlideEffectDelegate* delegate = nullptr; // not owned
    ZS_TRANSFORM* target = nullptr;            // not owned; the transform that is moved
};

class ZCSlideEffect : public ZEK::ZC_BASE
{
public:
    ZEK::ZC_BASE_LIST bots;       // the running page moves
    ZS_SLIDE_SETTINGS settings;
    ZCCallback finishCallback;    // context this effect, onMoveFinished; given to every move
    bool dragging = false;
    int currentPage = 0;          // the page the target rests on
    int targetPage = 0;           // the page of the last move started
    ZS_POINTi lastCursor;         // the pointer at the press, then at each drag step
    double pressTime = 0.0;       // the frame timer's last tick at the press, seconds
    std::vector<ZS_TRANSFORM> pageTargets; // one resting transform per page, without parent
    ZS_VECTOR2f innerMin, innerMax;        // the release rule's inner bounds

    // Default settings with no pages; inner bounds of the default drag area.
    ZCSlideEffect ();

    // "SLIDE_HORIZONTAL" 0, "SLIDE_VERTICAL" 1, "MOMENTAL" and anything else 2.
    static int parseMode (const std::string& text);

    // The mode only; the inner bounds follow at the next setDragArea.
    void setMode (int mode);
    void setEnabled (bool value) { settings.enabled = value; }
    void setDelegate (ZCSlideEffectDelegate* delegate) { settings.delegate = delegate; }
    // The page targets are rebuilt from the target's state now.
    void setTarget (ZS_TRANSFORM* target);
    // Negative counts become 0; the page targets are rebuilt.
    void setPageCount (int count);
    // Used by the next rebuild of the page targets.
    void setPageStep (const ZS_VECTOR2f& step) { settings.pageStep = step; }
    // area[0] the min corner, area[1] the max corner; inner bounds recomputed.
    void setDragArea (const ZS_VECTOR2f area[2]);

    // An animated move to page, after the running moves are deleted without
    // their finish callbacks (the content stops where they left it). False
    // outside 0..pageCount-1 or without a page target for it.
    bool slideTo (int page);
    bool slideNext () { return slideTo (currentPage + 1); }
    bool slidePrevious () { return slideTo (currentPage - 1); }
    // As slideTo, lasting no time: the move ends at the next update.
    bool jumpTo (int page);

    int getCurrentPage () const { return currentPage; }
    int getPageCount () const { return settings.pageCount; }
    bool isDragging () const { return dragging; }
    bool isMoving () const { return !bots.empty (); }

    // MSG_UPDATE: the running move advances by g_frameTime. MSG_MOUSE_DOWN:
    // a press; MSG_MOUSE_MOVE: a drag step; MSG_MOUSE_UP while dragging: the
    // release, answering MSG_RESULT_STOP when the gesture was a swipe (the
    // click is consumed). Every other answer is 0; the key is not looked at.
    int message (int code, float x, float y, float z, intptr_t extra) override;

    // A move's end: currentPage = targetPage, the delegate told. context is the effect.
    static int onMoveFinished (intptr_t context);

private:
    void rebuildPageTargets ();
    void updateInnerBounds ();
    bool startMove (int page, bool animated);
    void press ();
    void drag ();
    // Whether the gesture was a swipe.
    bool release ();
};
