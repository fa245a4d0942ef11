#include "engine/ui/slide_effect.h"

#include <cmath>

#include "engine/core/callback_bots.h"
#include "engine/shell/frame_timer.h"
#include "engine/shell/framework_state.h"
#include "engine/shell/input.h"

namespace
{
constexpr float kPageChangeDistance = 100.0f; // pixels pulled before a release may change the page
constexpr double kFlickTime = 0.5;            // seconds: a faster release is a flick
constexpr float kSwipeDistance = 4.0f;        // pixels moved that consume the click

double lastTickTime ()
{
    return g_frameTimer ? g_frameTimer->getLastTickTime () : 0.0;
}

ZS_POINTi pointer ()
{
    const ZCInput* input = ZCInput::instance ();
    return input ? input->mousePosition : ZS_POINTi (0, 0);
}
}

ZCSlideEffect::ZCSlideEffect ()
{
    settings.pageCount = 0;
    finishCallback.context = reinterpret_cast<intptr_t> (this);
    finishCallback.function = &ZCSlideEffect::onMoveFinished;
    updateInnerBounds ();
}

int ZCSlideEffect::parseMode (const std::string& text)
{
    if (text == "SLIDE_HORIZONTAL")
        return ZS_SLIDE_SETTINGS::SLIDE_HORIZONTAL;
    if (text == "SLIDE_VERTICAL")
        return ZS_SLIDE_SETTINGS::SLIDE_VERTICAL;
    return ZS_SLIDE_SETTINGS::MOMENTAL;
}

void ZCSlideEffect::setMode (int mode)
{
    settings.mode = mode;
}

void ZCSlideEffect::setTarget (ZS_TRANSFORM* target)
{
    settings.target = target;
    rebuildPageTargets ();
}

void ZCSlideEffect::setPageCount (int count)
{
    settings.pageCount = count < 0 ? 0 : count;
    rebuildPageTargets ();
}

void ZCSlideEffect::setDragArea (const ZS_VECTOR2f area[2])
{
    settings.dragMin = area[0];
    settings.dragMax = area[1];
    updateInnerBounds ();
}

void ZCSlideEffect::rebuildPageTargets ()
{
    pageTargets.clear ();
    // Without a target there is nothing to rest on: every move and release
    // then finds no page target and does nothing.
    if (!settings.target)
        return;
    pageTargets.reserve (size_t (settings.pageCount));
    for (int k = 0; k < settings.pageCount; ++k)
    {
        ZS_TRANSFORM page = *settings.target;
        // The move takes its end from the composed state: local values only.
        page.parent = nullptr;
        if (settings.mode == ZS_SLIDE_SETTINGS::SLIDE_VERTICAL)
            page.position.y -= float (k) * settings.pageStep.y;
        else
            page.position.x -= float (k) * settings.pageStep.x;
        pageTargets.push_back (page);
    }
}

void ZCSlideEffect::updateInnerBounds ()
{
    if (settings.mode == ZS_SLIDE_SETTINGS::MOMENTAL)
    {
        innerMin = ZS_VECTOR2f (0.0f, 0.0f);
        innerMax = ZS_VECTOR2f (0.0f, 0.0f);
        return;
    }
    // Only the horizontal rule reads them; the vertical mode gets the same.
    const float quarter = std::fabs (settings.dragMax.x - settings.dragMin.x) / 4.0f;
    innerMin = ZS_VECTOR2f (settings.dragMin.x + quarter, settings.dragMin.y);
    innerMax = ZS_VECTOR2f (settings.dragMax.x - quarter, settings.dragMax.y);
}

