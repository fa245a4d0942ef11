#include "tools/common/headless/manager_lines.h"

#include <cstdint>
#include <cstdio>

#include <pugixml.hpp>

#include "engine/shell/error_text.h"
#include "engine/shell/framework_state.h"
#include "engine/ui/confirm_window.h"
#include "engine/ui/editbox_window.h"
#include "engine/ui/window_manager.h"
#include "tools/common/headless/widget_lines.h"

void ManagerLines::update ()
{
    manager.update ();
}

void ManagerLines::draw ()
{
    manager.draw ();
}

void ManagerLines::drawCounted ()
{
    manager.draw ();
}

void ManagerLines::keyDown (int key)
{
    manager.dispatchKeyDown (key);
}

void ManagerLines::keyUp (int key)
{
    manager.dispatchKeyUp (key);
}

void ManagerLines::mouseMove ()
{
    manager.dispatchMouseMove ();
}

bool ManagerLines::ownLine (const std::string& verb, std::istringstream& in, const std::string&, bool& ok,
                              std::string& error)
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
            printElements (window->getGui ()->root);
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

bool ManagerLines::managerLine (const std::string& verb, const std::string& line, bool& ok, std::string& error)
{
    std::istringstream again (line);
    std::string head;
    again >> head;
    return ManagerLines::ownLine (verb, again, line, ok, error);
}

// editbox NAME [max N] [reject TEXT]...
bool ManagerLines::editbox (const std::vector<std::string>& words, bool& ok, std::string& error)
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

void printLoadedWindows (ZCWindowManager& manager)
{
    const ZCWindow::ClickSoundFunction sound = [] (void*, const std::string& name) {
        std::printf ("sound %s\n", name.c_str ());
    };
    manager.setClickSoundCallback (nullptr, sound);
    for (ZCWindow* window : manager.getWindows ())
    {
        std::printf ("loaded %s\n", window->getName ().c_str ());
        window->setClickSoundCallback (nullptr, sound);
        givePrintingCallbacks (window->getGui ()->root);
    }
}

namespace
{
const char* g_reportingTool = "window_tool";
ZCCallback g_errorReport;
}

ToolErrorReport::ToolErrorReport (const char* tool)
{
    g_reportingTool = tool;
    g_errorReport.function = [] (intptr_t) {
        std::fflush (stdout);
        std::fprintf (stderr, "%s: %s\n", g_reportingTool, ZEK::getErrorText ().c_str ());
        return 1;
    };
    g_onError = &g_errorReport;
}

ToolErrorReport::~ToolErrorReport ()
{
    g_onError = nullptr;
}
