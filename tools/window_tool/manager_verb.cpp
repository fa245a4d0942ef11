// window_tool manager: a window list loaded into a window manager with the
// tools' factory, driven by a script: the manager's scripts, click sounds,
// dialog answers and open windows printed.
#include "tools/window_tool/manager_verb.h"

#include <cstdio>
#include <istream>
#include <string>

#include "engine/ui/window_manager.h"
#include "tools/common/headless/tool_windows.h"
#include "tools/common/tool_cli.h"
#include "tools/window_tool/description.h"
#include "tools/common/headless/manager_lines.h"
#include "tools/common/headless/script.h"
#include "tools/window_tool/session.h"

namespace
{
constexpr const char* kTool = "window_tool manager";

const char kUsage[] = "usage: window_tool manager DIR LIST SCRIPT [--mount GROUP]... [--strings RESOURCE] [--gl]\n";

int run (const WindowToolArguments& args)
{
    ScriptSession scripted;
    if (const int opened = scripted.open (kTool, args.script, args.options))
        return opened;
    WindowToolSession& session = scripted.session;
    // The manager's error texts go to stderr, and the run goes on.
    const ToolErrorReport errors (kTool);

    ZCWindowManager manager (&toolCreateWindow, session.textTable ());
    ManagerLines target (manager);
    manager.setScriptCallback (nullptr, [] (void*, std::string text) { std::printf ("script %s\n", text.c_str ()); });
    // A missing or broken list ends the tool through the engine's own report.
    manager.loadWindowList (args.description);
    printLoadedWindows (manager);

    const int status = runScript (kTool, session, target, *scripted.script);
    manager.unloadAllResources (true);
    return status;
}
}

int runManager (int argc, char** argv)
{
    // A manager's list names its windows: no description of its own, no --set.
    const auto parse = [] (int count, char** words, WindowToolArguments& args) {
        return parseToolArguments (count, words, args) && args.file.empty () && !args.setGiven;
    };
    return runParsedVerb<WindowToolArguments> (argc, argv, kTool, kUsage, parse, run);
}
