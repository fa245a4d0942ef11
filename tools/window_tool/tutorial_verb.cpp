// window_tool tutorial: the shipped tutorial on the game's objects, driven by
// a script: the manager's lines, plus triggers, game events and the
// tutorial's own operations; the window scripts and the tutorial's reports
// on the bus printed.
#include "tools/window_tool/tutorial_verb.h"

#include <cstdio>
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
    // Only binds the handlers to their events; nothing is printed until run adds this listener to
    // the bus. The handlers are static and keep no state.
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
        // A report without a step prints -1 as its index.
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
    // Says how sendEvent must call the bus, since an event's id alone does not tell which
    // arguments its listeners take.
    enum Form
    {
        Queued,
        Plain,
        Card,
        TwoCards,
        Values
    } form;
};

// The Form of a row has to agree with the argument types the event's listeners are bound with. A
// new row also needs its name in the help text of the "send" verb in ownLine, which is written out
// by hand.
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
        // Held until the bus is flushed, which happens in TutorialTarget::update or on a "flush"
        // line.
        bus.send (event.id, true);
        break;
    case GameEvent::Plain:
        bus.send (event.id, false);
        break;
    case GameEvent::Card:
        // The type is spelled out because a bare nullptr would not tell the bus that the listeners
        // take a card pointer. The same holds for the two forms below.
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
        // Flushed after the windows' update, so events queued by the script or during that update
        // are delivered in the same frame, before it is drawn.
        services.bus->flush ();
    }
    void draw () override
    {
        manager.draw ();
        services.tutorial->draw ();
    }
    // The counted drawing includes the tutorial's own vertices, not just those of the windows.
    void drawCounted () override { draw (); }
    void keyDown (int key) override
    {
        // A true answer means the tutorial has used the key, and the windows then never hear of
        // it.
        if (!services.tutorial->onKeyDown (key))
            manager.dispatchKeyDown (key);
    }
    void keyUp (int key) override
    {
        // Decided afresh for the release: a press the tutorial took does not by itself keep the
        // release from the windows.
        if (!services.tutorial->onKeyUp (key))
            manager.dispatchKeyUp (key);
    }
    void mouseMove () override
    {
        if (!services.tutorial->onMouseMove ())
            manager.dispatchMouseMove ();
    }

    bool ownLine (const ScriptLine& line, bool& ok, std::string& error) override
    {
        // Each row holds the verb, the text describing its arguments, the least and greatest
        // number of words, and the handler. Handlers index line.words without checking its size,
        // so these counts must cover every word they read. One row can serve several verbs, as the
        // one for restart, cancel, pause and resume does.
        static const ScriptVerb<TutorialTarget> kVerbs[] = {
            {"fire", "a trigger text", 0, kAnyWords, &TutorialTarget::fireLine},
            {"send",
             "one of EV_BOARD_CLICKED, EV_CARDS_LANDED, EV_CARD_SELECTED, EV_PAIR_REMOVED, EV_CHAIN_CARD_REMOVED, "
             "EV_CARDS_DEALT, EV_JOKER_USED, EV_SHUFFLE_USED, EV_LEVEL_OPENED, EV_LEVEL_STARTED",
             1, 1, &TutorialTarget::sendLine},
            {"level", "a pack index and a level index", 2, 2, &TutorialTarget::levelLine},
            {"start", "a step index", 1, 1, &TutorialTarget::startLine},
            {"player", "a name or \"none\"", 1, 1, &TutorialTarget::playerLine},
            {"passed", "0 or 1", 1, 1, &TutorialTarget::passedLine},
            {"restart cancel pause resume", "no arguments", 0, 0, &TutorialTarget::operationLine},
            {"flush", "no arguments", 0, 0, &TutorialTarget::flushLine},
            {"state", "no arguments", 0, 0, &TutorialTarget::stateLine},
        };
        // The tutorial's verbs are tried first, and the line goes on to the window manager's verbs
        // only when none of them matches.
        return runVerb (*this, kVerbs, line, ok, error) || ManagerLines::ownLine (line, ok, error);
    }

