// window_tool gui: one GUI description in a container at the origin, driven
// by a script, every pass's report and every widget callback printed.
#include "tools/window_tool/gui_verb.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "engine/ui/gui_loader.h"
#include "engine/ui/gui_object.h"
#include "tools/common/tool_cli.h"
#include "tools/window_tool/description.h"
#include "tools/common/headless/script.h"
#include "tools/window_tool/session.h"

namespace
{
// Loads one GUI description into a container and plays a script against it. run opens the session,
// fills and prints the container, then hands runScript a GuiTarget, which passes input and frames
// on to the container and prints the event that comes back. The container's resources are restored
// before the script starts and released once it ends.
constexpr const char* kTool = "window_tool gui";

const char kUsage[] =
    "usage: window_tool gui DIR (DESCRIPTION | --file PATH) SCRIPT [--mount GROUP]... [--strings RESOURCE]\n"
    "                       [--set NAME] [--gl]\n";

// The bare container: its passes run straight from the input object.
class GuiTarget : public ScriptTarget
{
public:
    explicit GuiTarget (WindowToolSession& session) : session (session) {}
    ZEK::ZC_GUI_CONTAINER gui;

    ZEK::ZC_GUI_CONTAINER& container () override { return gui; }
    void update () override
    {
        gui.update ();
        printEvent (gui.lastEvent);
    }
    void draw () override { gui.draw (); }
    // Draws element by element, level by level, instead of through gui.draw (), so that a vertex
    // count can be printed after each one.
    void drawCounted () override
    {
        for (const std::vector<ZEK::ZC_GUI_OBJECT*>& level : gui.levels)
            for (ZEK::ZC_GUI_OBJECT* e : level)
            {
                e->draw ();
                std::printf ("drawn %d %d\n", e->getId (), session.batchedVertices ());
            }
    }
    void keyDown (int) override { printEvent (gui.onKeyDown ()); }
    void keyUp (int) override { printEvent (gui.onKeyUp ()); }
    void mouseMove () override { printEvent (gui.onMouseMove ()); }

private:
    WindowToolSession& session;
};

int run (const WindowToolArguments& args)
{
    // Declared before the target, which keeps a reference to its session, and so destroyed after
    // it.
    DescriptionRun shown;
    if (const int status = shown.start (kTool, args))
        return status;
    WindowToolSession& session = shown.scripted.session;
    const pugi::xml_node root = shown.description.root ();
    // The description may be the GUI node itself or a root with a GUI child.
    const pugi::xml_node gui = root.child ("GUI") ? root.child ("GUI") : root;

    GuiTarget target (session);
    // Null means --set was not given, which stays distinct from an empty name.
    ZEK::loadGui (&target.gui, gui, args.setGiven ? args.set.c_str () : nullptr);
    ZEK::localizeGui (target.gui.root, session.textTable ());
    printTree (target.gui.root);
    printLevels (target.gui);
    givePrintingCallbacks (target.gui.root);
    target.gui.restoreResources ();
    // The status is kept rather than returned at once, so the release below also follows a failed
    // script.
    const int status = runScript (kTool, session, target, *shown.scripted.script);
    target.gui.releaseResources ();
    return status;
}
}

int runGui (int argc, char** argv)
{
    return runParsedVerb<WindowToolArguments> (argc, argv, kTool, kUsage, parseToolArguments, run);
}
