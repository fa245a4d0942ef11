/*
 * Shows a row of page dots with optional previous and next buttons that step through the pages.
 * The dots keep the page count and current page, and parts also holds the buttons and the click
 * callback. Changes to pages or buttons end in updateButtons, which disables a button that has
 * nowhere to go. Updates and input are passed on to the buttons by hand; onKeyUp is where a click
 * turns the page and then calls back.
 */
#include "engine/ui/page_number.h"

#include <initializer_list>

#include "engine/media/renderer.h"
#include "engine/media/sprite.h"
#include "engine/ui/button.h"

using ZEK::ZC_GUI_BUTTON5;
using ZEK::ZS_GUI_EVENT_RECORD;

namespace
{
constexpr int kFrames = 2; // the current page's dot, any other page's
}

// ZCPageDots

ZCPageDots::ZCPageDots () : sprite (new ZEK::G_SPRITE) {}

ZCPageDots::ZCPageDots (const std::string& textureName) : sprite (new ZEK::G_SPRITE (textureName)) {}

ZCPageDots::~ZCPageDots ()
{
    delete sprite;
}

void ZCPageDots::setTexture (const std::string& name)
{
    sprite->setTextureName (name);
}

void ZCPageDots::restoreResources ()
{
    sprite->restoreTexture ();
    // The texture holds two frames side by side, so one dot is half its width: 32 by 16 gives 16
    // by 16. The texture must be restored first for its size to be read.
    if (sprite->texture)
        sprite->setSize (float (sprite->texture->width / kFrames), float (sprite->texture->height));
    sprite->setHotSpot (ZEK::HS_ML, 0.0f, 0.0f);
}

void ZCPageDots::releaseResources ()
{
    sprite->releaseTexture ();
}

void ZCPageDots::setPageCount (int count)
{
    pageCount = count < 0 ? 0u : unsigned (count);
}

void ZCPageDots::setCurrentPage (int page)
{
    // A page outside the count is ignored, not clamped, so the count has to be set before the
    // page.
    if (page >= 0 && unsigned (page) < pageCount)
        currentPage = unsigned (page);
}

void ZCPageDots::draw ()
{
    // With a single page there is nothing to choose between, so no dots appear.
    if (pageCount < 2)
        return;
    ZS_TRANSFORM world;
    anchor.compose (world);
    const float width = sprite->getWidth ();
    // The count is halved as an integer: 4 dots 16 wide start 32 left of the anchor, and so do 5.
    const float x0 = world.position.x - width * float (pageCount / 2);
    // One sprite drawn once per dot: the batch copies the vertices of each draw.
    for (unsigned i = 0; i < pageCount; ++i)
    {
        sprite->setFrame (kFrames, 1, i == currentPage ? 0 : 1);
        sprite->drawAt (x0 + width * float (i), world.position.y, 0.0f, 1.0f, 1.0f);
    }
}

// ZCGUI_PageNumber

ZCGUI_PageNumber::ZCGUI_PageNumber (int id, const std::string& dotsTexture)
    : ZC_GUI_OBJECT (id), parts (new Parts)
{
    type = ZEK::GUI_TYPE_OBJECT;
    parts->dots.setTexture (dotsTexture);
    parts->dots.setParentTransform (transform);
    updateButtons ();
}

ZCGUI_PageNumber::~ZCGUI_PageNumber ()
{
    // Buttons given to setButtons belong to this object and end with it.
    delete parts->previous;
    delete parts->next;
    delete parts;
}

void ZCGUI_PageNumber::setButtons (ZC_GUI_BUTTON5* previous, ZC_GUI_BUTTON5* next)
{
    // A replaced button is deleted, but one given again for the same side is kept.
    if (parts->previous != previous)
        delete parts->previous;
    if (parts->next != next)
        delete parts->next;
    parts->previous = previous;
    parts->next = next;
    for (ZC_GUI_BUTTON5* button : {previous, next})
        if (button)
            button->transform->parent = transform;
    updateButtons ();
}

void ZCGUI_PageNumber::setPageCount (int count)
{
    parts->dots.setPageCount (count);
    // A new count can make the current page the last one, or no longer the last.
    updateButtons ();
}

