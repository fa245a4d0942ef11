/*
 * Creates the platform objects, runs the game through its callbacks in a rate-limited loop, and
 * deletes the objects again. init comes before run, which returns at once without input or
 * renderer. A pass first tries a tick, which calls the game and then pumps messages, and draws
 * only if that tick went through and running is still set. runOneFrame performs one such pass on
 * request, while a separate thread updates the sound device.
 */
#include "engine/platform/application.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "engine/data/property_map.h"
#include "engine/io/repository.h"
#include "engine/media/renderer.h"
#include "engine/media/sound_device.h"
#include "engine/os/video.h"
#include "engine/shell/input.h"
#include "engine/shell/native_window.h"
#include "engine/shell/services.h"
#include "engine/shell/thread.h"

ZCApplication* g_app = nullptr;

namespace
{
const char* const kNoSoundText =
    "No sound device has been detected. The game will continue without audio.";

// Deleting null does nothing, so this also suits objects that were never created. Clearing the
// pointer matters because tick, draw and releaseResource test these globals before using them.
template <class T>
void deleteGlobal (T*& object)
{
    delete object;
    object = nullptr;
}
}

ZCApplication* ZCApplication::instance ()
{
    static ZCApplication application;
    return &application;
}

int ZCApplication::init (const char* title)
{
    this->title = title ? title : "";

    g_input = new ZCInput;

    // The window comes before the renderer, whose init needs its handle.
    g_window = new ZCNativeWindow;
    g_window->width = windowSize.x;
    g_window->height = windowSize.y;
    g_window->create (this->title.c_str ());
    g_window->storeScreenSize (screenSize);

    g_renderer = new ZCRenderer;
    // A renderer that cannot start (no window, no device) is a failed start:
    // going on would run the game against a dead renderer.
    if (g_renderer->init (g_window->getHandle (), 0.1f, 0.0f) != 1)
    {
        std::cerr << "The renderer could not be started; the game cannot run.\n";
        // Input, window and renderer remain allocated at this point; shutdown deletes them.
        return -1;
    }
    // Called on the renderer directly, since this class's own setDisplayMode returns early when
    // the settings have not changed.
    g_renderer->setDisplayMode (windowSize.x, windowSize.y, fullscreen, useDesktopResolution);

    g_frameTimer = new ZCFrameTimer;
    g_frameTimer->output = &g_frameTime;

    g_soundDevice = new ZCSoundDevice;
    if (g_soundDevice->open () != 1)
        g_window->showMessage ("Warning", kNoSoundText);

    g_repository = new ZCResourceRepository;

    // Frees callbacks left in these slots before new ones take their place.
    deleteGlobal (g_onResourceRelease);
    deleteGlobal (g_onOneFrame);
    g_onResourceRelease = ZCCallback::create (&ZCApplication::releaseResource, nullptr, 0);
    g_onOneFrame = ZCCallback::create (&ZCApplication::runOneFrame, nullptr, 0);

    // Comes last so that the game's own start finds all the objects above in place.
    return ZCCallback::call (g_onInit, 0);
}

void ZCApplication::run ()
{
    if (!g_input || !g_renderer)
        return;

    soundThread = ZCThread::start (&ZCApplication::soundThreadMain, nullptr);
    // Set before the start callback, so that a callback which clears it ends the run before the
    // first pass.
    running = true;
    ZCCallback::call (g_onRunStart, 0);

    while (running)
    {
        tick ();
        // A pass without a tick draws nothing: otherwise the draw would count
        // the last tick's frame time a second time and game time would run
        // ahead of real time.
        if (running && ticked ())
            draw ();
    }

    ZCCallback::call (g_onRunEnd, 0);
}

bool ZCApplication::limitTickRate ()
{
    // Time is added even without a limit, because tick uses the total to measure the tick rate.
    tickTimeAccumulator += tickTimer.tick ();
    if (tickRateLimit == 0)
        return true;

    // The end of the next tick's slot, in seconds since the count restarted. With a limit of 4 and
    // one tick counted, the slot is 2 * 0.25 = 0.5; at 0.25 seconds the pass sleeps 250 ms and
    // returns false. The following pass then measures the time slept.
    const float slot = static_cast<float> (tickCount + 1) * (1.0f / static_cast<float> (tickRateLimit));
    if (slot > tickTimeAccumulator)
    {
        ZEK::sleepMs (static_cast<uint32_t> ((slot - tickTimeAccumulator) * 1000.0f));
        return false;
    }
    return true;
}

int ZCApplication::tick ()
{
    lastPassTicked = false;
    if (!limitTickRate ())
        return 0;
    lastPassTicked = true;

    tickCount += 1;
    // After at least a second the count becomes the measured rate and both restart from zero. At a
    // limit of 4, the fourth tick has its slot at 1.0, so it closes the second with a rate of 4.
    if (tickTimeAccumulator >= 1.0f)
    {
        measuredTickRate = tickCount;
        tickTimeAccumulator = 0.0f;
        tickCount = 0;
    }

    if (g_frameTimer)
        g_frameTimer->tick ();
    ZCCallback::call (g_onTick, 0);
    // Ageing sits between the game's tick, which has now seen the keys, and the pump that brings
    // in new messages.
    if (g_input)
        g_input->ageKeys ();
    ZEK::pumpMessages (g_input, g_window);
    return 0;
}

