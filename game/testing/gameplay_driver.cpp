/*
 * Turns a textual move list into moves and plays them on a real gameplay object, frame by frame.
 * The constructor fills the global services record before it makes the game, because the game and
 * gameplay are built on top of it, and the destructor empties the record after the game is gone. A
 * caller sets a player, starts a level, then hands each parsed move to play, which triggers it and
 * runs frames until the cards have landed. The bus carries the deck's events to this driver as
 * well as to the gameplay, and that is how the end of a level gets noted.
 */
#include "game/testing/gameplay_driver.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "engine/shell/framework_state.h"
#include "game/app/services.h"
#include "game/app/window_factory.h"
#include "game/cards/card.h"
#include "game/testing/board_driver.h"

// Leaves out untouched on failure. The end pointer must reach the terminator, so "12x" is refused
// although strtoll reads 12 from it.
bool parseWholeNumber (const std::string& text, long long lo, long long hi, long long& out)
{
    if (text.empty ())
        return false;
    // strtoll sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would refuse a good number.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll (text.c_str (), &end, 10);
    if (errno != 0 || end == nullptr || *end != '\0' || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

namespace
{
// A whole decimal number in lo..hi (within the int range).
bool parseNumber (const std::string& text, long long lo, long long hi, int& out)
{
    long long v = 0;
    if (!parseWholeNumber (text, lo, hi, v))
        return false;
    out = int (v);
    return true;
}

// The first character picks the kind and the rest must fit it exactly: "r12:-3" gives first 12 and
// second -3, while "t1" fails because t takes nothing after it.
bool parseMove (const std::string& piece, gGameplayMove& move)
{
    move = gGameplayMove ();
    move.written = piece;
    if (piece.empty ())
        return false;
    move.kind = piece[0];
    const std::string rest = piece.substr (1);
    switch (move.kind)
    {
    case 't':
    case 'u':
        return rest.empty ();
    case 'a':
        // The length is tested before the cut, since substr (2) on the single character "a" would
        // throw.
        move.text = piece.size () > 2 ? piece.substr (2) : std::string ();
        return piece.size () > 2 && piece[1] == ':';
    case 'f':
        return parseNumber (rest, 0, kMaxMoveFrames, move.first);
    case 'k':
    case 'c':
        return parseNumber (rest, INT_MIN, INT_MAX, move.first);
    case 'r':
    {
        const size_t colon = rest.find (':');
        return colon != std::string::npos && parseNumber (rest.substr (0, colon), INT_MIN, INT_MAX, move.first)
               && parseNumber (rest.substr (colon + 1), INT_MIN, INT_MAX, move.second);
    }
    default:
        return false;
    }
}
}

// Moves are appended as they parse, so after a false result out still holds the ones before the
// bad piece. An empty list or a trailing comma yields an empty piece and is refused.
bool parseGameplayMoves (const std::string& list, std::vector<gGameplayMove>& out)
{
    size_t start = 0;
    while (true)
    {
        const size_t comma = list.find (',', start);
        gGameplayMove move;
        if (!parseMove (list.substr (start, comma == std::string::npos ? std::string::npos : comma - start), move))
            return false;
        out.push_back (move);
        if (comma == std::string::npos)
            return true;
        start = comma + 1;
    }
}

gcGameplayDriver::gcGameplayDriver (bool chain, bool savesPlayers)
    : windows (std::make_unique<ZCWindowManager> (&gameCreateWindow, gcServices::getTextTable ()))
{
    gcServices::setNotifier (&notifier);
    gcServices::setChainVariant (chain ? 1 : 0);
    gcServices::setPlayerList (savesPlayers ? &players : nullptr);
    gcServices::setPackCatalogue (&catalogue);
    gcServices::setTrophyList (&trophies);
    gcServices::setParticleLibrary (&particles);
    // The game's tutorial object is made with the tutorial and the windows.
    gcServices::setTutorialManager (&tutorial);
    gcServices::setWindowManager (windows.get ());
    game = std::make_unique<gcGame> ();
    gcServices::setGame (game.get ());
    // Before the gameplay: the pass change it is about to try is still to come.
    events.listen (EV_STOCK_EMPTY, this, &gcGameplayDriver::onStockEmpty);
    events.listen (EV_LEVEL_STARTED, this, &gcGameplayDriver::onLevelStarted);
    notifier.addListener (&events);
    gameplay = new gcGameplay (game->getCardSheet ());
    game->setGameplay (gameplay);
}

gcGameplayDriver::~gcGameplayDriver ()
{
    // The game is destroyed while the services are still set; the gameplay goes with it, so the
    // plain pointer is cleared too.
    game.reset ();
    gameplay = nullptr;
    gcServices::setGame (nullptr);
    gcServices::setCurrentPlayer (nullptr);
    gcServices::setWindowManager (nullptr);
    gcServices::setTutorialManager (nullptr);
    gcServices::setParticleLibrary (nullptr);
    gcServices::setTrophyList (nullptr);
    gcServices::setPackCatalogue (nullptr);
    gcServices::setPlayerList (nullptr);
    gcServices::setNotifier (nullptr);
}

void gcGameplayDriver::setPlayer (std::unique_ptr<gPlayer_Solitaire> player)
{
    // The services must let go of the old player before the list that owns it drops it.
    gcServices::setCurrentPlayer (nullptr);
    while (!players.players.empty ())
        players.removePlayer (players.players.front ()->getName ());
    if (!player)
        return;
    player->setName (L"player");
    // The plain pointer is kept because release gives the ownership to the list, while selecting
    // still needs the object.
    gPlayer_Solitaire* current = player.get ();
    players.addPlayer (player.release ());
    players.selectPlayer (current);
    gcServices::setCurrentPlayer (current);
}

gPlayer_Solitaire* gcGameplayDriver::getPlayer () const
{
    return gcServices::getCurrentPlayer ();
}

bool gcGameplayDriver::start (const std::string& levelResource)
{
    gameplay->loadResources ();
    const bool started = gameplay->startLevel (levelResource);
    // The game's frame delivers what the start queued (the level start, which
    // clears the undo stack) before any input.
    notifier.flush ();
    return started;
}

// The flush comes last, so events queued during the update are delivered within the same frame.
void gcGameplayDriver::frame ()
{
    g_frameTime = kFrameTime;
    gameplay->update ();
    particles.updateAll ();
    notifier.flush ();
}

bool gcGameplayDriver::anyFlight () const
{
    return anyCardFlies (gameplay->board.deck);
}

// Flights are tested before each frame, so a still board answers 0. With a maxFrames of 3, a card
// landing in the third frame gives 3, and one still flying after it gives kFlightsLeft.
int gcGameplayDriver::settle (int maxFrames)
{
    int frames = 0;
    while (anyFlight ())
    {
        if (frames >= maxFrames)
            return kFlightsLeft;
        frame ();
        ++frames;
    }
    return frames;
}

void gcGameplayDriver::click (gcCard* card)
{
    // The centre the hover test measures the card's face from.
    ZS_TRANSFORM world;
    card->faceBase.transform->compose (world);
    input.previousMousePosition = input.mousePosition;
    // Rounded, not cut off: a centre at 99.6 becomes pixel 100. The move is reported before the
    // press so that the hover is up to date when the button goes down.
    input.mousePosition = ZS_POINTi (int (std::lround (world.position.x)), int (std::lround (world.position.y)));
    gameplay->onMouseMove ();
    gameplay->onKeyDown (1);
    gameplay->onKeyUp (1);
}

int gcGameplayDriver::play (const gGameplayMove& move)
{
    gcDeck& deck = gameplay->board.deck;
    // Looked up for every kind, though only k, r and c use the result; the others ignore it.
    gcCard* a = deck.findCard (move.first);
    gcCard* b = deck.findCard (move.second);
    switch (move.kind)
    {
    case 'f':
        for (int i = 0; i < move.first; ++i)
            frame ();
        return move.first;
    case 'k':
        if (!a)
            return kNoCard;
        click (a);
        break;
    case 't':
        gcGame::runLevelAction (gLevelAction::takeFromAddDeck);
        break;
    case 'u':
        gcGame::runLevelAction (gLevelAction::undo);
        break;
    case 'a':
        gcGame::doAction (move.text.c_str ());
        break;
    case 'r':
        if (!a || !b)
            return kNoCard;
        notifier.send<gcCard*, gcCard*> (EV_PAIR_CHOSEN, false, a, b);
        break;
    case 'c':
        if (!a)
            return kNoCard;
        notifier.send<gcCard*> (EV_CHAIN_MATCHED, false, a);
        break;
    default:
        return kNoCard;
    }
    // A paused level moves nothing: one frame shows that.
    if (gameplay->getPauseCount () > 0)
    {
        frame ();
        return 1;
    }
    return settle ();
}

void gcGameplayDriver::onStockEmpty (void* context)
{
    gcGameplayDriver* driver = static_cast<gcGameplayDriver*> (context);
    const gcDeckArea& area = driver->gameplay->board.deckArea;
    // A chain deck ends at its first empty stock. Otherwise the counter decides: with a limit of
    // 3, a counter of 2 still leaves a pass and 3 ends the level.
    if (driver->gameplay->board.deck.isChain () || area.getPassCounter () >= area.passLimit)
        driver->ended = true;
}

void gcGameplayDriver::onLevelStarted (void* context)
{
    static_cast<gcGameplayDriver*> (context)->ended = false;
}
