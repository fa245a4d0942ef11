/*
 * Runs a window's life from its XML description to the release of its resources. load fills the
 * fields and computes the start, rest and end placements. show and hide queue their animation in
 * showHideBots, together with a sleep bot whose callback ends the transition; update drives these
 * bots, so without it no show or hide finishes. The flags shown, hidden, inTransition and loaded
 * decide which calls take effect: a transition blocks input, and an unforced unload then waits for
 * finishHide. Each hook runs before the owner's matching lifecycle callback.
 */
#include "engine/ui/window.h"

#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "engine/core/bots.h"
#include "engine/core/callback_bots.h"
#include "engine/data/strings.h"
#include "engine/io/repository.h"
#include "engine/media/sprite.h"
#include "engine/shell/framework_state.h"
#include "engine/ui/gui_loader.h"
#include "engine/ui/gui_object.h"
#include "engine/ui/window_bots.h"
#include "engine/ui/window_manager.h"

namespace
{
// Set by the main thread, read by windows built on the loader thread.
std::atomic<int32_t> g_screenWidth {1024};
std::atomic<int32_t> g_screenHeight {768};

struct NamedType
{
    const char* text;
    int value;
};

const NamedType kShowTypes[] = {
    {"SH_FADE", ZCWindow::SH_FADE},           {"SH_MOVE_UP", ZCWindow::SH_MOVE_UP},
    {"SH_MOVE_DOWN", ZCWindow::SH_MOVE_DOWN}, {"SH_MOVE_LEFT", ZCWindow::SH_MOVE_LEFT},
    {"SH_MOVE_RIGHT", ZCWindow::SH_MOVE_RIGHT}, {"SH_MOMENTAL", ZCWindow::SH_MOMENTAL},
};
}

// On a 1024 by 768 screen (0.5, 0.5) becomes (512, 384). The pixels are computed now, so a later
// setScreenSize does not move placements already set.
void ZS_PLACEMENTf::setRelative (float x, float y)
{
    relX = x;
    relY = y;
    transform.position.x = x * float (g_screenWidth.load ());
    transform.position.y = y * float (g_screenHeight.load ());
}

// Everything in the GUI hangs under windowTransform, so moving that one transform slides the whole
// window. Both callbacks carry this window's address, which the static finish functions cast back.
ZCWindow::ZCWindow () : gui (new ZEK::ZC_GUI_CONTAINER), windowTransform (new ZS_PLACEMENTf)
{
    gui->root->transform->parent = &windowTransform->transform;
    hideFinished.context = reinterpret_cast<intptr_t> (this);
    hideFinished.function = &ZCWindow::onHideFinished;
    showFinished.context = reinterpret_cast<intptr_t> (this);
    showFinished.function = &ZCWindow::onShowFinished;
}

ZCWindow::~ZCWindow ()
{
    // The bots point into the GUI, the background and the window transform.
    showHideBots.clear ();
    windowBots.clear ();
    childObjects.clear ();
    delete background;
    delete gui;
    delete windowTransform;
}

void ZCWindow::setScreenSize (int width, int height)
{
    g_screenWidth = width;
    g_screenHeight = height;
}

int ZCWindow::screenWidth ()
{
    return g_screenWidth.load ();
}

int ZCWindow::screenHeight ()
{
    return g_screenHeight.load ();
}

int ZCWindow::parseShowType (const char* text)
{
    if (text)
        for (const NamedType& type : kShowTypes)
            if (std::strcmp (type.text, text) == 0)
                return type.value;
    return SH_NONE;
}

int ZCWindow::parsePositionType (const char* text)
{
    if (text && std::strcmp (text, "POS_MIDDLE_SCREEN") == 0)
        return POS_MIDDLE_SCREEN;
    if (text && std::strcmp (text, "POS_IN_PIX") == 0)
        return POS_IN_PIX;
    return POS_RELATIVE;
}

bool ZCWindow::isTransitionTime (float seconds)
{
    return std::isfinite (seconds) && seconds >= 0.0f && seconds < FLT_MAX;
}

float ZCWindow::parseTransitionTime (const char* text)
{
    const float seconds = ZEK::stringToFloat (text ? text : "");
    return isTransitionTime (seconds) ? seconds : 0.0f;
}

void ZCWindow::load (const pugi::xml_node& root)
{
    readDescription (root);
    computePlacement ();
}

