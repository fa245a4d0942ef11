// window_tool pages: a paged item grid from a layout, with an optional GUI
// beside it (its page number drives the grid), on a fake clock, driven by a
// script: every slide, page change and item click printed. With --pack the
// level-pack catalogue is loaded as the game loads it, and that pack's level
// grid and cell stand in for the layout and the GUI.
#include "tools/window_tool/pages_verb.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <pugixml.hpp>

#include "engine/data/callback.h"
#include "engine/ui/gui_loader.h"
#include "engine/ui/gui_object.h"
#include "engine/ui/page_number.h"
#include "engine/ui/pages.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/slider.h"
#include "game/app/services.h"
#include "game/cards/pack_catalogue.h"
#include "game/screens/level_pages.h"
#include "tools/common/headless/gl_renderer.h"
#include "tools/common/headless/xml_resource.h"
#include "tools/common/tool_cli.h"
#include "tools/window_tool/description.h"
#include "tools/common/headless/script.h"
#include "tools/window_tool/session.h"

namespace
{
constexpr const char* kTool = "window_tool pages";

const char kUsage[] =
    "usage: window_tool pages DIR LAYOUT SCRIPT [--gui DESCRIPTION] [--mount GROUP]... [--gl]\n"
    "       window_tool pages DIR - SCRIPT --pack FOLDER [--mount GROUP]... [--gl]\n";

struct Arguments
{
    WindowToolOptions options;
    std::string layout; // a resource name, or a file where the tool started
    std::string script;
    std::string gui;    // likewise; empty: none
    std::string pack;   // "Pack01", ...; empty: none (the layout is then "-")
};

bool parseArguments (int argc, char** argv, Arguments& args)
{
    std::vector<std::string> operands;
    if (!scanToolArguments (argc, argv, {{"--gui", &args.gui}, {"--pack", &args.pack}}, args.options, operands)
        || operands.size () != 3)
        return false;
    args.options.dir = operands[0];
    args.layout = operands[1];
    args.script = operands[2];
    // A pack brings its own grid and cell.
    if (!args.pack.empty () && (args.layout != "-" || !args.gui.empty ()))
        return false;
    return !args.options.dir.empty () && !args.layout.empty () && !args.script.empty ();
}

// A document named on the command line: a file where the tool started (read
// before the file layer moves into Resources/), else a resource.
class NamedDocument
{
public:
    bool readIfFile (const std::string& name)
    {
        std::error_code ec;
        if (!std::filesystem::is_regular_file (name, ec))
            return true;
        fromFile = true;
        const pugi::xml_parse_result parsed = file.load_file (name.c_str ());
        if (!parsed)
            ZEK::toolFail (kTool, name, std::string ("not XML: ") + parsed.description ());
        return bool (parsed);
    }
    bool acquire (const std::string& name)
    {
        if (fromFile)
            return true;
        resource = std::make_unique<XmlResource> (name);
        if (!resource->document)
            ZEK::toolFail (kTool, name, "missing or not XML");
        return resource->document != nullptr;
    }
    pugi::xml_node root () const { return resource ? resource->root () : file.document_element (); }

private:
    bool fromFile = false;
    pugi::xml_document file;
    std::unique_ptr<XmlResource> resource;
};

// Plain items, and every notice printed.
class PrintingDelegate : public ZIPagesDelegate
{
public:
    const ZCTextTable* table = nullptr;
    ZCPagesItem* createItem (const pugi::xml_node& node, int) override { return new ZCPagesItem (node, table); }
    void onItemClicked (ZCPagesItem* item) override { std::printf ("clicked %d\n", item ? int (item->id) : -1); }
    void onSlideBegin () override { std::printf ("slide-begin\n"); }
    void onPageChanged (int page) override { std::printf ("page %d\n", page); }
};

int printFull (intptr_t bar)
{
    const auto* element = reinterpret_cast<const ZEK::ZC_GUI_OBJECT*> (bar);
    std::printf ("full %d\n", element ? element->getId () : -1);
    return 1;
}

// Every progress bar below object gets a printing full callback; the first
// page number (pre-order) is returned.
ZCGUI_PageNumber* prepareGui (ZEK::ZC_GUI_OBJECT* object, ZCGUI_PageNumber* found)
{
    for (ZEK::ZC_GUI_OBJECT* child : object->children)
    {
        if (auto* bar = dynamic_cast<ZEK::ZC_GUI_PROGRESS_BAR*> (child))
            bar->setFullCallback (ZCCallback::create (&printFull, nullptr, 0));
        if (!found)
            found = dynamic_cast<ZCGUI_PageNumber*> (child);
        found = prepareGui (child, found);
    }
    return found;
}

class PagesTarget : public ScriptTarget
{
public:
    PagesTarget (WindowToolSession& session, ZCPages& pages, ZEK::ZC_GUI_CONTAINER& gui)
        : pages (pages), gui (gui), session (session)
    {
    }
    ZCPages& pages;
    ZEK::ZC_GUI_CONTAINER& gui;

