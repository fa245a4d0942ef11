/*
 * Executes a text script line by line against a GUI target, with a host supplying input, frames
 * and snapshots. Each line is offered first to the target, then to the shared verb table, then to
 * the element setters, and the first line that fails ends the run. Input goes out through the host
 * and, when routing is on, returns through the engine's global callbacks to the current target,
 * which is itself a global, so one script runs at a time. Results go to stdout, reasons for
 * failure to stderr.
 */
#include "tools/common/headless/script.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <istream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/data/callback.h"
#include "engine/data/math.h"
#include "engine/os/keys.h"
#include "engine/os/text.h"
#include "engine/shell/framework_state.h"
#include "engine/ui/gui_object.h"
#include "tools/common/headless/widget_lines.h"

namespace
{
// The tool's printing callbacks: each names the widget that calls it.
int printCallback (const char* what, intptr_t object)
{
    // The argument is the calling element's address as an integer; a null one prints as -1.
    const auto* element = reinterpret_cast<const ZEK::ZC_GUI_OBJECT*> (object);
    std::printf ("callback %s %d\n", what, element ? element->getId () : -1);
    return 1;
}

// The four callbacks, held by value for the process's life.
ZCCallback printing[4] = {
    {0, "", [] (intptr_t o) { return printCallback ("enter", o); }},
    {0, "", [] (intptr_t o) { return printCallback ("leave", o); }},
    {0, "", [] (intptr_t o) { return printCallback ("press", o); }},
    {0, "", [] (intptr_t o) { return printCallback ("click", o); }},
};

}

void printEvent (const ZEK::ZS_GUI_EVENT_RECORD* record)
{
    if (record)
        std::printf ("event %d %d\n", record->id, record->event);
}

void printTree (const ZEK::ZC_GUI_OBJECT* object, int depth)
{
    for (const ZEK::ZC_GUI_OBJECT* child : object->children)
    {
        ZS_TRANSFORM world;
        child->transform->compose (world);
        std::printf ("object %d %d %d %.1f %.1f\n", depth, child->getId (), child->type, world.position.x,
                     world.position.y);
        printTree (child, depth + 1);
    }
}

void printLevels (const ZEK::ZC_GUI_CONTAINER& container)
{
    for (size_t n = 0; n < container.levels.size (); ++n)
    {
        std::printf ("level %zu", n);
        for (const ZEK::ZC_GUI_OBJECT* e : container.levels[n])
            std::printf (" %d", e->getId ());
        std::printf ("\n");
    }
}

void givePrintingCallbacks (ZEK::ZC_GUI_OBJECT* root)
{
    for (ZEK::ZC_GUI_OBJECT* child : root->children)
    {
        // All elements share these four objects; the caller is told apart by the argument passed
        // at the call.
        child->enter = &printing[0];
        child->leave = &printing[1];
        child->press = &printing[2];
        child->click = &printing[3];
        givePrintingCallbacks (child);
    }
}

void printElements (const ZEK::ZC_GUI_OBJECT* object)
{
    for (const ZEK::ZC_GUI_OBJECT* child : object->children)
    {
        std::printf ("%s\n", elementLine (child).c_str ());
        printElements (child);
    }
}

namespace
{

// The US key that types c without shift, or with it for a capital letter.
bool usKeyOf (wchar_t c, int& key, bool& shift)
{
    // 'A' sets shift and is searched for as 'a'. Shift stays false for all but A to Z, so '!' is
    // not looked up through the key it shares with a digit.
    shift = c >= L'A' && c <= L'Z';
    const wchar_t unshifted = shift ? wchar_t (c - L'A' + L'a') : c;
    // Keypad codes are skipped, so a digit or sign resolves to a key outside the keypad.
    for (int vk = 1; vk < 256; ++vk)
        if (os::usCharacter (vk) == unshifted && !(vk >= os::keyPad0 && vk <= os::keyPadDivide))
        {
            key = vk;
            return true;
        }
    return false;
}

}

// Works out the press, then tests it by running the key through the text conversion. For 'É',
// which no US key gives, the key is keyPacket, the character 'é' and shift true.
bool keyPressFor (wchar_t c, int& key, bool& shift, wchar_t& character)
{
    if (usKeyOf (c, key, shift))
        character = os::usCharacter (key);
    else
    {
        // A layout holding c gives its lower case unshifted.
        key = os::keyPacket;
        character = os::lowerCase (c);
        shift = character != c;
    }
    unsigned char keyState[256] = {};
    // Caps Lock stands in for shift in this check, as it too raises letters; without shift the
    // state stays all zero.
    keyState[os::keyCapsLock] = shift ? 1 : 0;
    wchar_t typed[2] = {};
    // Exactly one character must come out and it must equal c; otherwise the caller is told that
    // no press types it.
    return os::keyText (character, keyState, typed, 2) == 1 && typed[0] == c;
}

