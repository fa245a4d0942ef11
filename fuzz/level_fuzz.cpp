// Any bytes as a level file, laid out by the board as the game does (through
// the board driver of the level tools: no display, no sound): the board must
// take any document, whatever its counts, ids and values say, and the cards
// it lays out must fly in, take from the stock, undo and fly out again
// without reading outside what it made. Between those moves the mouse
// clicks on laid-out cards (the board's and the slots', at their centres on
// the screen), as a player would, the input's bytes choosing which. The
// last input byte picks the variant (its lowest bit: the chain variant) and
// stays part of the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <vector>

#include <pugixml.hpp>

#include "engine/data/random.h"
#include "engine/shell/input.h"
#include "game/cards/board.h"
#include "game/cards/card.h"
#include "game/testing/board_driver.h"

namespace
{
// Frames the flights of one move may take: settings are not read, so each
// flight is short, but a restart flies every card out and in one after the
// other (a few hundred frames on a large board); a board that keeps flying
// for twenty seconds of frames is a fault.
constexpr int kMaxFrames = 1200;
// Clicks between two moves, and the mouse button's key.
constexpr int kClicks = 6;
constexpr int kMouseKey = 1;

// The mouse, where the cards read it.
ZCInput* g_mouse = nullptr;

// A screen coordinate of a card's position, whatever the level file made of it.
int screenCoordinate (float value)
{
    return std::isfinite (value) ? int (std::fmax (-1.0e6f, std::fmin (1.0e6f, value))) : 0;
}

void settle (gcBoardDriver& driver)
{
    if (driver.settle (kMaxFrames) < 0)
        std::abort ();
}

void clickAt (gcBoardDriver& driver, gcCard* card)
{
    ZS_TRANSFORM world;
    card->transform.compose (world);
    g_mouse->mousePosition = ZS_POINTi (screenCoordinate (world.position.x), screenCoordinate (world.position.y));
    driver.board->onMouseMove ();
    driver.board->onKeyDown (kMouseKey);
}

// Clicks on cards of the draw list chosen by the input's bytes from next on
// (a click may remove cards and re-sort the list: each is chosen afresh); a
// byte of 128 or more then clicks the card's match too, when it has one.
void clickCards (gcBoardDriver& driver, const uint8_t* data, size_t size, size_t& next)
{
    for (int i = 0; i < kClicks && size > 0; ++i)
    {
        const std::vector<gcCard*>& cards = driver.board->drawList;
        if (cards.empty ())
            return;
        const uint8_t choice = data[next++ % size];
        gcCard* card = cards[choice % cards.size ()];
        gcCard* match = choice >= 128 ? driver.board->findMatch (card) : nullptr;
        clickAt (driver, card);
        if (match && match != card)
            clickAt (driver, match);
        settle (driver);
    }
}
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    g_mouse = new ZCInput;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    pugi::xml_document document;
    if (!document.load_buffer (data, size))
        return 0;
    const pugi::xml_node level = document.document_element ();
    if (std::strcmp (level.name (), "level") != 0)
        return 0;

    // The same input lays out the same way.
    std::srand (1);
    ZCRandom::instance ()->setSeed (1);
    const bool chain = size > 0 && (data[size - 1] & 1) != 0;
    gcBoardDriver driver (chain);
    driver.start (level);
    settle (driver);
    size_t next = 0;
    clickCards (driver, data, size, next);
    driver.board->isBusy ();
    driver.take ();
    settle (driver);
    clickCards (driver, data, size, next);
    driver.undo ();
    settle (driver);
    clickCards (driver, data, size, next);
    driver.board->restart ();
    settle (driver);
    clickCards (driver, data, size, next);
    return 0;
}
