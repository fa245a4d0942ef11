// The small animations a window description names under "bots": elements
// that slide in, slide back and forth, play their frame animation, or fade
// in or out while the window is shown. Each description is a property map
// (keys "type", "gui", "delay", "time", "position_begin", "position_end",
// "delay_step"); every show of the window builds its bots afresh. The fades
// are the two bots here, the rest are the engine's bots (engine/core/bots.h).
#pragma once

#include <string>
#include <vector>

#include "engine/core/bots.h"

class ZCPropertyMap;

namespace ZEK
{
class ZC_BASE_LIST;
class ZC_GUI_CONTAINER;
class ZC_GUI_OBJECT;
}

// Fades an element in: invisible and transparent from construction until
// its delay has passed, then visible with its alpha going from 0 to 1.
class ZCBot_GuiShow : public ZCBot
{
public:
    // The object (may be null: nothing is touched) becomes invisible and of
    // alpha 0 at once, so that it stays hidden during the delay.
    ZCBot_GuiShow (ZEK::ZC_GUI_OBJECT* object, float time, float delay);
    // "time" and "delay" of a description (0 when absent).
    static ZCBot_GuiShow* fromProperties (const ZCPropertyMap& description, ZEK::ZC_GUI_OBJECT* object);

    // Visible, alpha 0, and a child fade to alpha 1 over time.
    void start () override;
    // MSG_RESULT_DELETE once the fade has ended (it leaves alpha 1).
    int tick (float dt) override;
    // Visible, alpha 1; the bot ends at its next update.
    void finishNow () override;

    ZEK::ZC_GUI_OBJECT* object = nullptr; // not owned
    float time = 0.0f;                    // seconds of the fade
};

// Fades an element out once its delay has passed; it ends invisible.
class ZCBot_GuiHide : public ZCBot
{
public:
    // Changes nothing yet.
    ZCBot_GuiHide (ZEK::ZC_GUI_OBJECT* object, float time, float delay);
    static ZCBot_GuiHide* fromProperties (const ZCPropertyMap& description, ZEK::ZC_GUI_OBJECT* object);

    // A time of 0 or less: alpha 0 and invisible at once. Otherwise the
    // object is made visible (an earlier showing of the window may have
    // left it hidden) at alpha 1, and a child fades it to 0 over time.
    void start () override;
    // 0 while the fade runs; then the object becomes invisible and the
    // answer is MSG_RESULT_DELETE.
    int tick (float dt) override;
    // Alpha 0, invisible; the bot ends at its next update.
    void finishNow () override;

    float time = 0.0f;
    ZEK::ZC_GUI_OBJECT* object = nullptr; // not owned
};

namespace ZEK
{
// Clears bots (deleting what it held) and adds one bot per description, in
// order, on the elements of gui. By "type" (exact): "move" and "move_loop"
// act on the transform of the element whose id is "gui", "animation" on the
// animation of that element, which must be an image; "show" and "hide" on
// every element named by "gui", ids separated by '|'. Other types build
// nothing. A "gui" id that names no element, or an animation target that is
// no image, builds no bot and gives one error text (ZEK::setErrorText)
// naming the window, the type and the id.
void buildWindowBots (ZC_BASE_LIST& bots, ZC_GUI_CONTAINER& gui, const std::vector<ZCPropertyMap>& descriptions,
                      const std::string& windowName);
}
