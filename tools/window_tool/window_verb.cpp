// window_tool window: one window description loaded into a plain window whose
// hooks print, driven by a script as its window manager would drive it.
#include "tools/window_tool/window_verb.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "engine/media/sprite.h"
#include "engine/ui/gui_loader.h"
#include "engine/ui/gui_object.h"
#include "engine/ui/window.h"
#include "tools/common/tool_cli.h"
#include "tools/window_tool/description.h"
#include "tools/common/headless/script.h"
#include "tools/window_tool/session.h"

namespace
{
constexpr const char* kTool = "window_tool window";

const char kUsage[] =
    "usage: window_tool window DIR (DESCRIPTION | --file PATH) SCRIPT [--mount GROUP]... [--strings RESOURCE]\n"
    "                          [--set NAME] [--gl]\n";

// Shared by the hooks that report only their name; onMessage and onButton print their arguments
// too, so they format their own line.
void hook (const char* name)
{
    std::printf ("hook %s\n", name);
}

// The tool's window: every hook but onUpdate and onDraw prints.
class PrintingWindow : public ZCWindow
{
public:
    void onLoad (const pugi::xml_node&) override { hook ("onLoad"); }
    void onGuiLoaded (const pugi::xml_node&) override { hook ("onGuiLoaded"); }
    void onSettings (const pugi::xml_node&) override { hook ("onSettings"); }
    void onShowBegin () override { hook ("onShowBegin"); }
    void onShowStarted () override { hook ("onShowStarted"); }
    void onShown () override { hook ("onShown"); }
    void onHideBegin () override { hook ("onHideBegin"); }
    void onHideStarted () override { hook ("onHideStarted"); }
    void onHidden () override { hook ("onHidden"); }
    void onInputDisabled () override { hook ("onInputDisabled"); }
    void onInputEnabled () override { hook ("onInputEnabled"); }
    void onRefresh () override { hook ("onRefresh"); }
    void onResourcesLoaded () override { hook ("onResourcesLoaded"); }
    void onResourcesUnloaded () override { hook ("onResourcesUnloaded"); }
    void onSecond () override { hook ("onSecond"); }
    void onMessage (const std::string& message, const std::string& argument) override
    {
        std::printf ("hook onMessage %s %s\n", message.c_str (), argument.c_str ());
    }
    void onButton (int controlId) override { std::printf ("hook onButton %d\n", controlId); }
};

// The context is not an address: run stores the callback's index in the pointer itself, and the
// cast here takes it back out. Index 3 prints "lifecycle 3". It must not be dereferenced.
void printLifecycle (void* context)
{
    std::printf ("lifecycle %d\n", int (reinterpret_cast<intptr_t> (context)));
}

// Connects script lines to one window. The overrides pass frames, drawing and input to the window
// and print what comes back, while ownLine adds the verbs that only a window has. The dropped flag
// decides whether frames, drawing and input still reach it.
class WindowTarget : public ScriptTarget
{
public:
    explicit WindowTarget (WindowToolSession& session) : session (session) {}
    PrintingWindow window;

    ZEK::ZC_GUI_CONTAINER& container () override { return *window.getGui (); }
    void update () override
    {
        if (dropped)
            return;
        // A result of 0 ends the window's run: the line is printed once, the flag blocks later
        // updates, and the early return means no event is printed for this frame.
        if (window.update () == 0)
        {
            // As the window manager drops a hidden window from its open ones.
            std::printf ("dropped\n");
            dropped = true;
            return;
        }
        printEvent (window.getGui ()->lastEvent);
    }
    void draw () override
    {
        if (!dropped)
            window.draw ();
    }
    // Draws the background and then the elements one by one, level by level, instead of calling
    // window.draw, so that the session's vertex count can be printed after each step. The
    // background line is printed even when there is no background, which gives a starting count
    // for the first element.
    void drawCounted () override
    {
        if (dropped)
            return;
        if (window.background)
            window.background->draw ();
        std::printf ("drawn background %d\n", session.batchedVertices ());
        for (const std::vector<ZEK::ZC_GUI_OBJECT*>& level : window.getGui ()->levels)
            for (ZEK::ZC_GUI_OBJECT* e : level)
            {
                e->draw ();
                std::printf ("drawn %d %d\n", e->getId (), session.batchedVertices ());
            }
    }
    void keyDown (int key) override
    {
        if (dropped)
            return;
        // The answer packs three cases into one integer: -109 for busy, 0 for nothing to print,
        // and otherwise the address of an event record. The -109 test has to come before the cast,
        // or that number would be read as a pointer.
        const intptr_t answer = window.onKeyDown (key);
        if (answer == -109)
            std::printf ("busy\n");
        else if (answer != 0)
            printEvent (reinterpret_cast<const ZEK::ZS_GUI_EVENT_RECORD*> (answer));
    }
    void keyUp (int key) override
    {
        if (!dropped)
            printEvent (window.onKeyUp (key));
    }
    void mouseMove () override
    {
        if (!dropped)
            printEvent (window.onMouseMove ());
    }

    bool ownLine (const ScriptLine& line, bool& ok, std::string& error) override
    {
        // Each row gives the verb, the text describing its arguments, the smallest and largest
        // number of words, and the handler. "show hide" names two verbs served by one handler,
        // which tells them apart by line.verb. The table is static, so it is built once and not
        // for every script line.
        static const ScriptVerb<WindowTarget> kVerbs[] = {
            {"load", "no arguments", 0, 0, &WindowTarget::loadLine},
            {"unload", "only \"now\" may follow", 0, 1, &WindowTarget::unloadLine},
            {"show hide", "only \"immediate\" may follow", 0, 1, &WindowTarget::showLine},
            {"window", "no arguments", 0, 0, &WindowTarget::windowLine},
            {"lockinput", "0 or 1", 1, 1, &WindowTarget::lockInputLine},
        };
        return runVerb (*this, kVerbs, line, ok, error);
    }