void ZCWindow::readDescription (const pugi::xml_node& root)
{
    if (pugi::xml_attribute a = root.attribute ("_name"))
        name = a.value ();
    if (pugi::xml_attribute a = root.attribute ("_typeOpen"))
        typeOpen = parseShowType (a.value ());
    if (pugi::xml_attribute a = root.attribute ("_typeClose"))
        typeClose = parseShowType (a.value ());
    if (pugi::xml_attribute a = root.attribute ("_typePos"))
        typePos = parsePositionType (a.value ());
    // One show time serves both directions until _timeHide replaces the second: 0.3 alone gives
    // 0.3 and 0.3, a further _timeHide of 0.1 gives 0.3 and 0.1. Both tests need the types, which
    // is why those are read first.
    if (pugi::xml_attribute a = root.attribute ("_timeShow"); a && typeOpen != SH_NONE)
        timeShow = timeHide = parseTransitionTime (a.value ());
    if (pugi::xml_attribute a = root.attribute ("_timeHide"); a && typeClose != SH_NONE)
        timeHide = parseTransitionTime (a.value ());
    if (pugi::xml_attribute a = root.attribute ("_delayHide"))
        delayHide = parseTransitionTime (a.value ());
    if (pugi::xml_attribute a = root.attribute ("_delayShow"))
        delayShow = parseTransitionTime (a.value ());
    if (pugi::xml_attribute a = root.attribute ("_modal"))
        modal = ZEK::guiBool (a.value ()) ? 1 : 0;
    if (pugi::xml_attribute a = root.attribute ("layer"))
        layer = ZEK::stringToUint (a.value ());
    // Read after layer, so _layer wins when a description has both.
    if (pugi::xml_attribute a = root.attribute ("_layer"))
        layer = ZEK::stringToUint (a.value ());
    if (pugi::xml_attribute a = root.attribute ("_position"))
    {
        ZS_VECTOR2f position;
        position.parse (a.value ());
        if (typePos == POS_IN_PIX)
        {
            // The relative position is derived, so that slides and the
            // return after a hide keep the pixel position.
            normal.transform.setPosition (position.x, position.y, 0.0f);
            normal.relX = position.x / float (screenWidth ());
            normal.relY = position.y / float (screenHeight ());
        }
        else if (typePos == POS_RELATIVE)
            normal.setRelative (position.x, position.y);
    }

    // The hook sees the attributes' values but a GUI not yet read. It runs before
    // computePlacement, so a type it changes still shapes the placements.
    onLoad (root);

    if (pugi::xml_node guiElement = root.child ("GUI"))
    {
        ZEK::loadGui (gui, guiElement, nullptr);
        onGuiLoaded (guiElement);
    }
    if (pugi::xml_node element = root.child ("background"))
        readBackground (element);
    if (pugi::xml_node bots = root.child ("bots"))
        for (pugi::xml_node bot = bots.first_child (); bot; bot = bot.next_sibling ())
            if (bot.type () == pugi::node_element)
            {
                botDescriptions.emplace_back ();
                botDescriptions.back ().loadFromXml (bot);
            }
    if (pugi::xml_node element = root.child ("sounds"))
        readSounds (element);
    pugi::xml_node settings = root.child ("settings");
    if (!settings)
        settings = root.child ("SETTINGS");
    if (settings)
        onSettings (settings);
}

void ZCWindow::readBackground (const pugi::xml_node& element)
{
    delete background;
    background = new ZEK::G_SPRITE (std::string (element.child_value ()));
    if (pugi::xml_attribute a = element.attribute ("START_COLOR"))
        startColor.parse (a.value ());
    if (pugi::xml_attribute a = element.attribute ("END_COLOR"))
        endColor.parse (a.value ());
    if (pugi::xml_attribute a = element.attribute ("SIZE"))
    {
        ZS_VECTOR2f size;
        size.parse (a.value ());
        background->setSize (size);
    }
    background->setColor (startColor.argb);
    // Half the logical screen, whatever the desktop is.
    background->transform->setPosition (float (screenWidth ()) / 2.0f, float (screenHeight ()) / 2.0f, 0.0f);
    background->setHotSpot (ZEK::HS_MID, 0.0f, 0.0f);
}

// An id that occurs twice keeps the sound read last.
void ZCWindow::readSounds (const pugi::xml_node& element)
{
    // From the first "item" on, every following element counts, whatever its name.
    for (pugi::xml_node item = element.child ("item"); item; item = item.next_sibling ())
        if (item.type () == pugi::node_element)
            sounds[ZEK::stringToInt (item.attribute ("id").value ())] = item.attribute ("sound").value ();
}

