// window_tool tutorial: the shipped tutorial on the game's objects, driven by
// a script: the manager's lines, plus triggers, game events and the
// tutorial's own operations; the window scripts and the tutorial's reports
// on the bus printed.
#include "tools/window_tool/tutorial_verb.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "tools/common/tool_cli.h"
#include "tools/window_tool/description.h"
#include "tools/common/headless/manager_lines.h"
#include "tools/common/headless/script.h"
#include "tools/window_tool/session.h"
#include "tools/window_tool/tutorial_services.h"

namespace
{
constexpr const char* kTool = "window_tool tutorial";

const char kUsage[] = "usage: window_tool tutorial DIR SCRIPT [--scenario RES] [--list RES] [--player RES] [--gl]\n";

// The tutorial's reports on the bus.
class ReportPrinter : public ZEK::gListener
{
public:
    ReportPrinter ()
    {
        listen (EV_TUTORIAL_STEP_STARTED, this, &started);
        listen (EV_TUTORIAL_STEP_ENDED, this, &ended);
        listen (EV_TUTORIAL_STEP_COMPLETED, this, &completed);
        listen (EV_TUTORIAL_FINISHED, this, &finished);
    }

private:
    static void print (const char* what, const ZCTutorialStep* step)
    {
        std::printf ("step %s %d\n", what, step ? step->index : -1);
    }
    static void started (void*, ZCTutorialStep* step) { print ("started", step); }
    static void ended (void*, ZCTutorialStep* step) { print ("ended", step); }
    static void completed (void*, ZCTutorialStep* step) { print ("completed", step); }
    static void finished (void*) { std::printf ("tutorial finished\n"); }
};

// A game event as its sender sends it: the queued ones for the next flush,
// the others at once with null cards and values.
struct GameEvent
{
    const char* name;
    int id;
    enum Form
    {
        Queued,
        Plain,
        Card,
        TwoCards,
        Values
    } form;
};

const GameEvent kEvents[] = {
    {"EV_BOARD_CLICKED", EV_BOARD_CLICKED, GameEvent::Plain},
    {"EV_CARDS_LANDED", EV_CARDS_LANDED, GameEvent::Queued},
    {"EV_CARD_SELECTED", EV_CARD_SELECTED, GameEvent::Card},
    {"EV_PAIR_REMOVED", EV_PAIR_REMOVED, GameEvent::TwoCards},
    {"EV_CHAIN_CARD_REMOVED", EV_CHAIN_CARD_REMOVED, GameEvent::Card},
    {"EV_CARDS_DEALT", EV_CARDS_DEALT, GameEvent::Queued},
    {"EV_JOKER_USED", EV_JOKER_USED, GameEvent::Queued},
    {"EV_SHUFFLE_USED", EV_SHUFFLE_USED, GameEvent::Values},
    {"EV_LEVEL_OPENED", EV_LEVEL_OPENED, GameEvent::Queued},
    {"EV_LEVEL_STARTED", EV_LEVEL_STARTED, GameEvent::Queued},
};

void sendEvent (ZEK::gNotifier& bus, const GameEvent& event)
{
    switch (event.form)
    {
    case GameEvent::Queued:
        bus.send (event.id, true);
        break;
    case GameEvent::Plain:
        bus.send (event.id, false);
        break;
    case GameEvent::Card:
        bus.send<gcCard*> (event.id, false, nullptr);
        break;
    case GameEvent::TwoCards:
        bus.send<gcCard*, gcCard*> (event.id, false, nullptr, nullptr);
        break;
    case GameEvent::Values:
        bus.send<std::vector<int>*> (event.id, false, nullptr);
        break;
    }
}

// The tutorial takes input before the windows and is drawn over them.
class TutorialTarget : public ManagerLines
{
public:
    explicit TutorialTarget (TutorialServices& services) : ManagerLines (*services.windows), services (services) {}

    void update () override
    {
        manager.update ();
        services.bus->flush ();
    }
    void draw () override
    {
        manager.draw ();
        services.tutorial->draw ();
    }
    void drawCounted () override { draw (); }
    void keyDown (int key) override
    {
        if (!services.tutorial->onKeyDown (key))
            manager.dispatchKeyDown (key);
    }
    void keyUp (int key) override
    {
        if (!services.tutorial->onKeyUp (key))
            manager.dispatchKeyUp (key);
    }
    void mouseMove () override
    {
        if (!services.tutorial->onMouseMove ())
            manager.dispatchMouseMove ();
    }

