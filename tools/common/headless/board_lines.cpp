// The level's script lines of GameLines: the cards, the stock, the level
// properties, a move by real clicks, whole levels played by autoplay, and the
// expectations a script checks.
#include <algorithm>
#include <cstdio>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "engine/data/variant.h"
#include "engine/ui/label.h"
#include "engine/ui/pages.h"
#include "engine/ui/window_manager.h"
#include "game/app/gameplay.h"
#include "game/app/services.h"
#include "game/cards/board.h"
#include "game/cards/card.h"
#include "game/cards/pack_catalogue.h"
#include "game/cards/player_solitaire.h"
#include "game/hud/hud_manager.h"
#include "game/screens/level_pages.h"
#include "game/screens/pack_window.h"
#include "tools/common/headless/game_lines.h"

namespace
{
// A property's value as a script reads it.
std::string valueText (const ZEK::gAny& value)
{
    if (const int* v = ZEK::gAnyPointer<int> (&value))
        return std::to_string (*v);
    if (const unsigned* v = ZEK::gAnyPointer<unsigned> (&value))
        return std::to_string (*v);
    if (const bool* v = ZEK::gAnyPointer<bool> (&value))
        return *v ? "1" : "0";
    if (const std::string* v = ZEK::gAnyPointer<std::string> (&value))
        return *v;
    char number[64];
    if (const float* v = ZEK::gAnyPointer<float> (&value))
        return (std::snprintf (number, sizeof number, "%g", double (*v)), number);
    if (const double* v = ZEK::gAnyPointer<double> (&value))
        return (std::snprintf (number, sizeof number, "%g", *v), number);
    return "-";
}

// The frames a level or the way to one may take before autoplay gives up.
constexpr long long kStuckFrames = 20000;

void currentLevel (std::string& pack, int& index)
{
    gcPackCatalogue* catalogue = gcServices::getPackCatalogue ();
    pack = catalogue ? catalogue->getCurrentPackName () : std::string ();
    if (pack.empty ())
        pack = "-";
    index = catalogue ? catalogue->getCurrentLevelIndex () : -1;
}

// An element of the window that a click would reach: shown, and enabled when asked.
const ZEK::ZC_GUI_OBJECT* clickable (const ZCWindow* window, int id, bool enabled)
{
    const ZEK::ZC_GUI_OBJECT* element = window && window->getGui () ? window->getGui ()->findById (id) : nullptr;
    return element && element->transform && element->visible && (element->enabled || !enabled) ? element : nullptr;
}

// Where the stock's click test is centred: its back sprite, the top card on it.
ZS_VECTOR2f stockCentre (gcDeckArea& area)
{
    if (const ZS_TRANSFORM* at = area.stock.backSprite.transform)
        return ZS_VECTOR2f (at->position.x, at->position.y);
    return area.stock.getPosition ();
}

std::string joined (const std::vector<std::string>& words, size_t from)
{
    std::string text;
    for (size_t i = from; i < words.size (); ++i)
        text += (i > from ? " " : "") + words[i];
    return text;
}
}

bool failExpectation (const ScriptLine& line, const std::string& got, std::string& error)
{
    std::printf ("failed %s: got %s\n", line.text.c_str (), got.c_str ());
    error = "the expectation failed";
    return false;
}

// cards, stock, props
bool GameLines::cardsLine (const ScriptLine& line, std::string&)
{
    if (line.verb == "cards")
        printCards ();
    else if (line.verb == "stock")
        printStock ();
    else
        printProps ();
    return true;
}

bool GameLines::pairLine (const ScriptLine&, std::string&)
{
    int first = -1, second = -1;
    if (!pairMove (first, second))
        std::printf ("pair none\n");
    else
    {
        if (second < 0)
            std::printf ("pair %d\n", first);
        else
            std::printf ("pair %d %d\n", first, second);
        idle (kIdleFrames);
    }
    return true;
}