os::Event scriptKeyEvent (bool down, int key, bool shift, wchar_t character, int x, int y)
{
    os::Event event;
    if (key == os::keyLeftButton || key == os::keyRightButton || key == os::keyMiddleButton)
        event.kind = down ? os::EventKind::ButtonDown : os::EventKind::ButtonUp;
    else
        event.kind = down ? os::EventKind::KeyDown : os::EventKind::KeyUp;
    event.key = key;
    event.shift = shift;
    if (down)
        event.character = character;
    event.x = x;
    event.y = y;
    return event;
}

namespace
{
class ScriptRunner
{
public:
    ScriptRunner (ScriptHost& session, ScriptTarget& target) : session (session), target (target) {}

    // False, with the reason in error, for a line it cannot carry out.
    bool run (const ScriptLine& line, std::string& error);

private:
    ScriptHost& session;
    ScriptTarget& target;

    // A count of 0 runs nothing. The host decides when the target's update and draw run within a
    // frame.
    void frames (int count, float dt)
    {
        for (int i = 0; i < count; ++i)
            session.frame (dt, [this] { target.update (); }, [this] { target.draw (); });
    }

    // Reads the id and leaves the stream just after it, so callers can go on to the next word. On
    // null the reason is in error.
    ZEK::ZC_GUI_OBJECT* element (std::istringstream& in, std::string& error)
    {
        int id = 0;
        if (!(in >> id))
        {
            error = "no element id";
            return nullptr;
        }
        ZEK::ZC_GUI_OBJECT* found = target.container ().findById (id);
        if (!found)
            error = "no element " + std::to_string (id);
        return found;
    }

    static bool flag (std::istringstream& in, bool& value)
    {
        int v = 0;
        if (!(in >> v) || (v != 0 && v != 1))
            return false;
        value = v == 1;
        return true;
    }

    // Takes a word from the stream when there is one, so it belongs last; reading on afterwards
    // needs the rewind that framesLine does.
    static bool ended (std::istringstream& in)
    {
        std::string rest;
        return !(in >> rest);
    }