void ZCGUI_PageNumber::setCurrentPage (int page)
{
    parts->dots.setCurrentPage (page);
    updateButtons ();
}

void ZCGUI_PageNumber::setClickCallback (void* context, ClickFunction function)
{
    parts->context = context;
    parts->function = function;
}

void ZCGUI_PageNumber::updateButtons ()
{
    const int page = getCurrentPage ();
    auto follow = [] (ZC_GUI_BUTTON5* button, bool enabled) {
        if (!button)
            return;
        const bool disabled = button->getState () == ZC_GUI_BUTTON5::STATE_DISABLED;
        // Already in the wanted state: enable, disable and the extra mouse pass are left for real
        // changes.
        if (enabled == !disabled)
            return;
        if (enabled)
            button->enable ();
        else
            button->disable ();
        // The hover state follows the pointer at once.
        button->dispatchMouseMove ();
    };
    // With 5 pages next is disabled on page 4 and previous on page 0; with one page both are
    // disabled.
    follow (parts->next, page != getPageCount () - 1);
    follow (parts->previous, page != 0);
}

ZS_GUI_EVENT_RECORD* ZCGUI_PageNumber::forward (ZS_GUI_EVENT_RECORD* (ZEK::ZC_GUI_OBJECT::*pass) ())
{
    bool reported = false;
    // Does not stop at the first report, so both buttons receive the pass.
    for (ZC_GUI_BUTTON5* button : {parts->previous, parts->next})
        if (button && (button->*pass) ())
            reported = true;
    if (!reported)
        return nullptr;
    // The non-null record says that a button reported something, without repeating which event it
    // was.
    record.event = ZEK::GUI_EVENT_NONE;
    return &record;
}

ZS_GUI_EVENT_RECORD* ZCGUI_PageNumber::update ()
{
    return forward (&ZC_GUI_OBJECT::dispatchUpdate);
}

ZS_GUI_EVENT_RECORD* ZCGUI_PageNumber::onKeyDown ()
{
    return forward (&ZC_GUI_OBJECT::dispatchKeyDown);
}

ZS_GUI_EVENT_RECORD* ZCGUI_PageNumber::onMouseMove ()
{
    return forward (&ZC_GUI_OBJECT::dispatchMouseMove);
}

ZS_GUI_EVENT_RECORD* ZCGUI_PageNumber::onKeyUp ()
{
    auto clicked = [] (ZC_GUI_BUTTON5* button) {
        if (!button)
            return false;
        const ZS_GUI_EVENT_RECORD* report = button->dispatchKeyUp ();
        // Other reports from a button do not turn the page.
        return report && report->event == ZEK::GUI_EVENT_CLICK;
    };
    // next receives the key-up only when previous was not clicked, so one release turns at most
    // one page.
    if (clicked (parts->previous))
        parts->dots.previous ();
    else if (clicked (parts->next))
        parts->dots.next ();
    else
        return nullptr;
    // Done before the callback, so the callback finds the new page and matching buttons.
    updateButtons ();
    if (parts->function)
        parts->function (parts->context);
    record.event = ZEK::GUI_EVENT_NONE;
    return &record;
}

void ZCGUI_PageNumber::draw ()
{
    if (!visible)
        return;
    parts->dots.draw ();
    for (ZC_GUI_BUTTON5* button : {parts->previous, parts->next})
        if (button)
            button->drawRecursive ();
}

void ZCGUI_PageNumber::restoreResources ()
{
    parts->dots.restoreResources ();
    for (ZC_GUI_BUTTON5* button : {parts->previous, parts->next})
        if (button)
            button->restoreResources ();
}

void ZCGUI_PageNumber::releaseResources ()
{
    parts->dots.releaseResources ();
    for (ZC_GUI_BUTTON5* button : {parts->previous, parts->next})
        if (button)
            button->releaseResources ();
}

void ZCGUI_PageNumber::setAlpha (float value)
{
    // Only the buttons take the value; the dots are not touched.
    for (ZC_GUI_BUTTON5* button : {parts->previous, parts->next})
        if (button)
            button->setAlphaRecursive (value);
}