// autoplay LEVELS
bool GameLines::autoplayLine (const ScriptLine& line, std::string& error)
{
    int levels = 0;
    if (!wholeNumber (line.words[0], levels) || levels < 0)
        return false;
    if (!autoplay (levels))
        return line.refuse (error, "a level did not end");
    return true;
}

bool GameLines::pairMove (int& first, int& second)
{
    first = second = -1;
    if (!levelLoaded ())
        return false;
    gcGameplay& play = *gameplay ();
    gcDeck& deck = play.getBoard ()->deck;
    std::vector<gcCard*> free;
    for (const auto& row : levelCards ())
        if (isFree (row.first))
            free.push_back (row.first);
    gcCard* a = nullptr;
    gcCard* b = nullptr;
    if (deck.variant == 1)
    {
        for (gcCard* card : free)
            if (!a && deck.match (deck.getChainCard (), card))
                a = card;
    }
    else
    {
        for (size_t i = 0; !a && i < free.size (); ++i)
            for (size_t j = i + 1; !a && j < free.size (); ++j)
                if (deck.match (free[i], free[j]))
                {
                    a = free[i];
                    b = free[j];
                }
        // An armed joker goes onto the first card selected: any second one matches it.
        if (!a && play.jokerArmed && free.size () >= 2)
        {
            a = free[0];
            b = free[1];
        }
    }
    if (!a)
        return false;
    first = a->live.id;
    second = b ? b->live.id : -1;
    for (const gcCard* card : {a, b})
        if (card)
        {
            const ZS_VECTOR3f at = worldPosition (card->transform);
            clickAt (int (at.x), int (at.y));
        }
    return true;
}

std::vector<std::pair<gcCard*, std::string>> GameLines::levelCards () const
{
    std::vector<std::pair<gcCard*, std::string>> list;
    if (!levelLoaded ())
        return list;
    gcBoard& board = *gameplay ()->getBoard ();
    const gcCard* chain = board.deck.variant == 1 ? board.deck.getChainCard () : nullptr;
    auto place = [&] (const gcCard* card, const std::string& where) {
        if (card == chain)
            return std::string ("chain");
        return card->live.removed ? std::string ("gone") : where;
    };
    for (gcCard* card : board.drawList)
        list.emplace_back (card, place (card, "board"));
    gcDeckArea& area = board.deckArea;
    for (const gcPile* pile : area.drawList)
    {
        std::string where = "gone";
        if (pile == &area.stock)
            where = "stock";
        for (int i = 0; i < area.slotCount (); ++i)
            if (pile == area.slots[size_t (i)].get ())
                where = "slot:" + std::to_string (i);
        for (const gcPile::Entry& entry : pile->cards)
            list.emplace_back (entry.card, place (entry.card, where));
    }
    // Cards in no list (a chain card gone under the next one): gone.
    for (gcCard* card : board.deck.cards)
        if (std::none_of (list.begin (), list.end (), [card] (const auto& row) { return row.first == card; }))
            list.emplace_back (card, place (card, "gone"));
    return list;
}

bool GameLines::isFree (const gcCard* card)
{
    if (!levelLoaded () || !gameplay ()->takesInput () || card->live.removed || !card->live.faceUp)
        return false;
    // Where clickAt would click: the centre in whole pixels.
    const ZS_VECTOR3f at = worldPosition (card->transform);
    return gameplay ()->getBoard ()->clickTargetAt (float (int (at.x)), float (int (at.y))) == card;
}

void GameLines::printCards ()
{
    for (const auto& [card, place] : levelCards ())
    {
        const ZS_VECTOR3f at = worldPosition (card->transform);
        std::printf ("card %d %d %.0f %.0f %d %d %s %d\n", card->live.id, card->live.value, double (at.x),
                     double (at.y), card->live.faceUp ? 1 : 0, isFree (card) ? 1 : 0, place.c_str (),
                     card->live.jokered ? 1 : 0);
    }
}