    bool framesLine (const ScriptLine& line, std::string& error);
    bool pointerLine (const ScriptLine& line, std::string& error);
    bool keyLine (const ScriptLine& line, std::string& error);
    bool typeLine (const ScriptLine& line, std::string& error);
    bool textLine (const ScriptLine& line, std::string& error);
    bool checkedLine (const ScriptLine& line, std::string& error);
    bool setterLine (const ScriptLine& line, std::string& error);
    bool flagLine (const ScriptLine& line, std::string& error);
    bool printElementLine (const ScriptLine& line, std::string& error);
    bool drawLine (const ScriptLine& line, std::string& error);
    bool snapshotLine (const ScriptLine& line, std::string& error);
};

// Asks the target first, so its own verb wins over a shared one of the same name: the element line
// of ManagerLines takes a window name, the one in this table an id. ok counts only when a matcher
// reports that it knew the verb.
bool ScriptRunner::run (const ScriptLine& line, std::string& error)
{
    if (line.idle ())
        return true;
    bool ok = true;
    if (target.ownLine (line, ok, error))
        return ok;
    // The words the handlers read themselves are counted from 0 on, so that
    // a missing one gets the handler's own reason.
    static const ScriptVerb<ScriptRunner> kVerbs[] = {
        {"frames", "a count of 0 or more", 1, kAnyWords, &ScriptRunner::framesLine},
        {"move click", "two coordinates", 2, 2, &ScriptRunner::pointerLine},
        {"down up", "a key code 1-255", 1, 1, &ScriptRunner::keyLine},
        {"type", "a text", 0, kAnyWords, &ScriptRunner::typeLine},
        {"text", "an element id and a text", 0, kAnyWords, &ScriptRunner::textLine},
        {"checked", "0 or 1", 0, kAnyWords, &ScriptRunner::checkedLine},
        {"visible enabled", "0 or 1", 0, kAnyWords, &ScriptRunner::flagLine},
        {"element", "one id", 0, kAnyWords, &ScriptRunner::printElementLine},
        {"draw", "no arguments", 0, 0, &ScriptRunner::drawLine},
        {"snapshot", "one file", 1, 1, &ScriptRunner::snapshotLine},
    };
    if (runVerb (*this, kVerbs, line, ok, error))
        return ok;
    if (isSetterLine (line.verb))
        return setterLine (line, error);
    return error = "unknown line \"" + line.verb + "\"", false;
}

// frames COUNT [DT]
bool ScriptRunner::framesLine (const ScriptLine& line, std::string& error)
{
    std::istringstream in = line.arguments ();
    int count = 0;
    float dt = 1.0f / 60.0f;
    if (!(in >> count) || count < 0)
        return false;
    // ended consumes a second word, so the place after the count is kept: for "3 0.5" the stream
    // is cleared and wound back to read 0.5. With "3" alone the rewind is skipped and dt stays
    // 1/60.
    const std::streampos afterCount = in.tellg ();
    if (!ended (in))
    {
        in.clear ();
        in.seekg (afterCount);
        if (!(in >> dt) || !ended (in))
            return line.refuse (error, "a time step in seconds");
    }
    frames (count, dt);
    return true;
}

// move X Y, click X Y
bool ScriptRunner::pointerLine (const ScriptLine& line, std::string&)
{
    std::istringstream in = line.arguments ();
    int x = 0, y = 0;
    if (!(in >> x >> y) || !ended (in))
        return false;
    session.pointerTo (x, y);
    if (line.verb == "click")
    {
        // The frame between press and release lets the target update while the button is down. No
        // frame follows the release; a later line must ask for one.
        session.keyDown (os::keyLeftButton);
        frames (1, 1.0f / 60.0f);
        session.keyUp (os::keyLeftButton);
    }
    return true;
}

// down KEY, up KEY
bool ScriptRunner::keyLine (const ScriptLine& line, std::string&)
{
    std::istringstream in = line.arguments ();
    int key = 0;
    if (!(in >> key) || key < 1 || key > 255 || !ended (in))
        return false;
    // A key named by its code gives what it gives on a US layout.
    if (line.verb == "down")
        session.keyDown (key, false, os::usCharacter (key));
    else
        session.keyUp (key);
    return true;
}

// type TEXT
bool ScriptRunner::typeLine (const ScriptLine& line, std::string& error)
{
    const std::string text = line.rest ();
    const std::wstring characters = pugi::as_wide (text);
    // Bad UTF-8 does not survive conversion to wide characters and back, so a difference exposes
    // it before any key is pressed.
    if (pugi::as_utf8 (characters) != text)
        return line.refuse (error, "the text is not UTF-8");
    for (wchar_t c : characters)
    {
        int key = 0;
        bool shift = false;
        wchar_t character = 0;
        // Characters go one at a time, so those before an untypeable one have already been sent
        // when the line is refused.
        if (!keyPressFor (c, key, shift, character))
            return line.refuse (error, "'" + pugi::as_utf8 (std::wstring (1, c)) + "' is typed by no key");
        // For 'H' this presses the key of 'h' with shift set and character 'h'.
        session.keyDown (key, shift, character);
        session.keyUp (key, shift);
    }
    return true;
}

// text ID TEXT
bool ScriptRunner::textLine (const ScriptLine& line, std::string& error)
{
    std::istringstream in = line.arguments ();
    ZEK::ZC_GUI_OBJECT* target = element (in, error);
    // When target is null, element has already set the reason and the setter is not called.
    return target && setElementText (target, line.rest (1), error);
}

// checked ID 0|1 [immediate]
bool ScriptRunner::checkedLine (const ScriptLine& line, std::string& error)
{
    std::istringstream in = line.arguments ();
    // Hides the member of the same name: here target is the element, not what the script runs
    // against.
    ZEK::ZC_GUI_OBJECT* target = element (in, error);
    bool value = false;
    if (!target)
        return false;
    if (!flag (in, value))
        return false;
    std::string word;
    bool immediate = false;
    if (in >> word)
    {
        if (word != "immediate" || !ended (in))
            return line.refuse (error, "only \"immediate\" may follow");
        immediate = true;
    }
    return setElementChecked (target, value, immediate, error);
}

// SETTER ID ARGUMENT
bool ScriptRunner::setterLine (const ScriptLine& line, std::string& error)
{
    std::istringstream in = line.arguments ();
    ZEK::ZC_GUI_OBJECT* target = element (in, error);
    return target && applySetter (line.verb, target, line.rest (1), error);
}

// visible ID 0|1, enabled ID 0|1
bool ScriptRunner::flagLine (const ScriptLine& line, std::string& error)
{
    std::istringstream in = line.arguments ();
    ZEK::ZC_GUI_OBJECT* target = element (in, error);
    bool value = false;
    // The null test comes first, then the flag is read, then nothing may follow. A bad line
    // therefore changes nothing on the element.
    if (!target || !flag (in, value) || !ended (in))
        return false;
    if (line.verb == "visible")
        target->setVisible (value);
    else
        target->setEnabled (value);
    return true;
}

// element [ID]
bool ScriptRunner::printElementLine (const ScriptLine& line, std::string& error)
{
    if (line.words.empty ())
    {
        printElements (target.container ().root);
        return true;
    }
    std::istringstream in = line.arguments ();
    ZEK::ZC_GUI_OBJECT* target = element (in, error);
    if (!target || !ended (in))
        return false;
    std::printf ("%s\n", elementLine (target).c_str ());
    return true;
}

bool ScriptRunner::drawLine (const ScriptLine&, std::string&)
{
    // A step of 0 and an empty update keep this line from advancing the target; it only draws.
    session.frame (0.0f, [] {}, [this] {
        session.batchedVertices (); // whatever was batched before is not the elements'
        target.drawCounted ();
    });
    return true;
}

// snapshot FILE
bool ScriptRunner::snapshotLine (const ScriptLine& line, std::string& error)
{
    const std::string& file = line.words[0];
    if (!session.hasGl ())
    {
        // Not a failure, so the same script can also run on a host without GL.
        std::printf ("no snapshot\n");
        return true;
    }
    if (!session.snapshot (session.outsidePath (file), [this] { target.draw (); }))
        return error = file + ": the snapshot cannot be made or written", false;
    return true;
}

// The input callbacks capture nothing and find their target here.
ScriptTarget* g_target = nullptr;
}

