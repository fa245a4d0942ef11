// window_tool manager: a window list loaded into a window manager with the
// tools' factory, driven by a script: the manager's scripts, click sounds,
// dialog answers and open windows printed.
#include "tools/window_tool/manager_verb.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <list>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/shell/error_text.h"
#include "engine/shell/framework_state.h"
#include "engine/ui/confirm_window.h"
#include "engine/ui/editbox_window.h"
#include "engine/ui/gui_object.h"
#include "engine/ui/window_manager.h"
#include "tools/common/headless/tool_windows.h"
#include "tools/common/tool_cli.h"
#include "tools/window_tool/description.h"
#include "tools/window_tool/script.h"
#include "tools/window_tool/session.h"
#include "tools/window_tool/widget_lines.h"

namespace
{
constexpr const char* kTool = "window_tool manager";

const char kUsage[] = "usage: window_tool manager DIR LIST SCRIPT [--mount GROUP]... [--strings RESOURCE] [--gl]\n";

// What an edit box's validator refuses, and the name its answer prints.
struct EditboxRun
{
    std::string name;
    std::vector<std::wstring> rejected;
};

class ManagerTarget : public ZIScriptTarget
{
public:
    explicit ManagerTarget (ZCTextTable* texts) : manager (&toolCreateWindow, texts) {}
    ZCWindowManager manager;
    ZEK::ZC_GUI_CONTAINER none; // the setters' lines have no window of their own here

    ZEK::ZC_GUI_CONTAINER& container () override { return none; }
    void update () override { manager.update (); }
    void draw () override { manager.draw (); }
    void drawCounted () override { manager.draw (); }
    void keyDown (int key) override { manager.dispatchKeyDown (key); }
    void keyUp (int key) override { manager.dispatchKeyUp (key); }
    void mouseMove () override { manager.dispatchMouseMove (); }

    bool ownLine (const std::string& verb, std::istringstream& in, const std::string&, bool& ok,
                  std::string& error) override
    {
        std::vector<std::string> words;
        for (std::string w; in >> w;)
            words.push_back (w);
        auto fail = [&] (const std::string& why) {
            ok = false;
            error = verb + ": " + why;
            return true;
        };
        // NAME [now]
        auto nameAndNow = [&] (std::string& name, bool& now) {
            if (words.empty () || words.size () > 2 || (words.size () == 2 && words[1] != "now"))
                return false;
            name = words[0];
            now = words.size () == 2;
            return true;
        };
        std::string name;
        bool now = false;
        if (verb == "show" || verb == "hide" || verb == "enqueue")
        {
            if (!nameAndNow (name, now))
                return fail ("a window name, then \"now\" or nothing");
            if (verb == "show")
                manager.show (name, now);
            else if (verb == "hide")
                manager.hide (name, now);
            else
                manager.enqueue (name, now);
            return true;
        }
        if (verb == "hideall")
        {
            if (words.size () > 1 || (words.size () == 1 && words[0] != "now"))
                return fail ("\"now\" or nothing");
            manager.hideAll (!words.empty ());
            return true;
        }
        if (verb == "confirm" || verb == "confirm-result")
        {
            if (words.size () != 1)
                return fail ("a window name");
            const std::string* held = &names.emplace_back (words[0]);
            if (verb == "confirm")
                manager.showConfirm (words[0], const_cast<std::string*> (held), [] (void* context, bool yes) {
                    std::printf ("choice %s %s\n", static_cast<std::string*> (context)->c_str (), yes ? "yes" : "no");
                }, false);
            else
                manager.showConfirmWithResult (words[0], const_cast<std::string*> (held), [] (void* context, int result) {
                    std::printf ("result %s %d\n", static_cast<std::string*> (context)->c_str (), result);
                }, false);
            return true;
        }
        if (verb == "editbox")
            return editbox (words, ok, error);
        if (verb == "open")
        {
            if (!words.empty ())
                return fail ("no arguments");
            std::string line = "open";
            for (const ZCWindow* w : manager.getOpenWindows ())
                line += " " + w->getName ();
            std::printf ("%s\n", line.c_str ());
            return true;
        }
        if (verb == "element")
        {
            if (words.empty () || words.size () > 2)
                return fail ("a window name and an element id or nothing");
            ZCWindow* window = manager.findWindow (words[0]);
            if (!window)
                return fail ("no window \"" + words[0] + "\"");
            if (words.size () == 1)
            {
                printElementLines (window->getGui ()->root);
                return true;
            }
            int id = 0;
            std::istringstream number (words[1]);
            ZEK::ZC_GUI_OBJECT* element = number >> id ? window->getGui ()->findById (id) : nullptr;
            if (!element)
                return fail ("no element " + words[1] + " in \"" + words[0] + "\"");
            std::printf ("%s\n", elementLine (element).c_str ());
            return true;
        }
        return false;
    }

private:
    std::list<std::string> names;  // the contexts of the answer callbacks
    std::list<EditboxRun> editboxes;