void GameLines::printStock ()
{
    if (!levelLoaded ())
    {
        std::printf ("stock none\n");
        return;
    }
    gcDeckArea& area = gameplay ()->getBoard ()->deckArea;
    const ZS_VECTOR2f at = stockCentre (area);
    std::printf ("stock %.0f %.0f %d %d\n", double (at.x), double (at.y), area.stock.count (), area.getPassCounter ());
}

void GameLines::printProps ()
{
    gcGameplay* play = gameplay ();
    if (!play)
    {
        std::printf ("props none\n");
        return;
    }
    std::printf ("props paused=%d busy=%d", play->getPauseCount (), play->getBoard ()->isBusy () ? 1 : 0);
    for (const auto& [key, value] : play->getLevelProperties ()->dict)
        std::printf (" %s=%s", key.c_str (), valueText (value).c_str ());
    std::printf ("\n");
}

// expect open NAME...
bool GameLines::expectOpen (const ScriptLine& line, std::string& error)
{
    const std::vector<std::string>& words = line.words;
    const std::vector<ZCWindow*>& open = manager.getOpenWindows ();
    std::vector<std::string> names;
    for (const ZCWindow* window : open)
        names.push_back (window->getName ());
    bool same = names.size () + 1 >= words.size ();
    for (size_t i = 1; same && i < words.size (); ++i)
        same = names[i - 1] == words[i];
    return same || failExpectation (line, names.empty () ? "nothing open" : joined (names, 0), error);
}

// expect label NAME ID TEXT
bool GameLines::expectLabel (const ScriptLine& line, std::string& error)
{
    const std::vector<std::string>& words = line.words;
    int id = 0;
    if (!wholeNumber (words[2], id))
        return false;
    // The text as written: what follows the id and one blank.
    const std::string want = line.rest (3);
    const ZCWindow* window = findWindow (words[1]);
    const ZEK::ZC_GUI_OBJECT* element = window && window->getGui () ? window->getGui ()->findById (id) : nullptr;
    const auto* label = dynamic_cast<const ZEK::ZC_GUI_WLABEL*> (element);
    if (!label)
        return failExpectation (line, window ? "no label " + words[2] : "no window " + words[1], error);
    const std::string text = pugi::as_utf8 (label->getText ());
    return text == want || failExpectation (line, "\"" + text + "\"", error);
}

// expect player KEY VALUE
bool GameLines::expectPlayer (const ScriptLine& line, std::string& error)
{
    const std::vector<std::string>& words = line.words;
    gPlayer_Solitaire* player = gcServices::getCurrentPlayer ();
    if (!player)
        return failExpectation (line, "no player", error);
    // A counter the player never had reads 0, as the game reads it.
    std::string got = "0";
    for (const auto& [key, value] : playerFields (*player))
        if (key == words[1])
            got = value;
    return got == words[2] || failExpectation (line, got, error);
}

bool GameLines::clickElement (const std::string& name, int id, bool enabled)
{
    const ZEK::ZC_GUI_OBJECT* element = clickable (findWindow (name), id, enabled);
    if (!element)
        return false;
    const ZS_VECTOR3f at = worldPosition (*element->transform);
    clickAt (int (at.x), int (at.y));
    return true;
}

bool GameLines::clickGridItem (const ZCWindow& window, int grid, int index)
{
    float x = 0.0f, y = 0.0f;
    if (!gridPoint (window, grid, index, 0, x, y))
        return false;
    clickAt (int (x), int (y));
    return true;
}

