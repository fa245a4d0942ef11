// window_tool gui: one GUI description in a container at the origin, driven
// by a script, every pass's report and every widget callback printed.
#include "tools/window_tool/gui_verb.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/data/callback.h"
#include "engine/data/math.h"
#include "engine/platform/os/keys.h"
#include "engine/platform/shell/framework_state.h"
#include "engine/ui/gui_loader.h"
#include "engine/ui/gui_object.h"
#include "tools/common/headless/xml_resource.h"
#include "tools/common/tool_cli.h"
#include "tools/window_tool/session.h"
#include "tools/window_tool/widget_lines.h"

namespace
{
constexpr const char* kTool = "window_tool gui";

const char kUsage[] =
    "usage: window_tool gui DIR (DESCRIPTION | --file PATH) SCRIPT [--mount GROUP]... [--strings RESOURCE]\n"
    "                       [--set NAME] [--gl]\n";

struct Arguments
{
    ZS_WINDOW_TOOL_OPTIONS options;
    std::string description; // a resource name
    std::string file;        // or a file on disk
    std::string script;      // "-": standard input
    std::string set;
    bool setGiven = false;
};

bool parseArguments (int argc, char** argv, Arguments& args)
{
    std::vector<std::string> operands;
    for (int i = 0; i < argc; ++i)
    {
        const std::string arg = argv[i];
        auto value = [&] (std::string& out) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0')
                return false;
            out = argv[++i];
            return true;
        };
        if (arg == "--file")
        {
            if (!args.file.empty () || !value (args.file))
                return false;
        }
        else if (arg == "--mount")
        {
            std::string group;
            if (!value (group))
                return false;
            args.options.mounts.push_back (group);
        }
        else if (arg == "--strings")
        {
            if (!args.options.strings.empty () || !value (args.options.strings))
                return false;
        }
        else if (arg == "--set")
        {
            if (args.setGiven || !value (args.set))
                return false;
            args.setGiven = true;
        }
        else if (arg == "--gl")
            args.options.gl = true;
        else if (arg.size () > 1 && arg[0] == '-')
            return false;
        else
            operands.push_back (arg);
    }
    // DIR SCRIPT with --file, DIR DESCRIPTION SCRIPT without.
    if (operands.size () != (args.file.empty () ? 3u : 2u))
        return false;
    args.options.dir = operands[0];
    if (args.file.empty ())
        args.description = operands[1];
    args.script = operands.back ();
    return !args.options.dir.empty () && !args.script.empty ();
}

// The tool's printing callbacks: each names the widget that calls it.
int printCallback (const char* what, intptr_t object)
{
    const auto* element = reinterpret_cast<const ZEK::ZC_GUI_OBJECT*> (object);
    std::printf ("callback %s %d\n", what, element ? element->getId () : -1);
    return 1;
}

struct Callbacks
{
    ZCCallback* enter = ZCCallback::create ([] (intptr_t o) { return printCallback ("enter", o); }, nullptr, 0);
    ZCCallback* leave = ZCCallback::create ([] (intptr_t o) { return printCallback ("leave", o); }, nullptr, 0);
    ZCCallback* press = ZCCallback::create ([] (intptr_t o) { return printCallback ("press", o); }, nullptr, 0);
    ZCCallback* click = ZCCallback::create ([] (intptr_t o) { return printCallback ("click", o); }, nullptr, 0);
    ~Callbacks ()
    {
        delete enter;
        delete leave;
        delete press;
        delete click;
    }

    void give (ZEK::ZC_GUI_OBJECT* object)
    {
        for (ZEK::ZC_GUI_OBJECT* child : object->children)
        {
            child->enter = enter;
            child->leave = leave;
            child->press = press;
            child->click = click;
            give (child);
        }
    }
};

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

void printElements (const ZEK::ZC_GUI_OBJECT* object)
{
    for (const ZEK::ZC_GUI_OBJECT* child : object->children)
    {
        std::printf ("%s\n", elementLine (child).c_str ());
        printElements (child);
    }
}

// The characters a US keyboard types without shift, and the letters with
// it: the key and whether shift is held. False for anything else.
bool keyOf (char c, int& key, bool& shift)
{
    shift = false;
    if (c >= 'a' && c <= 'z')
    {
        key = os::keyA + (c - 'a');
        return true;
    }
    if (c >= 'A' && c <= 'Z')
    {
        key = os::keyA + (c - 'A');
        shift = true;
        return true;
    }
    if (c >= '0' && c <= '9')
    {
        key = os::key0 + (c - '0');
        return true;
    }
    static const struct
    {
        char c;
        int key;
    } kPunctuation[] = {
        {' ', os::keySpace},        {';', os::keySemicolon},   {'=', os::keyEquals},
        {',', os::keyComma},        {'-', os::keyMinus},       {'.', os::keyPeriod},
        {'/', os::keySlash},        {'`', os::keyBackquote},   {'[', os::keyLeftBracket},
        {'\\', os::keyBackslash},   {']', os::keyRightBracket}, {'\'', os::keyQuote},
    };
    for (const auto& p : kPunctuation)
        if (p.c == c)
        {
            key = p.key;
            return true;
        }
    return false;
}

