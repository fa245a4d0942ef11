/*
 * Turns script lines into calls on a window manager and prints what comes back. A line is matched
 * against a verb table and handed to a handler, which returns false when it rejects the line;
 * frame and input calls go straight to the manager. Answers from confirm and edit box windows
 * arrive through callbacks whose contexts live in this object's lists, so it must outlive any
 * window that can still answer.
 */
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

// Draws just as an ordinary frame does; this class adds no vertex counts of its own.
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

bool ManagerLines::ownLine (const ScriptLine& line, bool& ok, std::string& error)
{
    // Each row holds the verbs that share a handler, the expected arguments in words, the least
    // and most words after the verb, and the handler. The counts let handlers read words[0]
    // without checking.
    static const ScriptVerb<ManagerLines> kVerbs[] = {
        {"show hide enqueue", "a window name, then \"now\" or nothing", 1, 2, &ManagerLines::showLine},
        {"hideall", "\"now\" or nothing", 0, 1, &ManagerLines::hideAllLine},
        {"confirm confirm-result", "a window name", 1, 1, &ManagerLines::confirmLine},
        {"editbox", "a window name", 1, kAnyWords, &ManagerLines::editboxLine},
        {"open", "no arguments", 0, 0, &ManagerLines::openLine},
        {"element", "a window name and an element id or nothing", 1, 2, &ManagerLines::elementLine},
    };
    return runVerb (*this, kVerbs, line, ok, error);
}

// show|hide|enqueue NAME [now]
bool ManagerLines::showLine (const ScriptLine& line, std::string&)
{
    const std::vector<std::string>& words = line.words;
    if (words.size () == 2 && words[1] != "now")
        return false;
    const bool now = words.size () == 2;
    if (line.verb == "show")
        manager.show (words[0], now);
    else if (line.verb == "hide")
        manager.hide (words[0], now);
    else
        manager.enqueue (words[0], now);
    return true;
}

// hideall [now]
bool ManagerLines::hideAllLine (const ScriptLine& line, std::string&)
{
    if (line.words.size () == 1 && line.words[0] != "now")
        return false;
    manager.hideAll (!line.words.empty ());
    return true;
}

// confirm NAME, confirm-result NAME
bool ManagerLines::confirmLine (const ScriptLine& line, std::string&)
{
    const std::string& name = line.words[0];
    // The answer can come after this line is gone, so the name is copied into a list, whose nodes
    // keep their address as later names are added. Entries are not removed, so confirming the same
    // window twice gives two contexts.
    const std::string* held = &names.emplace_back (name);
    if (line.verb == "confirm")
        manager.showConfirm (name, const_cast<std::string*> (held), [] (void* context, bool yes) {
            std::printf ("choice %s %s\n", static_cast<std::string*> (context)->c_str (), yes ? "yes" : "no");
        }, false);
    else
        manager.showConfirmWithResult (name, const_cast<std::string*> (held), [] (void* context, int result) {
            std::printf ("result %s %d\n", static_cast<std::string*> (context)->c_str (), result);
        }, false);
    return true;
}

bool ManagerLines::openLine (const ScriptLine&, std::string&)
{
    std::string line = "open";
    for (const ZCWindow* w : manager.getOpenWindows ())
        line += " " + w->getName ();
    std::printf ("%s\n", line.c_str ());
    return true;
}

// element NAME [ID]
bool ManagerLines::elementLine (const ScriptLine& line, std::string& error)
{
    const std::vector<std::string>& words = line.words;
    ZCWindow* window = manager.findWindow (words[0]);
    if (!window)
        return line.refuse (error, "no window \"" + words[0] + "\"");
    if (words.size () == 1)
    {
        printElements (window->getGui ()->root);
        return true;
    }
    int id = 0;
    std::istringstream number (words[1]);
    // A word that is no number skips the lookup and ends in the same refusal as an unknown id.
    ZEK::ZC_GUI_OBJECT* element = number >> id ? window->getGui ()->findById (id) : nullptr;
    if (!element)
        return line.refuse (error, "no element " + words[1] + " in \"" + words[0] + "\"");
    std::printf ("%s\n", ::elementLine (element).c_str ());
    return true;
}

// editbox NAME [max N] [reject TEXT]...
bool ManagerLines::editboxLine (const ScriptLine& line, std::string& error)
{
    const std::vector<std::string>& words = line.words;
    EditboxRun run {words[0], {}};
    // -1 means no max was given, which is why a negative count is refused below while 0 is still a
    // real limit.
    int maxLength = -1;
    // Words after the name go in pairs: for "login max 8 reject abc" i is 1 at max and 3 at
    // reject. Nothing is shown until all pairs have passed.
    for (size_t i = 1; i < words.size (); i += 2)
    {
        if (i + 1 >= words.size ())
            return line.refuse (error, "\"" + words[i] + "\" wants a value");
        if (words[i] == "max")
        {
            std::istringstream number (words[i + 1]);
            if (!(number >> maxLength) || maxLength < 0)
                return line.refuse (error, "max wants a count");
        }
        else if (words[i] == "reject")
            run.rejected.push_back (pugi::as_wide (words[i + 1]));
        else
            return line.refuse (error, "\"" + words[i] + "\" is neither max nor reject");
    }
    ZCWindow* window = manager.show (run.name, false);
    // A null result or a window of another type leaves box null; the line still succeeds, with
    // nothing hooked up.
    auto* box = dynamic_cast<ZCWindow_Editbox*> (window);
    if (!box)
        return true;
    // Moved only now, after the last use of run.name; both callbacks share this list entry, whose
    // address stays fixed.
    EditboxRun* held = &editboxes.emplace_back (std::move (run));
    if (maxLength >= 0)
        box->setMaxLength (maxLength);
    box->setValidator (held, [] (void* context, std::wstring text) {
        // Only an exact match of the whole text is refused.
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
    // Only the pointer is kept, so the tool's name must outlive the reporter. Name and callback
    // are shared by all instances, so just one should live at a time.
    g_reportingTool = tool;
    g_errorReport.function = [] (intptr_t) {
        // Flushed first so that the error follows the output printed before it when both streams
        // share a destination.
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
