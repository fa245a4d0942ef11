// The window manager: owns the windows loaded from XML descriptions, keeps
// the open ones in layer order (index 0 on top), updates and draws them,
// offers them input from the top down, shows queued popups one at a time and
// reports openings, closings and clicks as script texts to one receiver.
//
// Main thread only, no lock: the loader thread may load window lists while
// the main thread leaves the manager alone. Description documents are given
// back right after each window is loaded, so windows keep no node of them.
#pragma once

#include <deque>
#include <list>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/ui/window.h"

class ZCTextTable;
class ZCWindow_Confirm;

class ZCWindowManager
{
public:
    // Makes the window for a description's type and loads it with the root
    // element, or returns null.
    using Factory = ZCWindow* (*) (pugi::xml_document* description);
    using ScriptCallback = void (*) (void* context, std::string script);
    using ChoiceFunction = void (*) (void* context, bool yes);
    using ResultFunction = void (*) (void* context, int result);

    // texts may be null: labels then keep their texts.
    ZCWindowManager (Factory factory, ZCTextTable* texts);
    // Deletes every window.
    ~ZCWindowManager ();
    ZCWindowManager (const ZCWindowManager&) = delete;
    ZCWindowManager& operator= (const ZCWindowManager&) = delete;

    // "open." + name after a window joined openWindows, "close." + name after
    // it was dropped, "click." + name + "." + id after a key-up that a
    // window's GUI answered.
    void setScriptCallback (void* context, ScriptCallback fn);
    // Handed to each window as it is loaded; set it before loading.
    void setClickSoundCallback (void* context, ZCWindow::ClickSoundFunction fn);

    // Every child of the list's root with a "file" is loaded as a window
    // description; false without a factory. A missing or unparsable list
    // ends the process (ZEK::checkXmlLoaded).
    bool loadWindowList (const std::string& listName);
    // The registry's creator for the description's "_type", else the
    // factory's window; localised and appended to windows, neither restored
    // nor shown. Null, with "Cant create window NAME" as the error text,
    // when neither makes one. A missing or unparsable description ends the
    // process.
    ZCWindow* loadWindow (const std::string& descriptionName);
    // The registry's window for the root's "_type", loaded; null for a type
    // it lacks.
    static ZCWindow* createRegisteredWindow (pugi::xml_document* document);
    static ZCWindow* createByType (const std::string& type);

    ZCWindow* findWindow (const std::string& name) const;
    ZCWindow* findOpenWindow (const std::string& name) const;
    const std::vector<ZCWindow*>& getWindows () const { return windows; }
    const std::vector<ZCWindow*>& getOpenWindows () const { return openWindows; }

    // Restores (once) and shows the window; it joins openWindows at once, or
    // after the pass when a pass runs. A window already shown is returned
    // as it is. Null for an unknown name, as for the operations below.
    ZCWindow* show (const std::string& name, bool immediate);
    // Starts the hide of an open window, or of one waiting to open after the
    // running pass; it leaves openWindows when its hide has finished.
    ZCWindow* hide (const std::string& name, bool immediate);
    // hide on every open or waiting window; callable from inside passes.
    void hideAll (bool immediate);
    // A popup: shown now when no other waits, else when those before it
    // have been dropped. Only the first one shown uses immediate.
    ZCWindow* enqueue (const std::string& name, bool immediate);
    // show, then the choice (or the result: 1 yes, -1 no, 0 cancel)
    // callback set and the other one cleared. Null for an unknown name and
    // for a window that is no confirm window (which stays shown, without
    // callbacks).
    ZCWindow_Confirm* showConfirm (const std::string& name, void* context, ChoiceFunction fn, bool immediate);
    ZCWindow_Confirm* showConfirmWithResult (const std::string& name, void* context, ResultFunction fn,
                                             bool immediate);
    // A window's own hide through its manager (by name); a window that has
    // none, or that its manager does not hold open, hides itself.
    static void hideWindow (ZCWindow& window, bool immediate);

    ZCWindow* loadResources (const std::string& name);
    ZCWindow* unloadResources (const std::string& name);
    // Every restored window's unload, then the repository's garbage collection.
    void unloadAllResources (bool now);
    void refreshAll ();
    ZCWindow* refresh (const std::string& name);
    // Deletes every window; empties windows, openWindows, the queue and the
    // windows waiting to open. True. Called during a pass or from a
    // window's own code (its show, hide, update or callbacks), the lists are
    // emptied at once and the windows are deleted when that code has
    // returned; windows loaded meanwhile stay.
    bool deleteAllWindows ();

    // Once per frame: open windows from the top until one reports itself
    // hidden (it is dropped; at most one a frame) or asks to stop.
    void update ();
    // Bottom up, the top window last.
    void draw ();
    // True when a window took the input: its GUI answered, it is in a
    // transition (key-down only), or it is modal. Windows below are not asked.
    bool dispatchKeyDown (int key);
    bool dispatchKeyUp (int key);
    bool dispatchMouseMove ();

    // a above b: a's layer is greater.
    static bool compareLayer (const ZCWindow* a, const ZCWindow* b);

    // Held while code that may run a window's callbacks goes on using the
    // window afterwards: a deleteAllWindows meanwhile deletes the windows
    // only when the last hold ends. A null manager holds nothing.
    class Hold
    {
    public:
        explicit Hold (ZCWindowManager* manager);
        ~Hold ();
        Hold (const Hold&) = delete;
        Hold& operator= (const Hold&) = delete;

    private:
        ZCWindowManager* const manager;
    };

    // The state, readable by tools and tests.
    ZCTextTable* texts;                  // not owned
    std::vector<ZCWindow*> openWindows;  // not owning; index 0 on top, sorted by layer
    std::vector<ZCWindow*> windows;      // owning, in load order
    std::deque<ZCWindow*> queue;         // popups; the front is the one shown now
    Factory factory;
    bool dispatching = false;            // an update or input pass walks openWindows
    std::list<ZCWindow*> pendingOpens;   // shown during a pass, opened after it in order

private:
    // Marks a pass; the outermost one opens the waiting windows at its end.
    class Pass;

    void open (ZCWindow* window);
    // Deleted by a deleteAllWindows that waits for the running code.
    bool isDeleted (const ZCWindow* window) const;
    ZCWindow* openOrWaiting (const std::string& name) const;
    void updateInputEnabled ();
    void showNextQueued ();
    void flushPendingOpens ();
    void sendScript (const std::string& script);

    void* scriptContext = nullptr;
    ScriptCallback scriptFunction = nullptr;
    void* clickSoundContext = nullptr;
    ZCWindow::ClickSoundFunction clickSoundFunction = nullptr;
    int holds = 0;                   // Hold objects alive
    std::vector<ZCWindow*> deleted;  // owning: taken from windows, deleted when holds reaches 0
};