// A slide covers twice the rest's own fraction. With the rest at 0.5 on a screen 768 high,
// SH_MOVE_UP opens from 1.5, which is 1152 pixels, stops at 384 and closes at -0.5, which is -384.
// Types that do not slide use the rest for both ends.
void ZCWindow::computePlacement ()
{
    if (typePos == POS_MIDDLE_SCREEN)
        normal.setRelative (0.5f, 0.5f);
    const float x = normal.relX, y = normal.relY;
    switch (typeOpen)
    {
    case SH_MOVE_UP: openStart.setRelative (x, 3.0f * y); break;
    case SH_MOVE_DOWN: openStart.setRelative (x, -y); break;
    case SH_MOVE_LEFT: openStart.setRelative (3.0f * x, y); break;
    case SH_MOVE_RIGHT: openStart.setRelative (-x, y); break;
    default: openStart = normal; break;
    }
    switch (typeClose)
    {
    case SH_MOVE_UP: closeEnd.setRelative (x, -y); break;
    case SH_MOVE_DOWN: closeEnd.setRelative (x, 3.0f * y); break;
    case SH_MOVE_LEFT: closeEnd.setRelative (-x, y); break;
    case SH_MOVE_RIGHT: closeEnd.setRelative (3.0f * x, y); break;
    default: closeEnd = normal; break;
    }
    // The window waits where its first slide starts. setRelative changes only the position, so the
    // transform's other values stay as they are.
    windowTransform->setRelative (openStart.relX, openStart.relY);
}

std::string ZCWindow::getClickSound (int controlId) const
{
    auto found = sounds.find (controlId);
    return found != sounds.end () ? found->second : std::string ();
}

void ZCWindow::setEventCallback (int eventType, void* context, ClickFunction fn)
{
    if (eventType != ZEK::GUI_EVENT_CLICK)
        return;
    clickContext = context;
    clickFunction = fn;
}

void ZCWindow::setLifecycleCallback (int which, void* context, LifecycleFunction fn)
{
    if (which < 0 || which >= LC_COUNT)
        return;
    lifecycleCallbacks[which].context = context;
    lifecycleCallbacks[which].function = fn;
}

// The slot is emptied before the caller runs the function, so a callback that stores a new one in
// the same slot does not lose it afterwards.
std::pair<void*, ZCWindow::LifecycleFunction> ZCWindow::takeLifecycleCallback (int which)
{
    if (which < 0 || which >= LC_COUNT)
        return {nullptr, nullptr};
    Lifecycle& callback = lifecycleCallbacks[which];
    const std::pair<void*, LifecycleFunction> taken {callback.context, callback.function};
    callback = Lifecycle ();
    return taken;
}

void ZCWindow::setClickSoundCallback (void* context, ClickSoundFunction fn)
{
    clickSoundContext = context;
    clickSoundFunction = fn;
}

void ZCWindow::callLifecycle (int which)
{
    const Lifecycle& callback = lifecycleCallbacks[which];
    if (callback.function)
        callback.function (callback.context);
}

void ZCWindow::addObject (ZEK::ZC_BASE* object)
{
    childObjects.add (object);
}

void ZCWindow::removeObject (ZEK::ZC_BASE* object)
{
    childObjects.remove (object);
}

int ZCWindow::applyFadeAlpha (void* window, const float* alpha)
{
    static_cast<ZCWindow*> (window)->gui->setAlpha (*alpha);
    return 0;
}

int ZCWindow::onShowFinished (intptr_t window)
{
    reinterpret_cast<ZCWindow*> (window)->finishShow ();
    return 0;
}

int ZCWindow::onHideFinished (intptr_t window)
{
    reinterpret_cast<ZCWindow*> (window)->finishHide ();
    return 0;
}

