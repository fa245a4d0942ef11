// The base of every screen, dialog, panel and HUD element: a window read from
// an XML description owns a GUI tree, an optional full-screen background, the
// objects its subclass adds and the bots its description names. It is shown
// and hidden with a slide or a fade between placements computed from its
// position type, tells its subclass about each step through virtual hooks
// and its owner through plain callbacks, and is driven (update, draw, input)
// by its window manager while the manager holds it open.
//
// Windows are built, loaded and restored on the loader thread and then used
// by one thread at a time; only the screen size is shared.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/object_list.h"
#include "engine/data/callback.h"
#include "engine/data/math.h"
#include "engine/data/property_map.h"

class ZCWindowManager;

namespace ZEK
{
class G_SPRITE;
class ZC_GUI_CONTAINER;
struct ZS_GUI_EVENT_RECORD;
}

// Where a window is: a transform, and its position as fractions of the
// screen size.
struct ZS_PLACEMENTf
{
    ZS_TRANSFORM transform; // identity, no parent
    float relX = 0.0f;
    float relY = 0.0f;

    // relX, relY := x, y; the position := (x * screen width, y * screen
    // height), z kept (the screen size of ZCWindow::setScreenSize).
    void setRelative (float x, float y);
};

class ZCWindow
{
public:
    // How a window comes and goes ("_typeOpen", "_typeClose").
    enum SH_TYPE
    {
        SH_NONE = 0,       // any other text: at once
        SH_FADE = 1,       // the GUI's alpha 0 to 1, or 1 to 0
        SH_MOVE_UP = 2,    // in from below, out upwards
        SH_MOVE_DOWN = 3,  // in from above, out downwards
        SH_MOVE_LEFT = 4,  // in from the right, out to the left
        SH_MOVE_RIGHT = 5, // in from the left, out to the right
        SH_MOMENTAL = 6,   // a move from where the window is to its rest (and its close end, the same)
    };
    // What "_position" means ("_typePos").
    enum POS_TYPE
    {
        POS_MIDDLE_SCREEN = 0, // ignored: the window rests at the screen's middle
        POS_IN_PIX = 1,        // pixels
        POS_RELATIVE = 2,      // any other text: fractions of the screen size
    };
    // The lifecycle callbacks' indices.
    enum LIFECYCLE_CALLBACK
    {
        LC_SHOW_BEGIN = 0,
        LC_SHOW_STARTED = 1,
        LC_SHOWN = 2,
        LC_HIDE_BEGIN = 3,
        LC_HIDE_STARTED = 4,
        LC_HIDDEN = 5,
        LC_INPUT_DISABLED = 6,
        LC_INPUT_ENABLED = 7,
        LC_COUNT = 8,
    };

    using LifecycleFunction = void (*) (void* context);
    using ClickFunction = void (*) (void* context, int controlId);
    using ClickSoundFunction = void (*) (void* context, const std::string& soundName);

    // The defaults below; a GUI container and a window transform, which is
    // the parent of the GUI root's transform. Acquires nothing.
    ZCWindow ();
    virtual ~ZCWindow ();
    ZCWindow (const ZCWindow&) = delete;
    ZCWindow& operator= (const ZCWindow&) = delete;

    // The logical screen that relative positions and the background refer
    // to; 1024 x 768 until set. Shared by all windows.
    static void setScreenSize (int width, int height);
    static int screenWidth ();
    static int screenHeight ();

    // Exact, case-sensitive names; SH_NONE / POS_RELATIVE for any other text.
    static int parseShowType (const char* text);
    static int parsePositionType (const char* text);
    // A show or hide time (or delay) its bots can finish in: finite, not negative and
    // below FLT_MAX (where the number reader stops a value beyond a float's
    // range). A description's other times count as 0, so that a typo cannot
    // keep a window in its transition, its input blocked, for ever.
    static bool isTransitionTime (float seconds);
    static float parseTransitionTime (const char* text);

