/*
 * Turns a window's bot descriptions into animations on its GUI elements and implements the two
 * alpha fades. buildWindowBots looks up the elements and fills the list: moves and frame
 * animations go to engine bots, show and hide to the bots defined here. A fade bot leaves the
 * alpha change to a child bot, so an empty child list tells it that the work is over. The bots
 * borrow their elements, which must outlive them.
 */
#include "engine/ui/window_bots.h"

#include <deque>

#include "engine/core/object_list.h"
#include "engine/data/property_map.h"
#include "engine/data/strings.h"
#include "engine/shell/error_text.h"
#include "engine/ui/gui_object.h"
#include "engine/ui/image.h"

namespace
{
// The cast is valid because fade passes a ZC_GUI_OBJECT pointer as the target; a pointer of
// another type must not be handed to this function.
int applyAlpha (void* object, const float* alpha)
{
    static_cast<ZEK::ZC_GUI_OBJECT*> (object)->setAlphaRecursive (*alpha);
    return 0;
}

ZCBot_LerpTick<float>* fade (ZEK::ZC_GUI_OBJECT* object, float time, float from, float to)
{
    return new ZCBot_LerpTick<float> (time, &from, &to, object, &applyAlpha, 0.0f);
}
}

ZCBot_GuiShow::ZCBot_GuiShow (ZEK::ZC_GUI_OBJECT* object, float time, float delay)
    : ZCBot (delay), object (object), time (time)
{
    if (object)
    {
        object->setVisible (false);
        object->setAlphaRecursive (0.0f);
    }
}

ZCBot_GuiShow* ZCBot_GuiShow::fromProperties (const ZCPropertyMap& description, ZEK::ZC_GUI_OBJECT* object)
{
    return new ZCBot_GuiShow (object, description.lookup ("time").asFloat (), description.lookup ("delay").asFloat ());
}

void ZCBot_GuiShow::start ()
{
    if (!object)
        return;
    object->setVisible (true);
    object->setAlphaRecursive (0.0f);
    children.add (fade (object, time, 0.0f, 1.0f));
}

int ZCBot_GuiShow::tick (float)
{
    // For a null object start adds no child, so the bot ends here instead of staying in the list.
    return children.empty () ? ZEK::MSG_RESULT_DELETE : 0;
}

void ZCBot_GuiShow::finishNow ()
{
    // Without its children (the delay timer or the fade) the bot ends at the
    // next update, and no fade writes over the end state.
    children.clear ();
    if (!object)
        return;
    object->setVisible (true);
    object->setAlphaRecursive (1.0f);
}

ZCBot_GuiHide::ZCBot_GuiHide (ZEK::ZC_GUI_OBJECT* object, float time, float delay)
    : ZCBot (delay), time (time), object (object)
{
}

ZCBot_GuiHide* ZCBot_GuiHide::fromProperties (const ZCPropertyMap& description, ZEK::ZC_GUI_OBJECT* object)
{
    return new ZCBot_GuiHide (object, description.lookup ("time").asFloat (), description.lookup ("delay").asFloat ());
}

void ZCBot_GuiHide::start ()
{
    if (!object)
        return;
    // Without a child the next tick finds the list empty and ends the bot. With a time of 0.5 the
    // fade keeps tick at 0 until it is gone.
    if (time <= 0.0f)
    {
        object->setAlphaRecursive (0.0f);
        object->setVisible (false);
        return;
    }
    object->setVisible (true);
    object->setAlphaRecursive (1.0f);
    children.add (fade (object, time, 1.0f, 0.0f));
}

int ZCBot_GuiHide::tick (float)
{
    if (!children.empty ())
        return 0;
    // The fade changes alpha alone, so visibility is switched off here.
    if (object)
        object->setVisible (false);
    return ZEK::MSG_RESULT_DELETE;
}

void ZCBot_GuiHide::finishNow ()
{
    children.clear ();
    if (!object)
        return;
    object->setAlphaRecursive (0.0f);
    object->setVisible (false);
}

namespace ZEK
{
namespace
{
void reportBot (const std::string& windowName, const std::string& type, int id, const char* what)
{
    setErrorText ("window \"" + windowName + "\": bot \"" + type + "\": element " + std::to_string (id) + " " + what);
}

// Expects move, move_loop or animation: what is neither of the two moves is treated as an
// animation. The element is looked up first, so a wrong id is reported alike for the three types.
// The image check follows the moves, which need just a transform.
ZC_BASE* buildOne (ZC_GUI_CONTAINER& gui, const ZCPropertyMap& description, const std::string& type,
                   const std::string& windowName)
{
    const int id = description.lookup ("gui").asInt ();
    ZC_GUI_OBJECT* element = gui.findById (id);
    if (!element)
    {
        reportBot (windowName, type, id, "does not exist");
        return nullptr;
    }
    if (type == "move")
        return ZCBot_Move::fromProperties (description, element->transform);
    if (type == "move_loop")
        return ZCBot_MoveLoop::fromProperties (description, element->transform);
    auto* image = dynamic_cast<ZC_GUI_IMAGE*> (element);
    if (!image)
    {
        reportBot (windowName, type, id, "is no image");
        return nullptr;
    }
    return ZCBot_Animation::fromProperties (description, image->getAnimation ());
}
}

void buildWindowBots (ZC_BASE_LIST& bots, ZC_GUI_CONTAINER& gui, const std::vector<ZCPropertyMap>& descriptions,
                      const std::string& windowName)
{
    bots.clear ();
    for (const ZCPropertyMap& description : descriptions)
    {
        const std::string& type = description.lookup ("type").asString ();
        if (type == "move" || type == "move_loop" || type == "animation")
        {
            bots.add (buildOne (gui, description, type, windowName));
            continue;
        }
        const bool show = type == "show";
        if (!show && type != "hide")
            continue;
        // With type show and ids 3|5|9, where 5 names no element, 3 and 9 get a bot with the same
        // time and delay, and 5 gives an error text. A show bot hides its element already here, in
        // its constructor.
        for (const std::string& part : splitString (description.lookup ("gui").asString (), '|', true))
        {
            const int id = stringToInt (part);
            ZC_GUI_OBJECT* element = gui.findById (id);
            if (!element)
                reportBot (windowName, type, id, "does not exist");
            else if (show)
                bots.add (ZCBot_GuiShow::fromProperties (description, element));
            else
                bots.add (ZCBot_GuiHide::fromProperties (description, element));
        }
    }
}
}