// Clears old bots, sets the flags, queues the animation and leaves it to the sleep bot to call
// finishShow. With immediate the window is placed at once, but it still counts as in transition
// until that bot has run.
void ZCWindow::show (bool immediate)
{
    if (shown)
        return;
    // A callback that deletes every window leaves this one until the show
    // has returned.
    ZCWindowManager::Hold hold (manager);
    showHideBots.clear ();
    onShowBegin ();
    callLifecycle (LC_SHOW_BEGIN);
    // Set after the begin hook and callback, which still see a window that is not shown. hidden
    // has to go back to 0, or update would return at once and the bots would never run.
    hidden = 0;
    shown = 1;
    inTransition = 1;
    float t = timeShow;
    if (typeOpen != SH_NONE && !immediate)
    {
        if (typeOpen == SH_FADE)
        {
            // Set now and not left to the bot, so that the GUI is already invisible during
            // delayShow.
            gui->setAlpha (0.0f);
            const float from = 0.0f, to = 1.0f;
            showHideBots.add (new ZCBot_LerpTick<float> (timeShow, &from, &to, this, &applyFadeAlpha, delayShow));
        }
        else
        {
            // The GUI may come from a fade-out: a slide shows it whole.
            gui->setAlpha (1.0f);
            // The bot gets only the target: the slide starts wherever the transform stands, which
            // is openStart after load or a finished hide.
            showHideBots.add (ZEK::ZC_BOT_MOVE::create (&windowTransform->transform, timeShow, 0.0f,
                                                        normal.transform.position.x, normal.transform.position.y,
                                                        0.0f, delayShow));
        }
    }
    else
    {
        *windowTransform = normal;
        gui->setAlpha (1.0f);
        t = 0.0f;
    }
    if (background && startColor.argb != endColor.argb)
    {
        background->setColor (startColor.argb);
        showHideBots.add (ZEK::ZC_BOT_COLOR::create (background, t, endColor.argb, delayShow));
    }
    // Ends the transition together with the animation: a timeShow of 0.5 and a delayShow of 0.2
    // make it wait 0.7 seconds. An immediate show has t at 0 but still waits out delayShow.
    showHideBots.add (ZEK::ZC_BOT_SLEEP::create (nullptr, &showFinished, delayShow + t, 0));
    startBots ();
    onShowStarted ();
    callLifecycle (LC_SHOW_STARTED);
}

void ZCWindow::finishShow ()
{
    inTransition = 0;
    onShown ();
    callLifecycle (LC_SHOWN);
}

// A call during a running hide starts over: a slide goes on from the place reached, a fade begins
// again at alpha 1, and the delay and time count in full.
void ZCWindow::hide (bool immediate)
{
    if (!shown)
        return;
    ZCWindowManager::Hold hold (manager);
    onHideBegin ();
    callLifecycle (LC_HIDE_BEGIN);
    // The show's bots (or an earlier hide's) would otherwise finish the show
    // mid-hide, or pull the window back towards its rest.
    showHideBots.clear ();
    inTransition = 1;
    float t = timeHide;
    // closeEnd is copied into the existing object, so the GUI root's pointer to the transform
    // stays valid. For SH_NONE closeEnd equals the rest.
    if (typeClose == SH_NONE || immediate)
    {
        *windowTransform = closeEnd;
        t = 0.0f;
    }
    else if (typeClose == SH_FADE)
    {
        const float from = 1.0f, to = 0.0f;
        showHideBots.add (new ZCBot_LerpTick<float> (timeHide, &from, &to, this, &applyFadeAlpha, delayHide));
    }
    else
        showHideBots.add (ZEK::ZC_BOT_MOVE::create (&windowTransform->transform, timeHide, 0.0f,
                                                    closeEnd.transform.position.x, closeEnd.transform.position.y,
                                                    0.0f, delayHide));
    if (background && startColor.argb != endColor.argb)
    {
        background->setColor (endColor.argb);
        showHideBots.add (ZEK::ZC_BOT_COLOR::create (background, t, startColor.argb, delayHide));
    }
    showHideBots.add (ZEK::ZC_BOT_SLEEP::create (nullptr, &hideFinished, delayHide + t, 0));
    onHideStarted ();
    callLifecycle (LC_HIDE_STARTED);
}

// Puts the window back at openStart so that the next slide has its full way to go. A waiting
// unload comes last, so onHidden and the callback still find the resources loaded.
void ZCWindow::finishHide ()
{
    if (!shown)
        return;
    hidden = 1;
    shown = 0;
    inTransition = 0;
    windowTransform->setRelative (openStart.relX, openStart.relY);
    onHidden ();
    callLifecycle (LC_HIDDEN);
    // A callback that has just forced the unload has also cleared unloadPending, so nothing is
    // released twice.
    if (unloadPending && loaded)
        releaseNow ();
}

void ZCWindow::startBots ()
{
    ZEK::buildWindowBots (windowBots, *gui, botDescriptions, name);
}

void ZCWindow::loadResources ()
{
    if (loaded)
        return;
    loaded = 1;
    gui->restoreResources ();
    if (background)
        background->restoreTexture ();
    childObjects.broadcast (ZEK::MSG_ACTIVATE, 0, 0, 0, 0, nullptr, nullptr, 0);
    onResourcesLoaded ();
}