bool GameLines::playMove ()
{
    int first = -1, second = -1;
    if (pairMove (first, second))
        return true;
    gcGameplay& play = *gameplay ();
    gcBoard& board = *play.getBoard ();
    gcDeckArea& area = board.deckArea;
    const bool chain = board.deck.variant == 1;
    auto clickStock = [&] {
        if (area.inputBlocked)
            return false;
        const ZS_VECTOR2f at = stockCentre (area);
        clickAt (int (at.x), int (at.y));
        return true;
    };
    // The stock while a click there deals or turns a pass; not the click that ends the level.
    if ((area.stock.count () > 0 || (!chain && area.getPassCounter () != area.passLimit)) && clickStock ())
        return true;
    gPlayer_Solitaire* player = gcServices::getCurrentPlayer ();
    const gcCard* chainCard = board.deck.getChainCard ();
    const bool jokerWaits = chain ? chainCard && chainCard->live.jokered : play.jokerArmed != 0;
    if (player && !jokerWaits && player->getProperty ("player_joker_amount") > 0 && clickElement ("HUD_buttons", 2))
        return true;
    if (player && player->getProperty ("player_shuffle_amount") > 0 && clickElement ("HUD_buttons", 3))
        return true;
    return clickStock ();
}

void GameLines::reportStuck () const
{
    // Where it stopped, for whoever reads the log: the windows open in both
    // managers, topmost first, and whether the level takes input.
    std::string open;
    for (ZCWindowManager* windows : {&manager, static_cast<ZCWindowManager*> (hud ())})
        if (windows)
            for (const ZCWindow* window : windows->getOpenWindows ())
                open += " " + window->getName () + (window->inTransition ? "(moving)" : "");
    std::string queued;
    for (const ZCWindow* window : manager.queue)
        queued += " " + window->getName ();
    std::fprintf (stderr, "autoplay: stuck with%s open,%s queued; level loaded %d, input %d\n",
                  open.empty () ? " nothing" : open.c_str (), queued.empty () ? " nothing" : queued.c_str (),
                  levelLoaded () ? 1 : 0, gameplay () && gameplay ()->takesInput () ? 1 : 0);
}

bool GameLines::dismissTrophy ()
{
    return isOpen ("trophy_get", true) && clickElement ("trophy_get", 2);
}

bool GameLines::finishPanelStep ()
{
    // Next unless the panel shows what the pack still lacks (the next
    // button is then disabled), else back to the levels. The panel's
    // buttons read as disabled while it blocks the level's input.
    const ZCWindow* panel = findWindow ("gameplay_finish");
    const ZEK::ZC_GUI_OBJECT* missing = panel && panel->getGui () ? panel->getGui ()->findById (8) : nullptr;
    if (!clickElement ("gameplay_finish", missing && missing->visible ? 3 : 1, false))
        return false;
    // Until the panel has gone and the level it asked for has begun.
    for (int frames = 0; frames < kIdleFrames; ++frames)
    {
        if (!isOpen ("gameplay_finish", false) && (!gameplay () || gameplay ()->pending == gcGameplay::REQUEST_NONE))
            break;
        frame ();
    }
    return true;
}