bool ZCSlideEffect::startMove (int page, bool animated)
{
    if (page < 0 || page >= settings.pageCount || size_t (page) >= pageTargets.size () || !settings.target)
        return false;
    // Two moves at once would fight over the target, and the first to end
    // would report the last page asked for while the other carries the
    // content on: only the newest move runs.
    bots.clear ();
    targetPage = page;
    const ZS_TRANSFORM& to = pageTargets[size_t (page)];
    float distance = 0.0f;
    if (settings.mode == ZS_SLIDE_SETTINGS::SLIDE_HORIZONTAL)
        distance = std::fabs (to.position.x - settings.target->position.x);
    else if (settings.mode == ZS_SLIDE_SETTINGS::SLIDE_VERTICAL)
        distance = std::fabs (to.position.y - settings.target->position.y);
    // A zero duration ends the move at the next update without dividing.
    const float duration = animated && settings.speed > 0.0f && std::isfinite (distance) ? distance / settings.speed
                                                                                          : 0.0f;
    ZEK::ZC_BOT_TRANSFORM* move =
        ZEK::ZC_BOT_TRANSFORM::create (settings.target, &pageTargets[size_t (page)], duration, 0.0f);
    move->setFinishCallback (&finishCallback);
    bots.add (move);
    return true;
}

bool ZCSlideEffect::slideTo (int page)
{
    return startMove (page, true);
}

bool ZCSlideEffect::jumpTo (int page)
{
    return startMove (page, false);
}

int ZCSlideEffect::onMoveFinished (intptr_t context)
{
    auto* effect = reinterpret_cast<ZCSlideEffect*> (context);
    effect->currentPage = effect->targetPage;
    if (effect->settings.delegate)
        effect->settings.delegate->onPageChanged (effect->targetPage);
    return 1;
}

void ZCSlideEffect::press ()
{
    if (!settings.enabled || settings.mode == ZS_SLIDE_SETTINGS::MOMENTAL)
        return;
    const ZS_POINTi at = pointer ();
    const float x = float (at.x), y = float (at.y);
    if (!(settings.dragMin.x < x && x < settings.dragMax.x && settings.dragMin.y < y && y < settings.dragMax.y))
        return;
    dragging = true;
    lastCursor = at;
    pressTime = lastTickTime ();
    // The content stays where the move left it; currentPage keeps its value.
    bots.clear ();
    if (settings.delegate)
        settings.delegate->onSlideBegin ();
}

void ZCSlideEffect::drag ()
{
    if (!dragging || !settings.target)
        return;
    const ZS_POINTi at = pointer ();
    const ZS_POINTi delta = at - lastCursor;
    if (settings.mode == ZS_SLIDE_SETTINGS::SLIDE_HORIZONTAL)
        settings.target->move (float (delta.x), 0.0f);
    else
        settings.target->move (0.0f, float (delta.y));
    lastCursor = at;
}

bool ZCSlideEffect::release ()
{
    if (!bots.empty ())
        return false;
    // No target, or no page to go back to (a grid without items): nothing
    // to measure the drag against.
    if (!settings.target || currentPage < 0 || size_t (currentPage) >= pageTargets.size ())
        return false;
    const ZS_TRANSFORM& resting = pageTargets[size_t (currentPage)];
    const float dx = settings.target->position.x - resting.position.x;
    const float dy = settings.target->position.y - resting.position.y;
    const float ax = std::fabs (dx), ay = std::fabs (dy);
    const double elapsed = lastTickTime () - pressTime;
    int page = currentPage;
    if (settings.mode == ZS_SLIDE_SETTINGS::SLIDE_HORIZONTAL && ax >= kPageChangeDistance)
    {
        if (elapsed <= kFlickTime)
            page += dx < 0.0f ? 1 : -1; // pulled left: the next page
        else
        {
            const float x = float (pointer ().x);
            if (x < innerMin.x)
                ++page;
            else if (x > innerMax.x)
                --page;
        }
    }
    if (!slideTo (page))
        slideTo (currentPage);
    return settings.mode == ZS_SLIDE_SETTINGS::SLIDE_HORIZONTAL ? ax >= kSwipeDistance : ay >= kSwipeDistance;
}

int ZCSlideEffect::message (int code, float, float, float, intptr_t)
{
    switch (code)
    {
    case ZEK::MSG_UPDATE:
        bots.update ();
        return 0;
    case ZEK::MSG_MOUSE_DOWN:
        press ();
        return 0;
    case ZEK::MSG_MOUSE_UP:
        if (!dragging)
            return 0;
        dragging = false;
        return release () ? ZEK::MSG_RESULT_STOP : 0;
    case ZEK::MSG_MOUSE_MOVE:
        drag ();
        return 0;
    default:
        return 0;
    }
}
