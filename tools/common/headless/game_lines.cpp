#include "tools/common/headless/game_lines.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/math.h"
#include "engine/media/sound_manager.h"
#include "engine/os/keys.h"
#include "engine/ui/window_manager.h"
#include "game/app/game.h"
#include "game/app/gameplay.h"
#include "game/app/services.h"
#include "game/app/tutorial_object.h"
#include "game/cards/board.h"
#include "game/cards/pack_catalogue.h"
#include "game/hud/hud_manager.h"

namespace
{
constexpr int kIdleFrames = 600;
constexpr float kFrameTime = 1.0f / 60.0f;

void printAction (void*, const char* action)
{
    std::printf ("action %s\n", action);
}

bool inTransition (const ZCWindowManager* manager)
{
    if (!manager)
        return false;
    for (const ZCWindow* window : manager->getOpenWindows ())
        if (window->inTransition)
            return true;
    return false;
}

bool wholeNumber (const std::string& word, int& value)
{
    std::istringstream in (word);
    std::string rest;
    return in >> value && !(in >> rest);
}

}

ZCGameLines::ZCGameLines (gcGame& game, ZIScriptHost& host)
    : ZCManagerLines (*gcServices::getWindowManager ()), game (game), host (host)
{
}

void ZCGameLines::update ()
{
    game.update ();
    if (ZCSoundManager* sounds = gcServices::getSoundManager ())
        sounds->update ();
}

void ZCGameLines::draw ()
{
    game.draw ();
    gcServices::drawSideBars ();
}

void ZCGameLines::keyDown (int key)
{
    game.onKeyDown (key);
}

void ZCGameLines::keyUp (int key)
{
    game.onKeyUp (key);
}

void ZCGameLines::mouseMove ()
{
    game.onMouseMove ();
}

gcGameplay* ZCGameLines::gameplay () const
{
    return game.getGameplay ();
}

gcHUDManager* ZCGameLines::hud () const
{
    return gameplay () ? gameplay ()->getHud () : nullptr;
}

bool ZCGameLines::levelLoaded () const
{
    return gameplay () && gameplay ()->levelLoaded;
}

bool ZCGameLines::ownLine (const std::string& verb, std::istringstream& in, const std::string& line, bool& ok,
                           std::string& error)
{
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back (w);
    auto refuse = [&] (const std::string& why) {
        ok = false;
        error = verb + ": " + why;
        return true;
    };
    if (verb == "start")
    {
        int index = 0;
        if (words.size () != 2 || !wholeNumber (words[0], index))
            return refuse ("a level index and a pack name");
        std::printf ("start %d\n", game.startLevel (index, words[1]) ? 1 : 0);
        return true;
    }
    if (verb == "action")
    {
        const std::string text = restOfLine (line, verb);
        if (text.empty ())
            return refuse ("an action text");
        gcGame::doAction (text.c_str ());
        return true;
    }
    if (verb == "idle")
    {
        int most = kIdleFrames;
        if (words.size () > 1 || (words.size () == 1 && (!wholeNumber (words[0], most) || most < 0)))
            return refuse ("a frame count or nothing");
        const int frames = idle (most);
        if (frames < 0)
            std::printf ("timeout idle\n");
        else
            std::printf ("idle %d\n", frames);
        return true;
    }
    if (verb == "take")
    {
        int count = 0;
        if (words.size () != 1 || !wholeNumber (words[0], count) || count < 0)
            return refuse ("a count");
        int took = 0;
        for (; took < count && levelLoaded () && !manager.findOpenWindow ("gameplay_finish"); ++took)
        {
            gcGame::doAction ("level_take_from_add_deck");
            idle (kIdleFrames);
        }
        std::printf ("took %d\n", took);
        return true;
    }
    if (verb == "press")
    {
        int id = 0;
        if (words.size () != 2 || !wholeNumber (words[1], id))
            return refuse ("a window name and an element id");
        press (words[0], id);
        return true;
    }
    if (verb == "level")
    {
        if (!words.empty ())
            return refuse ("no arguments");
        printLevel ();
        return true;
    }
    if (verb == "element" && !words.empty () && !manager.findWindow (words[0]) && hud () &&
        hud ()->findWindow (words[0]))
    {
        // A HUD window: the same lines, read on the HUD manager.
        ZCManagerLines hudLines (*hud ());
        std::istringstream again (line);
        std::string head;
        again >> head;
        return hudLines.ownLine (verb, again, line, ok, error);
    }
    return managerLine (verb, line, ok, error);
}

void ZCGameLines::frame ()
{
    host.frame (kFrameTime, [this] { update (); }, [this] { draw (); });
}

bool ZCGameLines::settled ()
{
    if (gameplay () && gameplay ()->getBoard ()->isBusy ())
        return false;
    return !inTransition (&manager) && !inTransition (hud ()) && manager.queue.empty ();
}

int ZCGameLines::idle (int most)
{
    for (int frames = 0;; ++frames)
    {
        if (settled ())
            return frames;
        if (frames == most)
            return -1;
        frame ();
    }
}

void ZCGameLines::press (const std::string& name, int id)
{
    ZEK::ZC_GUI_OBJECT* element = nullptr;
    for (ZCWindowManager* windows : {&manager, static_cast<ZCWindowManager*> (hud ())})
        if (ZCWindow* window = windows ? windows->findWindow (name) : nullptr)
            if ((element = window->getGui ()->findById (id)))
                break;
    if (!element || !element->transform)
    {
        std::printf ("none %s %d\n", name.c_str (), id);
        return;
    }
    ZS_TRANSFORM world;
    const ZS_VECTOR3f at = element->transform->compose (world).position;
    const int x = static_cast<int> (at.x), y = static_cast<int> (at.y);
    // Twice: the first move may only bring the pointer over the window.
    for (int i = 0; i < 2; ++i)
    {
        host.pointerTo (x, y);
        frame ();
    }
    host.keyDown (os::keyLeftButton);
    frame ();
    host.keyUp (os::keyLeftButton);
    frame ();
    std::printf ("press %s %d %d %d\n", name.c_str (), id, x, y);
}

void ZCGameLines::printLevel ()
{
    gcPackCatalogue* catalogue = gcServices::getPackCatalogue ();
    const std::string pack = catalogue ? catalogue->getCurrentPackName () : std::string ();
    const int index = catalogue ? catalogue->getCurrentLevelIndex () : -1;
    const size_t stock = gameplay () ? gameplay ()->getBoard ()->deckArea.stock.cards.size () : 0;
    std::printf ("level %d %d %d %s %zu\n", levelLoaded () ? 1 : 0,
                 gameplay () ? gameplay ()->getPauseCount () : 0, index, pack.empty () ? "-" : pack.c_str (),
                 stock);
}

void printTutorialScript (void* tutorialObject, std::string text)
{
    std::printf ("script %s\n", text.c_str ());
    gcTutorialObject::onScript (tutorialObject, text);
}

void watchGame (gcGame& game)
{
    gcTutorialObject* tutorialObject = game.getTutorialObject ();
    gcServices::getWindowManager ()->setScriptCallback (tutorialObject, &printTutorialScript);
    if (game.getGameplay ())
        game.getGameplay ()->getHud ()->setScriptCallback (tutorialObject, &printTutorialScript);
    gcGame::setActionObserver (nullptr, &printAction);
}

void unwatchGame ()
{
    gcGame::setActionObserver (nullptr, nullptr);
}