int runScript (const char* tool, ScriptHost& session, ScriptTarget& target, std::istream& script, bool routeInput,
               const std::function<bool ()>& stopped)
{
    // The input object's callbacks reach the target, as a window manager's would.
    g_target = &target;
    // These are locals whose addresses go into engine globals, so the run must reach the reset at
    // the end; a failing line breaks out of the loop rather than returning.
    ZCCallback keyDown, keyUp, mouseMove;
    keyDown.function = [] (intptr_t key) { g_target->keyDown (int (key)); return 1; };
    keyUp.function = [] (intptr_t key) { g_target->keyUp (int (key)); return 1; };
    mouseMove.function = [] (intptr_t) { g_target->mouseMove (); return 1; };
    if (routeInput)
    {
        g_onKeyDown = &keyDown;
        g_onKeyUp = &keyUp;
        g_onMouseMove = &mouseMove;
    }

    ScriptRunner runner (session, target);
    int status = 0;
    std::string line;
    int number = 1;
    // stopped is asked before a line is read, so that line stays in the stream for the second
    // loop. A break skips ++number, which keeps number on the failing line.
    for (; !(stopped && stopped ()) && std::getline (script, line); ++number)
    {
        std::string error;
        if (!runner.run (ScriptLine (line), error))
        {
            std::fflush (stdout);
            std::fprintf (stderr, "%s: script line %d: %s\n", tool, number, error.c_str ());
            status = 1;
            break;
        }
    }
    // The run ended (the game closed, or a signal asked it to) with lines of
    // the script still to come: what they would have done or checked never
    // ran, so the run has not passed. Lines that only wait (frames, quit) for
    // the end that came are no loss.
    if (status == 0 && stopped && stopped ())
        for (; std::getline (script, line); ++number)
        {
            const ScriptLine waiting (line);
            if (waiting.idle () || waiting.verb == "frames" || waiting.verb == "quit")
                continue;
            std::fflush (stdout);
            std::fprintf (stderr, "%s: script line %d: the run ended before it\n", tool, number);
            status = kScriptEndedEarly;
            break;
        }
    std::fflush (stdout);
    if (routeInput)
        g_onKeyDown = g_onKeyUp = g_onMouseMove = nullptr;
    g_target = nullptr;
    return status;
}

bool openScript (const char* tool, const std::string& path, std::ifstream& file, std::istream*& script)
{
    // script points at std::cin or at the caller's file, so file must live as long as script is
    // read.
    script = &std::cin;
    if (path == "-")
        return true;
    file.open (path);
    if (!file)
    {
        std::fprintf (stderr, "%s: %s: cannot be read\n", tool, path.c_str ());
        return false;
    }
    script = &file;
    return true;
}

