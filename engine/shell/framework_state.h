// What the framework shares with every layer below it: the platform objects
// it creates, the frame time, and the callback table through which the game
// is driven. The framework (engine/platform/application.h) writes them; the
// layers in between only read them and call the slots.
#pragma once

#include "engine/data/callback.h"

class ZCInput;
class ZCNativeWindow;
class ZCRenderer;
class ZCFrameTimer;
class ZCSoundDevice;
class ZCResourceRepository;
class ZCPropertyMap;

namespace pugi { class xml_document; }

// The platform objects; null outside the framework's init..shutdown.
extern ZCInput* g_input;
extern ZCNativeWindow* g_window;
extern ZCRenderer* g_renderer;
extern ZCFrameTimer* g_frameTimer;
extern ZCSoundDevice* g_soundDevice;
extern ZCResourceRepository* g_repository;
extern ZCPropertyMap* g_commandLine;
// Seconds between the last two ticks; every animation advances by it.
extern float g_frameTime;

// The callback table; an empty slot is skipped where the framework tests it.
extern ZCCallback* g_onMain;
extern ZCCallback* g_onInit;
extern ZCCallback* g_onTick;
extern ZCCallback* g_onFrame;
extern ZCCallback* g_onRunStart;
extern ZCCallback* g_onRunEnd;
extern ZCCallback* g_onClose;
extern ZCCallback* g_onActivate;
extern ZCCallback* g_onDeactivate;
extern ZCCallback* g_onKeyDown;
extern ZCCallback* g_onKeyUp;
extern ZCCallback* g_onMouseMove;
extern ZCCallback* g_onDeviceRestored;
extern ZCCallback* g_onResourceRelease;
extern ZCCallback* g_onOneFrame;
extern ZCCallback* g_onError;

// Calls a slot's function with its own context ("direct" calls of the window
// procedure); nothing when the slot or its function is empty.
void callDirect (ZCCallback* slot);

namespace ZEK
{
// Returns when document is not null; otherwise shows the load failure for
// fileName in a message box and ends the process with exit code -1.
void checkXmlLoaded (const pugi::xml_document* document, const char* fileName);

// Ends the process with code at once, after flushing the standard streams:
// other threads may still run (the loader, the sound thread), so no static
// destructor runs under their feet.
[[noreturn]] void endProcess (int code);
}