    static void printElementLines (const ZEK::ZC_GUI_OBJECT* object)
    {
        for (const ZEK::ZC_GUI_OBJECT* child : object->children)
        {
            std::printf ("%s\n", elementLine (child).c_str ());
            printElementLines (child);
        }
    }

    // editbox NAME [max N] [reject TEXT]...
    bool editbox (const std::vector<std::string>& words, bool& ok, std::string& error)
    {
        ok = false;
        if (words.empty ())
            return error = "editbox: a window name", true;
        EditboxRun run {words[0], {}};
        int maxLength = -1;
        for (size_t i = 1; i < words.size (); i += 2)
        {
            if (i + 1 >= words.size ())
                return error = "editbox: \"" + words[i] + "\" wants a value", true;
            if (words[i] == "max")
            {
                std::istringstream number (words[i + 1]);
                if (!(number >> maxLength) || maxLength < 0)
                    return error = "editbox: max wants a count", true;
            }
            else if (words[i] == "reject")
                run.rejected.push_back (pugi::as_wide (words[i + 1]));
            else
                return error = "editbox: \"" + words[i] + "\" is neither max nor reject", true;
        }
        ok = true;
        ZCWindow* window = manager.show (run.name, false);
        auto* box = dynamic_cast<ZCWindow_Editbox*> (window);
        if (!box)
            return true;
        EditboxRun* held = &editboxes.emplace_back (std::move (run));
        if (maxLength >= 0)
            box->setMaxLength (maxLength);
        box->setValidator (held, [] (void* context, std::wstring text) {
            for (const std::wstring& refused : static_cast<EditboxRun*> (context)->rejected)
                if (text == refused)
                    return false;
            return true;
        });
        box->setResultCallback (held, [] (void* context, bool accepted, std::wstring text) {
            std::printf ("editbox %s %s %s\n", static_cast<EditboxRun*> (context)->name.c_str (),
                         accepted ? "ok" : "cancel", pugi::as_utf8 (text).c_str ());
        });
        return true;
    }
};

int run (const ZS_WINDOW_TOOL_ARGUMENTS& args)
{
    std::ifstream scriptFile;
    std::istream* script = nullptr;
    if (!openScript (kTool, args.script, scriptFile, script))
        return ZEK::kToolFailure;
    ZCWindowToolSession session;
    if (const int opened = session.open (kTool, args.options))
        return opened;
    // The manager's error texts go to stderr, and the run goes on.
    ZCCallback onError;
    onError.function = [] (intptr_t) {
        std::fflush (stdout);
        std::fprintf (stderr, "%s: %s\n", kTool, ZEK::getErrorText ().c_str ());
        return 1;
    };
    g_onError = &onError;

    ManagerTarget target (session.textTable ());
    ZCWindowManager& manager = target.manager;
    manager.setScriptCallback (nullptr, [] (void*, std::string text) { std::printf ("script %s\n", text.c_str ()); });
    manager.setClickSoundCallback (nullptr, [] (void*, const std::string& sound) {
        std::printf ("sound %s\n", sound.c_str ());
    });
    // A missing or broken list ends the tool through the engine's own report.
    manager.loadWindowList (args.description);
    for (const ZCWindow* window : manager.getWindows ())
        std::printf ("loaded %s\n", window->getName ().c_str ());
    for (ZCWindow* window : manager.getWindows ())
        givePrintingCallbacks (window->getGui ()->root);

    const int status = runScript (kTool, session, target, *script);
    manager.unloadAllResources (true);
    g_onError = nullptr;
    return status;
}
}

int runManager (int argc, char** argv)
{
    ZS_WINDOW_TOOL_ARGUMENTS args;
    if (!parseToolArguments (argc, argv, args) || !args.file.empty () || args.setGiven)
        return ZEK::toolUsage (kUsage);
    return runReportingDamage (kTool, [&args] { return run (args); });
}