    ZEK::ZC_GUI_CONTAINER& container () override { return gui; }
    void update () override
    {
        pages.update ();
        gui.update ();
        printEvent (gui.lastEvent);
    }
    void draw () override
    {
        pages.draw ();
        gui.draw ();
    }
    void drawCounted () override
    {
        pages.draw ();
        std::printf ("drawn pages %d\n", session.batchedVertices ());
        for (const std::vector<ZEK::ZC_GUI_OBJECT*>& level : gui.levels)
            for (ZEK::ZC_GUI_OBJECT* e : level)
            {
                e->draw ();
                std::printf ("drawn %d %d\n", e->getId (), session.batchedVertices ());
            }
    }
    // The pages hear keys and moves first, then the GUI.
    void keyDown (int key) override
    {
        pages.onKeyDown (key);
        printEvent (gui.onKeyDown ());
    }
    void keyUp (int key) override
    {
        pages.onKeyUp (key);
        printEvent (gui.onKeyUp ());
    }
    void mouseMove () override
    {
        pages.onMouseMove ();
        printEvent (gui.onMouseMove ());
    }

    bool ownLine (const ScriptLine& line, bool& ok, std::string& error) override
    {
        static const ScriptVerb<PagesTarget> kVerbs[] = {
            {"swipe slidable", "on or off", 1, 1, &PagesTarget::switchLine},
            {"next previous state", "no arguments", 0, 0, &PagesTarget::pageLine},
            {"setpage", "a page number", 1, 1, &PagesTarget::setPageLine},
            {"percent value", "an element id and a number", 2, 2, &PagesTarget::valueLine},
        };
        return runVerb (*this, kVerbs, line, ok, error);
    }

private:
    WindowToolSession& session;

    // swipe on|off, slidable on|off
    bool switchLine (const ScriptLine& line, std::string&)
    {
        const std::string& word = line.words[0];
        if (word != "on" && word != "off")
            return false;
        if (line.verb == "swipe")
            pages.setSwipeEnabled (word == "on");
        else
            pages.setSlideEnabled (word == "on");
        return true;
    }

    // next, previous, state
    bool pageLine (const ScriptLine& line, std::string&)
    {
        if (line.verb == "next")
            pages.slideNext ();
        else if (line.verb == "previous")
            pages.slidePrevious ();
        else
            std::printf ("state %d %.1f %.1f\n", pages.getCurrentPage (), double (pages.container.position.x),
                         double (pages.container.position.y));
        return true;
    }

    // setpage PAGE
    bool setPageLine (const ScriptLine& line, std::string&)
    {
        int page = 0;
        std::istringstream number (line.words[0]);
        if (!(number >> page))
            return false;
        pages.setPage (page);
        return true;
    }