void ZCWindow::unloadResources (bool now)
{
    if (!loaded)
        return;
    // During a show the request outlasts the show: finishShow does not look at unloadPending, only
    // finishHide does.
    if (inTransition && !now)
    {
        unloadPending = 1;
        return;
    }
    releaseNow ();
}

// The flags are cleared first, so a hook that calls unloadResources again returns at once. The
// repository collects last, once the GUI, the background and the child objects have had their turn
// to give resources back.
void ZCWindow::releaseNow ()
{
    unloadPending = 0;
    loaded = 0;
    gui->releaseResources ();
    if (background)
        background->releaseTexture ();
    childObjects.broadcast (ZEK::MSG_DEACTIVATE, 0, 0, 0, 0, nullptr, nullptr, 0);
    onResourcesUnloaded ();
    if (g_repository)
        g_repository->collectGarbage ();
}

intptr_t ZCWindow::onKeyDown (int key)
{
    // Tested before the lock: a locked window in transition still takes the key, where onKeyUp and
    // onMouseMove return null for either state.
    if (inTransition)
        return ZEK::MSG_RESULT_STOP;
    if (inputLocked)
        return 0;
    lastEvent = gui->onKeyDown ();
    childObjects.broadcast (ZEK::MSG_MOUSE_DOWN, 0, 0, 0, key, nullptr, nullptr, 0);
    if (lastEvent && lastEvent->event == ZEK::GUI_EVENT_CLICK)
        onButton (lastEvent->id);
    return reinterpret_cast<intptr_t> (lastEvent);
}

// Only the release runs the whole click chain: sound callback, onButton, then click callback; the
// press calls onButton alone. A control without a sound still reaches the sound callback, with an
// empty name.
ZEK::ZS_GUI_EVENT_RECORD* ZCWindow::onKeyUp (int key)
{
    if (inTransition || inputLocked)
        return nullptr;
    lastEvent = gui->onKeyUp ();
    childObjects.broadcast (ZEK::MSG_MOUSE_UP, 0, 0, 0, key, nullptr, nullptr, 0);
    if (lastEvent && lastEvent->event == ZEK::GUI_EVENT_CLICK)
    {
        // Copied: the handlers may run passes that change the record.
        const int id = lastEvent->id;
        if (clickSoundFunction)
            clickSoundFunction (clickSoundContext, getClickSound (id));
        onButton (id);
        if (clickFunction)
            clickFunction (clickContext, id);
    }
    return lastEvent;
}

ZEK::ZS_GUI_EVENT_RECORD* ZCWindow::onMouseMove ()
{
    if (inTransition || inputLocked)
        return nullptr;
    // Here the child objects come before the GUI, the other way round from the key passes.
    childObjects.broadcast (ZEK::MSG_MOUSE_MOVE, 0, 0, 0, 0, nullptr, nullptr, 0);
    return lastEvent = gui->onMouseMove ();
}

// The pass brings the controls in line with the pointer before the hook runs. In a transition or
// while locked, the base onMouseMove does nothing.
void ZCWindow::enableInput ()
{
    onMouseMove ();
    onInputEnabled ();
    callLifecycle (LC_INPUT_ENABLED);
}

void ZCWindow::disableInput ()
{
    onInputDisabled ();
    callLifecycle (LC_INPUT_DISABLED);
}

void ZCWindow::draw ()
{
    if (background)
        background->draw ();
    gui->draw ();
    childObjects.draw ();
    onDraw ();
}

int ZCWindow::update ()
{
    if (hidden)
        return 0;
    // The finishes' callbacks run inside the bots' walk.
    ZCWindowManager::Hold hold (manager);
    windowBots.update ();
    showHideBots.update ();
    gui->update ();
    // The hide's sleep bot may have set hidden during the bots' update above, so it is read again:
    // the hooks and child objects are skipped and the caller learns of the end in the same frame.
    if (hidden)
        return 0;
    onUpdate ();
    childObjects.update ();
    secondAccumulator += g_frameTime;
    // The count restarts from 0 and drops the remainder: frames of 0.4 seconds reach 1.2 at the
    // third, and the 0.2 is not carried over. A single frame of 3 seconds calls onSecond once.
    if (secondAccumulator >= 1.0f)
    {
        onSecond ();
        secondAccumulator = 0.0f;
    }
    return 2;
}