    // Reads the description (root element of a window description), then
    // computes the placements; the window then sits at openStart. Called
    // once, right after construction. Nothing of the document is kept: the
    // hooks get its nodes only during this call.
    void load (const pugi::xml_node& root);

    ZEK::ZC_GUI_CONTAINER* getGui () const { return gui; }
    const std::string& getName () const { return name; }
    bool isLoaded () const { return loaded != 0; }
    bool isModal () const { return modal != 0; }
    bool isShown () const { return shown != 0; }
    // The sound the description's "sounds" give the control; "" for none.
    std::string getClickSound (int controlId) const;

    void setManager (ZCWindowManager* owner) { manager = owner; }
    // The owner's callbacks, each called only when its function is set,
    // with its own context. The click callback is stored only for
    // GUI_EVENT_CLICK (8); a lifecycle index outside 0..7 is ignored.
    void setEventCallback (int eventType, void* context, ClickFunction fn);
    void setLifecycleCallback (int which, void* context, LifecycleFunction fn);
    // The callback's context and function, cleared here: a window that
    // calls it itself calls it once however often it was set. Both null for
    // an index outside 0..7 or when none is set.
    std::pair<void*, LifecycleFunction> takeLifecycleCallback (int which);
    void setClickSoundCallback (void* context, ClickSoundFunction fn);
    // While set the three input operations ignore input.
    void setInputLocked (bool value) { inputLocked = value ? 1 : 0; }

    // Appends to childObjects, which owns it; removeObject hands it back
    // without deleting it.
    void addObject (ZEK::ZC_BASE* object);
    void removeObject (ZEK::ZC_BASE* object);

    // Only when not shown: the show animation (immediate: at rest at once),
    // the background's colour fade, the window bots started afresh.
    void show (bool immediate);
    // Only when shown (also while a hide runs, which then starts again):
    // the show's animation bots are dropped and the hide animation starts.
    void hide (bool immediate);
    // Only when not loaded: the GUI's and the background's textures and
    // fonts, MSG_ACTIVATE to childObjects, onResourcesLoaded.
    void loadResources ();
    // Only when loaded. During a show or hide, unless now, the unload waits
    // for the end of the next hide. Gives the resources back, MSG_DEACTIVATE
    // to childObjects, onResourcesUnloaded, then the repository's garbage
    // collection.
    void unloadResources (bool now);
    void refresh () { onRefresh (); }
    // The window lies at or above (enable) or below (disable) the topmost
    // modal window. enableInput first runs a mouse-move pass.
    void enableInput ();
    void disableInput ();
    // The fade bots' setter: the alpha of the whole GUI of window.
    static int applyFadeAlpha (void* window, const float* alpha);

    // Background (own transform only), GUI by levels, childObjects, onDraw.
    virtual void draw ();
    // A key or mouse button (1 left, 2 right, 4 middle) went down: -109
    // during a show or hide (the key counts as taken), 0 while input is
    // locked, else the GUI's event record's address (0 for none); a click
    // calls onButton.
    virtual intptr_t onKeyDown (int key);
    // Null during a transition or while locked; else the GUI's record. A
    // click calls the click-sound callback, onButton, the click callback.
    virtual ZEK::ZS_GUI_EVENT_RECORD* onKeyUp (int key);
    virtual ZEK::ZS_GUI_EVENT_RECORD* onMouseMove ();
    // One frame: 0 once hidden (the manager drops the window), else 2.
    virtual int update ();