void ZCApplication::draw ()
{
    drawTimeAccumulator += g_frameTime;

    if (drawRateLimit > 0)
    {
        // Works like the tick's slot, but an early pass returns without sleeping, and the time
        // already added counts towards the next one.
        const float slot = static_cast<float> (drawCount + 1) * (1.0f / static_cast<float> (drawRateLimit));
        if (slot > drawTimeAccumulator)
            return;
    }

    if (!g_renderer || g_renderer->beginFrame () != 1)
        return;

    // Counted only once beginFrame has succeeded, so a frame that could not begin does not raise
    // the measured rate.
    drawCount += 1;
    if (drawTimeAccumulator >= 1.0f)
    {
        measuredDrawRate = drawCount;
        drawTimeAccumulator = 0.0f;
        drawCount = 0;
    }

    ZCCallback::call (g_onFrame, 0);
    g_renderer->endFrame ();
}

int ZCApplication::soundThreadMain (void*)
{
    while (!ZCThread::currentStopRequested ())
    {
        if (g_soundDevice)
            g_soundDevice->update ();
        ZEK::sleepMs (10);
    }
    return 0;
}

void ZCApplication::setDisplayMode (int width, int height, bool fullscreen, bool useDesktopResolution)
{
    // The new mode is not even recorded: the main thread applies it again
    // when it selects the player at the switch.
    if (os::offMainThread ("ZCApplication::setDisplayMode"))
        return;
    if (width == windowSize.x && height == windowSize.y && fullscreen == this->fullscreen &&
        useDesktopResolution == this->useDesktopResolution)
        return;

    // The settings are recorded even before the window and renderer exist; init then creates both
    // from them.
    windowSize = ZS_POINTi (width, height);
    this->fullscreen = fullscreen;
    this->useDesktopResolution = useDesktopResolution;

    if (g_window)
        g_window->setMode (width, height, fullscreen, useDesktopResolution);
    if (g_renderer)
        g_renderer->setDisplayMode (width, height, fullscreen, useDesktopResolution);
}

int ZCApplication::shutdown ()
{
    // The sound thread holds the sound lock while it updates; it must be gone
    // before the device it updates is closed.
    if (soundThread)
    {
        soundThread->kill ();
        soundThread = nullptr;
    }

    // The renderer was started on the window's handle, so it goes before the window.
    deleteGlobal (g_input);
    deleteGlobal (g_renderer);
    deleteGlobal (g_window);
    deleteGlobal (g_frameTimer);

    if (g_soundDevice)
    {
        g_soundDevice->close ();
        deleteGlobal (g_soundDevice);
    }

    deleteGlobal (g_repository);
    deleteGlobal (g_commandLine);
    // These are the two callbacks init made. The slots filled by ZCMainRegistrar are left as they
    // are.
    deleteGlobal (g_onResourceRelease);
    deleteGlobal (g_onOneFrame);
    return 1;
}

int ZCApplication::defaultClose (intptr_t)
{
    ZEK::endProcess (-100500);
}

int ZCApplication::runOneFrame (intptr_t)
{
    // A callback is a plain function without an object, so it fetches the one instance.
    ZCApplication* app = instance ();
    if (!app->running)
        return -109;
    app->tick ();
    // The tick may itself have ended the run, so the flag is read again before drawing.
    if (!app->running)
        return -109;
    if (app->ticked ())
        app->draw ();
    return 1;
}

int ZCApplication::releaseResource (intptr_t handle)
{
    if (!g_repository)
        return 0;
    ZCResource* entry = g_repository->findEntryByHandle (reinterpret_cast<void*> (handle));
    if (!entry)
        return 0;
    // Entries of other types are left alone; the result is 0 whether or not anything was released.
    switch (static_cast<int> (entry->type))
    {
    case 2: // texture
        g_repository->releaseTexture (static_cast<ZS_TEXTURE*> (entry->handle));
        break;
    case 4: // XML document
    case 5: // raw data
        g_repository->release (entry->handle);
        break;
    default:
        break;
    }
    return 0;
}

void ZCApplication::parseCommandLine (int argc, char** argv, ZCPropertyMap& map)
{
    bool pending = false;
    std::string key;
    for (int i = 0; i < argc; ++i)
    {
        const char* argument = argv[i];
        if (argument[0] == '-')
        {
            // A key followed by another key is a flag. For "-w 800 -full -x", w becomes "800",
            // full becomes true when "-x" arrives, and x becomes true after the loop. A value
            // beginning with "-", such as -5, is therefore read as a key, and a value with no key
            // before it is dropped.
            if (pending)
                map.setBool (key, true);
            key = argument + 1;
            pending = true;
        }
        else if (pending)
        {
            map.setString (key, argument);
            pending = false;
        }
    }
    if (pending)
        map.setBool (key, true);
}

ZCMainRegistrar::ZCMainRegistrar (MainFunction gameMain, const char* t1, const char* t2)
    : text1 (t1 ? t1 : ""), text2 (t2 ? t2 : "")
{
    g_onMain = ZCCallback::create (gameMain, nullptr, 0);
    // The close slot starts with a handler that ends the process.
    g_onClose = ZCCallback::create (&ZCApplication::defaultClose, nullptr, 0);
}