private:
    TutorialServices& services;

    // fire TRIGGER
    bool fireLine (const ScriptLine& line, std::string&)
    {
        // The whole rest of the line is the trigger, so it may contain spaces. The table allows
        // zero words for this verb, which is why an empty trigger is turned down here.
        const std::string trigger = line.rest ();
        if (trigger.empty ())
            return false;
        services.tutorialObject->fire (trigger);
        return true;
    }

    // send EVENT
    bool sendLine (const ScriptLine& line, std::string&)
    {
        for (const GameEvent& event : kEvents)
            if (line.words[0] == event.name)
            {
                sendEvent (*services.bus, event);
                return true;
            }
        // An unknown name answers false without a text of its own, unlike the handlers that call
        // line.refuse to give a particular reason.
        return false;
    }

    // level PACK LEVEL: the catalogue's current pack and level.
    bool levelLine (const ScriptLine& line, std::string& error)
    {
        int pack = 0, level = 0;
        if (!wholeNumber (line.words[0], pack) || !wholeNumber (line.words[1], level))
            return false;
        // With three packs loaded, 0 to 2 are accepted, while 3 and -1 are refused. The sign is
        // tested before the cast to an unsigned size.
        if (pack < 0 || size_t (pack) >= services.catalogue->packs.size ())
            return line.refuse (error, "no pack " + line.words[0]);
        // The pack goes first, as the level index counts within the current pack.
        services.catalogue->setCurrentPackByIndex (pack);
        services.catalogue->setCurrentLevelIndex (level);
        return true;
    }

    // start STEP
    bool startLine (const ScriptLine& line, std::string&)
    {
        int index = 0;
        if (!wholeNumber (line.words[0], index))
            return false;
        services.tutorial->startStep (index);
        return true;
    }

    // player NAME|none
    bool playerLine (const ScriptLine& line, std::string&)
    {
        // Script words are UTF-8 while player names are wide strings, so the word is converted
        // first.
        const std::wstring name = pugi::as_wide (line.words[0]);
        // "none" is compared as the script wrote it, so it always removes the player and cannot
        // serve as a name.
        services.makePlayer (line.words[0] == "none" ? nullptr : &name);
        return true;
    }

    // passed 0|1
    bool passedLine (const ScriptLine& line, std::string& error)
    {
        const std::string& word = line.words[0];
        if (word != "0" && word != "1")
            return false;
        // This is the state after a "player none" line; the set-up itself leaves a player in
        // place.
        if (!services.player)
            return line.refuse (error, "there is no player");
        // Changes the current player's own record, not the template, so a later "player" line
        // starts again from the template's value.
        services.player->passed_tutorial = word == "1" ? 1 : 0;
        return true;
    }

    // restart, cancel, pause, resume: the tutorial manager's operation.
    bool operationLine (const ScriptLine& line, std::string&)
    {
        using Operation = void (ZCTutorialManager::*) ();
        // Maps each verb to a member function of the manager. Its words must match those in the
        // shared row of ownLine: a verb listed there but absent here would do nothing and still
        // count as done.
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
            if (line.verb == o.verb)
                (services.tutorial->*o.operation) ();
        return true;
    }

    bool flushLine (const ScriptLine&, std::string&)
    {
        // Delivers queued events without running a frame: "send EV_CARDS_LANDED" followed by
        // "flush" reaches the listeners while the windows stay where they were.
        services.bus->flush ();
        return true;
    }

    bool stateLine (const ScriptLine&, std::string&)
    {
        printState ();
        return true;
    }

    void printState () const
    {
        const ZCTutorialManager& t = *services.tutorial;
        // Three answers are possible: "-" without a player, otherwise "1" or "0" for the flag.
        const char* passed = services.player ? (services.player->passed_tutorial ? "1" : "0") : "-";
        // A typical line reads "tutorial current=2 previous=1 paused=0 passed=0".
        std::printf ("tutorial current=%d previous=%d paused=%d passed=%s\n", t.getCurrentIndex (),
                     t.getPreviousIndex (), t.isPaused () ? 1 : 0, passed);
    }
};

struct Arguments
{
    WindowToolOptions options;
    std::string script;
    // Names left empty by the command line are filled in from the edition during the set-up. No
    // option sets the edition field, so the one from game.plist stays in force.
    TutorialResources resources;
};

bool parseArguments (int argc, char** argv, Arguments& args)
{
    // The scanner writes through these pointers straight into args, so each option lands in its
    // field without a copying step.
    return scanGameRunArguments (argc, argv,
                                 {{"--scenario", &args.resources.scenario},
                                  {"--list", &args.resources.list},
                                  {"--player", &args.resources.player}},
                                 args.options, args.script);
}

int run (Arguments& args)
{
    // Declared first so that it is destroyed last: the printer and the target below refer to its
    // services.
    GameRun game;
    if (const int started = game.start (kTool, args.options, args.script, args.resources))
        return started;
    TutorialServices& services = game.services;

    ReportPrinter reports;
    // Added only after the set-up has succeeded, so the output starts with what the script causes
    // and not with events from loading.
    services.bus->addListener (&reports);
    // The tutorial object is handed over as the callback's context, and printTutorialScript
    // receives the window scripts from then on.
    services.windows->setScriptCallback (services.tutorialObject, &printTutorialScript);
    printLoadedWindows (*services.windows);

    TutorialTarget target (services);
    // The script's own result becomes the exit status of the verb.
    return runScript (kTool, game.session, target, *game.script);
}
}

// A command line that does not parse ends with the usage text before any service is started;
// exceptions from damaged data are caught around run.
int runTutorial (int argc, char** argv)
{
    return runParsedVerb<Arguments> (argc, argv, kTool, kUsage, parseArguments, run);
}