    // percent ID VALUE, value ID VALUE
    bool valueLine (const ScriptLine& line, std::string& error)
    {
        int id = 0;
        float v = 0.0f;
        std::istringstream numbers (line.words[0] + " " + line.words[1]);
        if (!(numbers >> id >> v))
            return false;
        ZEK::ZC_GUI_OBJECT* element = gui.findById (id);
        if (line.verb == "percent")
        {
            auto* bar = dynamic_cast<ZEK::ZC_BASEPROGRESS*> (element);
            if (!bar)
                return line.refuse (error, "element " + std::to_string (id) + " is no progress bar");
            bar->setPercent (v);
        }
        else if (auto* simple = dynamic_cast<ZEK::ZC_GUI_SIMPLE_SLIDER*> (element))
            simple->setValue (v);
        else if (auto* slider = dynamic_cast<ZEK::ZC_BASESLIDER*> (element))
            slider->setValue (v);
        else
            return line.refuse (error, "element " + std::to_string (id) + " is no slider");
        return true;
    }
};

// The services' text table, for as long as the run lasts: the pack cells
// are localised with it.
struct TextTableScope
{
    explicit TextTableScope (ZCTextTable* table) { gcServices::setTextTable (table); }
    ~TextTableScope () { gcServices::setTextTable (nullptr); }
    TextTableScope (const TextTableScope&) = delete;
    TextTableScope& operator= (const TextTableScope&) = delete;
};

int run (const Arguments& args)
{
    std::ifstream scriptFile;
    std::istream* script = nullptr;
    if (!openScript (kTool, args.script, scriptFile, script))
        return ZEK::kToolFailure;
    const bool fromPack = !args.pack.empty ();
    NamedDocument layout, description;
    if ((!fromPack && !layout.readIfFile (args.layout)) || (!args.gui.empty () && !description.readIfFile (args.gui)))
        return ZEK::kToolFailure;

    WindowToolSession session;
    if (const int opened = session.open (kTool, args.options))
        return opened;
    session.useFakeClock ();
    if ((!fromPack && !layout.acquire (args.layout)) || (!args.gui.empty () && !description.acquire (args.gui)))
        return ZEK::kToolFailure;

    // After the session: the catalogue unmounts its groups while the
    // repository still lives.
    const TextTableScope tableScope (session.textTable ());
    gcPackCatalogue catalogue;
    ZCPages ownPages;
    ZEK::ZC_GUI_CONTAINER ownGui;
    ZCPages* pages = &ownPages;
    ZEK::ZC_GUI_CONTAINER* gui = &ownGui;
    if (fromPack)
    {
        // As the game loads it: a missing description or level file ends
        // the run, naming it.
        catalogue.load ();
        gcPack* pack = nullptr;
        for (gcPack* candidate : catalogue.packs)
            if (candidate->getFolder () == args.pack && !pack)
                pack = candidate;
        if (!pack)
            return ZEK::toolFail (kTool, args.pack, "no such pack in the catalogue");
        pages = pack->getLevelPages ();
        gui = &pack->gui;
        // As the game shows them: the level window hangs the grid under its
        // own transform at the screen's origin, and the pack list places the
        // cell; here the cell sits at the top centre, above the grid.
        pages->setParentTransform (nullptr);
        gui->root->setPosition (0.5f * float (kFrameWidth), 0.5f * pack->getSize ().y, 0.0f);
    }

    PagesTarget target (session, *pages, *gui);
    PrintingDelegate delegate;
    delegate.table = session.textTable ();
    target.pages.setDelegate (&delegate);
    if (!fromPack)
        target.pages.load (layout.root (), session.textTable ());
    if (!args.gui.empty ())
    {
        const pugi::xml_node root = description.root ();
        ZEK::loadGui (&target.gui, root.child ("GUI") ? root.child ("GUI") : root, nullptr);
        ZEK::localizeGui (target.gui.root, session.textTable ());
    }
    if (fromPack || !args.gui.empty ())
    {
        printTree (target.gui.root);
        printLevels (target.gui);
        givePrintingCallbacks (target.gui.root);
        target.gui.restoreResources ();
        if (ZCGUI_PageNumber* pageNumber = prepareGui (target.gui.root, nullptr))
            target.pages.setPageNumber (pageNumber);
    }
    target.pages.activate ();
    std::printf ("pages %d %d\n", target.pages.getPageCount (), target.pages.itemsPerPage);
    for (const ZCPagesItem* item : target.pages.getItems ())
        std::printf ("item %d %.1f %.1f\n", int (item->id), double (item->transform.position.x),
                     double (item->transform.position.y));

    const int status = runScript (kTool, session, target, *script);
    target.pages.deactivate ();
    target.pages.setDelegate (nullptr);
    target.gui.releaseResources ();
    return status;
}
}

int runPages (int argc, char** argv)
{
    return runParsedVerb<Arguments> (argc, argv, kTool, kUsage, parseArguments, run);
}