// What follows the words head (single-blank separated, after leading
// blanks) and one blank: a text argument kept as written.
std::string restOfLine (const std::string& line, const std::string& head)
{
    const size_t start = line.find_first_not_of (" \t");
    if (start == std::string::npos)
        return std::string ();
    const size_t end = start + head.size () + 1;
    return end < line.size () ? line.substr (end) : std::string ();
}

class GuiScript
{
public:
    GuiScript (ZCWindowToolSession& session, ZEK::ZC_GUI_CONTAINER& container)
        : session (session), container (container)
    {
    }

    // False, with the reason in error, for a line it cannot carry out.
    bool run (const std::string& line, std::string& error);

private:
    ZCWindowToolSession& session;
    ZEK::ZC_GUI_CONTAINER& container;

    void frames (int count, float dt)
    {
        for (int i = 0; i < count; ++i)
            session.frame (
                dt,
                [this] {
                    container.update ();
                    printEvent (container.lastEvent);
                },
                [this] { container.draw (); });
    }

    ZEK::ZC_GUI_OBJECT* element (std::istringstream& in, std::string& error)
    {
        int id = 0;
        if (!(in >> id))
        {
            error = "no element id";
            return nullptr;
        }
        ZEK::ZC_GUI_OBJECT* found = container.findById (id);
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

    static bool ended (std::istringstream& in)
    {
        std::string rest;
        return !(in >> rest);
    }
};

bool GuiScript::run (const std::string& line, std::string& error)
{
    std::istringstream in (line);
    std::string verb;
    if (!(in >> verb) || verb[0] == '#')
        return true;
    if (verb == "frames")
    {
        int count = 0;
        float dt = 1.0f / 60.0f;
        if (!(in >> count) || count < 0)
            return error = "frames: a count of 0 or more", false;
        if (!ended (in))
        {
            in.clear ();
            in.seekg (0);
            in >> verb >> count;
            if (!(in >> dt) || !ended (in))
                return error = "frames: a time step in seconds", false;
        }
        frames (count, dt);
        return true;
    }
    if (verb == "move" || verb == "click")
    {
        int x = 0, y = 0;
        if (!(in >> x >> y) || !ended (in))
            return error = verb + ": two coordinates", false;
        session.pointerTo (x, y);
        if (verb == "click")
        {
            session.keyDown (os::keyLeftButton);
            frames (1, 1.0f / 60.0f);
            session.keyUp (os::keyLeftButton);
        }
        return true;
    }
    if (verb == "down" || verb == "up")
    {
        int key = 0;
        if (!(in >> key) || key < 1 || key > 255 || !ended (in))
            return error = verb + ": a key code 1-255", false;
        if (verb == "down")
            session.keyDown (key);
        else
            session.keyUp (key);
        return true;
    }
    if (verb == "type")
    {
        for (char c : restOfLine (line, verb))
        {
            int key = 0;
            bool shift = false;
            if (!keyOf (c, key, shift))
                return error = std::string ("type: '") + c + "' is not typed on a US keyboard without shift", false;
            session.keyDown (key, shift);
            session.keyUp (key, shift);
        }
        return true;
    }
    if (verb == "text")
    {
        ZEK::ZC_GUI_OBJECT* target = element (in, error);
        if (!target)
            return false;
        std::string id;
        std::istringstream words (line);
        words >> verb >> id;
        return setElementText (target, restOfLine (line, verb + " " + id), error);
    }
    if (verb == "checked")
    {
        ZEK::ZC_GUI_OBJECT* target = element (in, error);
        bool value = false;
        if (!target)
            return false;
        if (!flag (in, value))
            return error = "checked: 0 or 1", false;
        std::string word;
        bool immediate = false;
        if (in >> word)
        {
            if (word != "immediate" || !ended (in))
                return error = "checked: only \"immediate\" may follow", false;
            immediate = true;
        }
        return setElementChecked (target, value, immediate, error);
    }
    if (verb == "visible" || verb == "enabled")
    {
        ZEK::ZC_GUI_OBJECT* target = element (in, error);
        bool value = false;
        if (!target)
            return false;
        if (!flag (in, value) || !ended (in))
            return error = verb + ": 0 or 1", false;
        if (verb == "visible")
            target->setVisible (value);
        else
            target->setEnabled (value);
        return true;
    }
    if (verb == "element")
    {
        if (ended (in))
        {
            printElements (container.root);
            return true;
        }
        in.clear ();
        in.seekg (0);
        in >> verb;
        ZEK::ZC_GUI_OBJECT* target = element (in, error);
        if (!target || !ended (in))
            return error.empty () ? (error = "element: one id", false) : false;
        std::printf ("%s\n", elementLine (target).c_str ());
        return true;
    }
    if (verb == "draw")
    {
        if (!ended (in))
            return error = "draw: no arguments", false;
        session.frame (
            0.0f, [] {},
            [this] {
                session.batchedVertices (); // whatever was batched before is not the elements'
                for (const std::vector<ZEK::ZC_GUI_OBJECT*>& level : container.levels)
                    for (ZEK::ZC_GUI_OBJECT* e : level)
                    {
                        e->draw ();
                        std::printf ("drawn %d %d\n", e->getId (), session.batchedVertices ());
                    }
            });
        return true;
    }
    if (verb == "snapshot")
    {
        std::string file;
        if (!(in >> file) || !ended (in))
            return error = "snapshot: one file", false;
        if (!session.hasGl ())
        {
            std::printf ("no snapshot\n");
            return true;
        }
        if (!session.snapshot (session.outsidePath (file), [this] { container.draw (); }))
            return error = file + ": the snapshot cannot be made or written", false;
        return true;
    }
    return error = "unknown line \"" + verb + "\"", false;
}

int run (const Arguments& args)
{
    // Paths from the command line are taken before the file layer moves
    // into Resources/.
    std::ifstream scriptFile;
    std::istream* script = &std::cin;
    if (args.script != "-")
    {
        scriptFile.open (args.script);
        if (!scriptFile)
            return ZEK::toolFail (kTool, args.script, "cannot be read");
        script = &scriptFile;
    }
    pugi::xml_document fileDocument;
    if (!args.file.empty ())
    {
        const pugi::xml_parse_result parsed = fileDocument.load_file (args.file.c_str ());
        if (!parsed)
            return ZEK::toolFail (kTool, args.file, std::string ("not XML: ") + parsed.description ());
    }

    ZCWindowToolSession session;
    if (const int opened = session.open (kTool, args.options))
        return opened;

    std::unique_ptr<XmlResource> resource;
    pugi::xml_node root;
    if (args.file.empty ())
    {
        resource = std::make_unique<XmlResource> (args.description);
        if (!resource->document)
            return ZEK::toolFail (kTool, args.description, "missing or not XML");
        root = resource->root ();
    }
    else
        root = fileDocument.document_element ();
    const pugi::xml_node gui = root.child ("GUI") ? root.child ("GUI") : root;

    Callbacks callbacks;
    ZEK::ZC_GUI_CONTAINER container;
    ZEK::loadGui (&container, gui, args.setGiven ? args.set.c_str () : nullptr);
    ZEK::localizeGui (container.root, session.textTable ());
    printTree (container.root, 0);
    for (size_t n = 0; n < container.levels.size (); ++n)
    {
        std::printf ("level %zu", n);
        for (const ZEK::ZC_GUI_OBJECT* e : container.levels[n])
            std::printf (" %d", e->getId ());
        std::printf ("\n");
    }
    callbacks.give (container.root);
    container.restoreResources ();

    // The input object's callbacks run the passes, as a window's would.
    static ZEK::ZC_GUI_CONTAINER* live = nullptr;
    live = &container;
    ZCCallback keyDown, keyUp, mouseMove;
    keyDown.function = [] (intptr_t) { printEvent (live->onKeyDown ()); return 1; };
    keyUp.function = [] (intptr_t) { printEvent (live->onKeyUp ()); return 1; };
    mouseMove.function = [] (intptr_t) { printEvent (live->onMouseMove ()); return 1; };
    g_onKeyDown = &keyDown;
    g_onKeyUp = &keyUp;
    g_onMouseMove = &mouseMove;

    GuiScript runner (session, container);
    int status = ZEK::kToolSuccess;
    std::string line;
    for (int number = 1; std::getline (*script, line); ++number)
    {
        std::string error;
        if (!runner.run (line, error))
        {
            std::fflush (stdout);
            std::fprintf (stderr, "%s: script line %d: %s\n", kTool, number, error.c_str ());
            status = ZEK::kToolFailure;
            break;
        }
    }
    std::fflush (stdout);
    g_onKeyDown = g_onKeyUp = g_onMouseMove = nullptr;
    live = nullptr;
    container.releaseResources ();
    return status;
}
}

int runGui (int argc, char** argv)
{
    Arguments args;
    if (!parseArguments (argc, argv, args))
        return ZEK::toolUsage (kUsage);
    try
    {
        return run (args);
    }
    catch (const std::exception& e)
    {
        std::fprintf (stderr, "%s: damaged data: %s\n", kTool, e.what ());
        return ZEK::kToolFailure;
    }
}
