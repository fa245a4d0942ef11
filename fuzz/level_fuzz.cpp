// Any bytes as a level file, laid out by the board as the game does (through
// the board driver of the level tools: no display, no sound): the board must
// take any document, whatever its counts, ids and values say, and the cards
// it lays out must fly in, take from the stock, undo and fly out again
// without reading outside what it made. The last input byte picks the
// variant (its lowest bit: the chain variant) and stays part of the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <pugixml.hpp>

#include "engine/data/random.h"
#include "game/cards/board.h"
#include "game/testing/board_driver.h"

namespace
{
// Frames a flight may take: settings are not read, so flights take no time
// and land within a few frames; a board that keeps flying is a fault.
constexpr int kMaxFrames = 120;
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
    if (driver.settle (kMaxFrames) < 0)
        std::abort ();
    driver.board->isBusy ();
    driver.take ();
    if (driver.settle (kMaxFrames) < 0)
        std::abort ();
    driver.undo ();
    if (driver.settle (kMaxFrames) < 0)
        std::abort ();
    driver.board->restart ();
    if (driver.settle (kMaxFrames) < 0)
        std::abort ();
    return 0;
}