bool GameLines::autoplay (int levels)
{
    // The walk goes on where the last autoplay line left it, so that one
    // level a line still reaches every open pack.
    int& lastLevel = autoplayLastLevel;
    bool& nextPack = autoplayNextPack;
    for (int played = 0; played < levels; ++played)
    {
        std::string pack;
        int index = -1;
        const long long menusStart = frameCount;
    toLevel:
        // To a running level.
        for (; !levelLoaded () || isOpen ("gameplay_finish", false);)
        {
            if (frameCount - menusStart >= kStuckFrames)
            {
                currentLevel (pack, index);
                std::printf ("stuck %s %d\n", pack.c_str (), index);
                reportStuck ();
                return false;
            }
            // The finish panel takes its click at rest, with windows still
            // queued behind it (a trophy's popup).
            const bool finish = isOpen ("gameplay_finish", true);
            if (!finish && idle (kIdleFrames) < 0)
                continue;
            const ZCWindow* levelsWindow = isOpen ("levels", true) ? findWindow ("levels") : nullptr;
            const ZCWindow* packsWindow = isOpen ("packs", true) ? findWindow ("packs") : nullptr;
            bool clicked = dismissTrophy ();
            if (clicked)
                ;
            else if (finish)
                clicked = finishPanelStep ();
            else if (levelsWindow)
            {
                const std::vector<ZCPages*> grids = windowGrids (*levelsWindow);
                const std::deque<ZCPagesItem*> none;
                const std::deque<ZCPagesItem*>& items = grids.empty () ? none : grids[0]->getItems ();
                for (size_t i = 0; !clicked && i < items.size (); ++i)
                    if (gridItemKind (items[i]) == std::string ("level") && int (items[i]->id) > lastLevel &&
                        items[i]->gui && items[i]->gui->root && items[i]->gui->root->enabled)
                        clicked = clickGridItem (*levelsWindow, 0, int (i));
                if (!clicked)
                {
                    nextPack = true;
                    clicked = clickElement ("levels", 1);
                }
            }
            else if (packsWindow)
            {
                const std::vector<ZCPages*> grids = windowGrids (*packsWindow);
                const std::deque<ZCPagesItem*> none;
                const std::deque<ZCPagesItem*>& items = grids.empty () ? none : grids[0]->getItems ();
                gcPackCatalogue* catalogue = gcServices::getPackCatalogue ();
                const gcPack* currentPack = catalogue ? catalogue->getCurrentPack () : nullptr;
                int current = -1;
                for (size_t i = 0; i < items.size (); ++i)
                    if (const auto* cell = dynamic_cast<const gcPagesItem_Pack*> (items[i]))
                        if (currentPack && cell->pack == currentPack)
                            current = int (i);
                // The current pack again, or the next open one after it, wrapping.
                const int n = int (items.size ());
                const int from = nextPack ? current + 1 : std::max (current, 0);
                for (int k = 0; !clicked && k < n; ++k)
                {
                    const int i = ((from + k) % n + n) % n;
                    const ZCPagesItem* item = items[size_t (i)];
                    if (dynamic_cast<const gcPagesItem_Pack*> (item) && item->gui && item->gui->root &&
                        item->gui->root->enabled)
                        clicked = clickGridItem (*packsWindow, 0, i);
                }
                if (clicked)
                {
                    lastLevel = -1;
                    nextPack = false;
                }
            }
            else if (isOpen ("mode_select", true))
                clicked = clickElement ("mode_select", 2);
            else if (isOpen ("title", true))
                clicked = clickElement ("title", 1);
            if (!clicked)
                frame ();
        }

        // The level, move by move, until its finish panel rests on screen.
        currentLevel (pack, index);
        const long long start = frameCount;
        watchingFrames = false;
        longestFrame = 0;
        while (!isOpen ("gameplay_finish", true))
        {
            if (frameCount - start >= kStuckFrames)
            {
                watchingFrames = false;
                std::printf ("stuck %s %d\n", pack.c_str (), index);
                reportStuck ();
                return false;
            }
            // A trophy's popup pauses the level until its button closes it.
            if (dismissTrophy ())
                continue;
            // The finish panel's next led to the menus (the pack ended):
            // on from there. The board left behind still counts as loaded
            // for a few frames, so the walk looks for a menu at rest.
            if (!levelLoaded () && (isOpen ("levels", true) || isOpen ("packs", true) ||
                                    isOpen ("mode_select", true) || isOpen ("title", true)))
                goto toLevel;
            // A won board stays until the next level replaces it.
            if (!levelLoaded () || gameplay ()->getBoard ()->finished || !settled () || !gameplay ()->takesInput ())
            {
                frame ();
                continue;
            }
            // The deal has ended: from here on the longest frame counts.
            if (!watchingFrames)
                currentLevel (pack, index);
            watchingFrames = true;
            if (playMove ())
                idle (kIdleFrames);
            else
                frame ();
        }
        watchingFrames = false;
        gcBoard& board = *gameplay ()->getBoard ();
        const long removed = std::count_if (board.deck.cards.begin (), board.deck.cards.end (),
                                            [] (const gcCard* card) { return card->live.removed; });
        std::printf ("played %s %d result=%s removed=%ld frames=%lld max_us=%lld\n", pack.c_str (), index,
                     board.finished ? "won" : "lost", removed, frameCount - start, longestFrame);
        lastLevel = index;
    }
    return true;
}