    // The hooks, empty here.
    virtual void onLoad (const pugi::xml_node& root) { (void) root; }     // root read, GUI not built yet
    virtual void onGuiLoaded (const pugi::xml_node& gui) { (void) gui; }  // look controls up here
    virtual void onSettings (const pugi::xml_node& settings) { (void) settings; }
    virtual void onShowBegin () {}
    virtual void onShowStarted () {}
    virtual void onShown () {}
    virtual void onHideBegin () {}
    virtual void onHideStarted () {}
    virtual void onHidden () {}
    virtual void onInputDisabled () {}
    virtual void onInputEnabled () {}
    virtual void onRefresh () {}
    virtual void onResourcesLoaded () {}
    virtual void onResourcesUnloaded () {}
    virtual void onDraw () {}
    virtual void onUpdate () {}
    virtual void onSecond () {}            // each time a second of frames has passed
    // A named message; nothing in the engine sends one.
    virtual void onMessage (const std::string& message, const std::string& argument)
    {
        (void) message;
        (void) argument;
    }
    // A GUI element was clicked.
    virtual void onButton (int controlId) = 0;

    // The state, readable by subclasses and tools. Flags are 0 or 1.
    ZCWindowManager* manager = nullptr;
    ZEK::ZC_GUI_CONTAINER* gui;                  // owned
    ZEK::ZS_GUI_EVENT_RECORD* lastEvent = nullptr; // what the last input pass produced
    ZEK::G_SPRITE* background = nullptr;         // owned; null without a "background"
    std::string name = "gWidnow";
    ZS_PLACEMENTf* windowTransform;              // owned; the GUI root hangs under it
    ZS_PLACEMENTf openStart;                     // where a show starts
    ZS_PLACEMENTf normal;                        // where the window rests
    ZS_PLACEMENTf closeEnd;                      // where a hide ends
    ZEK::ZC_BASE_LIST windowBots;                // built from botDescriptions at each show
    ZEK::ZC_BASE_LIST childObjects;              // subclasses' objects: input, resources, update, draw
    int typeOpen = SH_MOVE_DOWN;
    int typeClose = SH_MOVE_DOWN;
    int typePos = POS_MIDDLE_SCREEN;
    uint8_t hidden = 0;        // the hide has finished
    uint8_t modal = 0;
    uint8_t shown = 0;         // from show until the hide has finished
    uint8_t loaded = 0;        // resources restored
    uint8_t inTransition = 0;  // a show or hide animation runs
    uint8_t unloadPending = 0; // an unload waits for the end of a hide
    uint8_t inputLocked = 0;
    uint32_t layer = 0;        // the manager orders open windows by it, highest on top
    float timeShow = 0.5f;     // seconds
    float timeHide = 0.5f;
    float delayShow = 0.0f;
    float delayHide = 0.0f;
    ZS_COLORb startColor;      // the background's colour at the start and the end of a show
    ZS_COLORb endColor;
    std::vector<ZCPropertyMap> botDescriptions; // one per "bots" child, in file order
    ZEK::ZC_BASE_LIST showHideBots;             // the animation bots of show and hide
    ZCCallback hideFinished;                    // fired by the hide's and the show's sleep bots
    ZCCallback showFinished;
    std::map<int, std::string> sounds;          // control id -> click sound
    float secondAccumulator = 0.0f;

protected:
    // The description's attributes and children (onLoad after the
    // attributes), then the placements.
    void readDescription (const pugi::xml_node& root);
    void computePlacement ();
    // windowBots rebuilt from botDescriptions.
    void startBots ();
    // The show has ended: at rest, onShown, LC_SHOWN.
    void finishShow ();
    // The hide has ended (nothing when the window is no longer shown):
    // hidden, back at openStart, onHidden, LC_HIDDEN, then a waiting unload.
    void finishHide ();

private:
    void readBackground (const pugi::xml_node& element);
    void readSounds (const pugi::xml_node& element);
    void callLifecycle (int which);
    void releaseNow ();
    static int onShowFinished (intptr_t window);
    static int onHideFinished (intptr_t window);

    struct Lifecycle
    {
        void* context = nullptr;
        LifecycleFunction function = nullptr;
    };
    void* clickContext = nullptr;
    ClickFunction clickFunction = nullptr;
    Lifecycle lifecycleCallbacks[LC_COUNT];
    void* clickSoundContext = nullptr;
    ClickSoundFunction clickSoundFunction = nullptr;
};