    bool ownLine (const std::string& verb, std::istringstream& in, const std::string& line, bool& ok,
                  std::string& error) override
    {
        if (verb == "fire")
        {
            const std::string trigger = restOfLine (line, verb);
            if (trigger.empty ())
                return refuse (ok, error, "fire: a trigger text");
            services.tutorialObject->fire (trigger);
            return true;
        }
        std::vector<std::string> words;
        for (std::string w; in >> w;)
            words.push_back (w);
        if (verb == "send")
        {
            for (const GameEvent& event : kEvents)
                if (words.size () == 1 && words[0] == event.name)
                {
                    sendEvent (*services.bus, event);
                    return true;
                }
            return refuse (ok, error, "send: one of EV_BOARD_CLICKED, EV_CARDS_LANDED, EV_CARD_SELECTED, "
                                      "EV_PAIR_REMOVED, EV_CHAIN_CARD_REMOVED, EV_CARDS_DEALT, EV_JOKER_USED, "
                                      "EV_SHUFFLE_USED, EV_LEVEL_OPENED, EV_LEVEL_STARTED");
        }
        if (verb == "level")
        {
            int pack = 0, level = 0;
            if (words.size () != 2 || !number (words[0], pack) || !number (words[1], level))
                return refuse (ok, error, "level: a pack index and a level index");
            if (pack < 0 || size_t (pack) >= services.catalogue->packs.size ())
                return refuse (ok, error, "level: no pack " + words[0]);
            services.catalogue->setCurrentPackByIndex (pack);
            services.catalogue->setCurrentLevelIndex (level);
            return true;
        }
        if (verb == "start")
        {
            int index = 0;
            if (words.size () != 1 || !number (words[0], index))
                return refuse (ok, error, "start: a step index");
            services.tutorial->startStep (index);
            return true;
        }
        if (verb == "player")
        {
            if (words.size () != 1)
                return refuse (ok, error, "player: a name or \"none\"");
            const std::wstring name = pugi::as_wide (words[0]);
            services.makePlayer (words[0] == "none" ? nullptr : &name);
            return true;
        }
        if (verb == "passed")
        {
            if (words.size () != 1 || (words[0] != "0" && words[0] != "1"))
                return refuse (ok, error, "passed: 0 or 1");
            if (!services.player)
                return refuse (ok, error, "passed: there is no player");
            services.player->passed_tutorial = words[0] == "1" ? 1 : 0;
            return true;
        }
        using Operation = void (ZCTutorialManager::*) ();
        static const struct
        {
            const char* verb;
            Operation operation;
        } kOperations[] = {
            {"restart", &ZCTutorialManager::restartFromCheckpoint},
            {"cancel", &ZCTutorialManager::cancelCurrentStep},
            {"pause", &ZCTutorialManager::pause},
            {"resume", &ZCTutorialManager::resume},
        };
        for (const auto& o : kOperations)
            if (verb == o.verb)
            {
                if (!words.empty ())
                    return refuse (ok, error, verb + ": no arguments");
                (services.tutorial->*o.operation) ();
                return true;
            }
        if (verb == "flush" || verb == "state")
        {
            if (!words.empty ())
                return refuse (ok, error, verb + ": no arguments");
            if (verb == "flush")
                services.bus->flush ();
            else
                printState ();
            return true;
        }
        // The words were taken: the manager's lines read them again.
        return managerLine (verb, line, ok, error);
    }

private:
    TutorialServices& services;

    static bool refuse (bool& ok, std::string& error, const std::string& why)
    {
        ok = false;
        error = why;
        return true;
    }

    static bool number (const std::string& word, int& value)
    {
        std::istringstream in (word);
        std::string rest;
        return in >> value && !(in >> rest);
    }

    void printState () const
    {
        const ZCTutorialManager& t = *services.tutorial;
        const char* passed = services.player ? (services.player->passed_tutorial ? "1" : "0") : "-";
        std::printf ("tutorial current=%d previous=%d paused=%d passed=%s\n", t.getCurrentIndex (),
                     t.getPreviousIndex (), t.isPaused () ? 1 : 0, passed);
    }
};

struct Arguments
{
    WindowToolOptions options;
    std::string script;
    TutorialResources resources;
};

bool parseArguments (int argc, char** argv, Arguments& args)
{
    return scanGameRunArguments (argc, argv,
                                 {{"--scenario", &args.resources.scenario},
                                  {"--list", &args.resources.list},
                                  {"--player", &args.resources.player}},
                                 args.options, args.script);
}

int run (Arguments& args)
{
    GameRun game;
    if (const int started = game.start (kTool, args.options, args.script, args.resources))
        return started;
    TutorialServices& services = game.services;

    ReportPrinter reports;
    services.bus->addListener (&reports);
    services.windows->setScriptCallback (services.tutorialObject, &printTutorialScript);
    printLoadedWindows (*services.windows);

    TutorialTarget target (services);
    return runScript (kTool, game.session, target, *game.script);
}
}

int runTutorial (int argc, char** argv)
{
    Arguments args;
    if (!parseArguments (argc, argv, args))
        return ZEK::toolUsage (kUsage);
    return runReportingDamage (kTool, [&args] { return run (args); });
}