    // Set when update returns 0 and cleared only by a show line. While it is set, updates,
    // drawing, keys and mouse moves are ignored, but the window's own verbs such as load, hide and
    // window still act on it.
    bool dropped = false;

private:
    WindowToolSession& session;

    // Whether the line's one word, if it has one, is word.
    static bool onlyWord (const ScriptLine& line, const char* word)
    {
        // The empty test comes first so that words[0] is read only when it exists. No word at all
        // also counts as a match, so callers check for emptiness again to learn whether the option
        // was given.
        return line.words.empty () || line.words[0] == word;
    }

    bool loadLine (const ScriptLine&, std::string&)
    {
        window.loadResources ();
        return true;
    }

    // unload [now]
    bool unloadLine (const ScriptLine& line, std::string&)
    {
        if (!onlyWord (line, "now"))
            return false;
        // Past the check above, a word that is present can only be "now", so a non-empty list is
        // enough to ask for the immediate unload.
        window.unloadResources (!line.words.empty ());
        return true;
    }

    // show [immediate], hide [immediate]
    bool showLine (const ScriptLine& line, std::string&)
    {
        if (!onlyWord (line, "immediate"))
            return false;
        const bool immediate = !line.words.empty ();
        if (line.verb == "show")
        {
            // Cleared before the call so that a window dropped earlier receives updates, drawing
            // and input again from the next script line on.
            dropped = false;
            window.show (immediate);
        }
        else
            window.hide (immediate);
        return true;
    }

    // Prints the four state flags as numbers, then the window's current x and y, then the alpha of
    // the GUI's root element. It only reads state, so a script can use it between any two steps.
    bool windowLine (const ScriptLine&, std::string&)
    {
        const ZS_VECTOR3f& at = window.windowTransform->transform.getPosition ();
        std::printf ("window %d %d %d %d %.1f %.1f %.2f\n", window.shown, window.hidden, window.inTransition,
                     window.loaded, double (at.x), double (at.y), double (window.getGui ()->root->alpha));
        return true;
    }

    // lockinput 0|1
    bool lockInputLine (const ScriptLine& line, std::string&)
    {
        // Compares the text exactly, so "01" or "true" is refused. Reading words[0] without an
        // emptiness check relies on this verb's row in the table demanding one word.
        if (line.words[0] != "0" && line.words[0] != "1")
            return false;
        window.setInputLocked (line.words[0] == "1");
        return true;
    }
};

// Prints the settings the window holds after loading, on two lines: first the name, types, times,
// delays, layer and modal value, then the x and y of the opening start, normal and closing end
// placements.
void printConfig (const ZCWindow& w)
{
    std::printf ("config %s %d %d %d %.3f %.3f %.3f %.3f %u %d\n", w.getName ().c_str (), w.typeOpen, w.typeClose,
                 w.typePos, double (w.timeShow), double (w.timeHide), double (w.delayShow), double (w.delayHide),
                 w.layer, w.modal);
    auto at = [] (const ZS_PLACEMENTf& p) { return p.transform.getPosition (); };
    std::printf ("placement %.1f %.1f %.1f %.1f %.1f %.1f\n", double (at (w.openStart).x), double (at (w.openStart).y),
                 double (at (w.normal).x), double (at (w.normal).y), double (at (w.closeEnd).x), double (at (w.closeEnd).y));
}

// Sets everything up in a fixed order, runs the script and returns its status. A non-zero status
// from start ends the run before any window is made. The session is a reference into shown, which
// is declared first and so outlives the target that uses it.
int run (const WindowToolArguments& args)
{
    DescriptionRun shown;
    if (const int status = shown.start (kTool, args))
        return status;
    WindowToolSession& session = shown.scripted.session;

    WindowTarget target (session);
    ZCWindow& window = target.window;
    // Registered before load, so that lifecycle callbacks made during loading are printed too.
    // Each index travels as the context pointer, which lets one function serve them all.
    for (int i = 0; i < ZCWindow::LC_COUNT; ++i)
        window.setLifecycleCallback (i, reinterpret_cast<void*> (intptr_t (i)), &printLifecycle);
    window.setEventCallback (ZEK::GUI_EVENT_CLICK, nullptr, [] (void*, int id) { std::printf ("onclick %d\n", id); });
    window.setClickSoundCallback (nullptr, [] (void*, const std::string& sound) {
        std::printf ("sound %s\n", sound.c_str ());
    });
    // Loading has to come before the steps below, since they walk the GUI tree, and the texts are
    // localized before the tree is printed.
    window.load (shown.description.root ());
    // As the window manager does for every window it loads.
    ZEK::localizeGui (window.getGui ()->root, session.textTable ());
    printConfig (window);
    printTree (window.getGui ()->root);
    printLevels (*window.getGui ());
    // Done after the tree has been printed and before the script starts, so the script's first
    // line already finds the callbacks in place.
    givePrintingCallbacks (window.getGui ()->root);

    // The status is kept while the resources are unloaded, so the unload happens whether or not
    // the script succeeded, and anything its hooks print follows the script's own output.
    const int status = runScript (kTool, session, target, *shown.scripted.script);
    window.unloadResources (true);
    return status;
}
}

int runWindow (int argc, char** argv)
{
    return runParsedVerb<WindowToolArguments> (argc, argv, kTool, kUsage, parseToolArguments, run);
}
