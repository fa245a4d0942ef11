// levelcheck: lays one level file out as the game does, with no display and
// no sound, plays the given moves and prints the state of every card and pile.
//
//   levelcheck [--chain] [--bowling] [--slots N] [--seed N] [--settings FILE] [--moves LIST] LEVEL
//
// Moves, comma-separated, each run through the undo stack as the gameplay
// does (they go on after the level has ended):
//   rA:B  remove the pair of cards with ids A and B
//   cA    remove card A onto the chain
//   t     take from the stock ("level_take_from_add_deck")
//   u     undo the newest move
//
// Warnings about the level's data go to stderr. Exit 0 done, 1 level or
// settings file unreadable (or the root is not "level"), 2 usage, 3 the
// flights did not end.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/data/random.h"
#include "game/app/game.h"
#include "game/app/services.h"
#include "game/cards/card.h"
#include "game/cards/game_commands.h"
#include "game/testing/board_driver.h"
#include "tools/levelcheck/level_report.h"

namespace
{
struct Move
{
    char kind = 'r'; // r, c, t or u
    int first = 0;
    int second = 0;
    std::string text;
};

struct Options
{
    bool chain = false;
    bool bowling = false;
    int slots = 2;
    bool seeded = false;
    unsigned seed = 0;
    const char* settings = nullptr;
    std::vector<Move> moves;
    const char* level = nullptr;
};

int usage (const char* why)
{
    std::fprintf (stderr,
                  "levelcheck: %s\nusage: levelcheck [--chain] [--bowling] [--slots N] [--seed N] [--settings FILE] "
                  "[--moves LIST] LEVEL\n",
                  why);
    return 2;
}

// A whole decimal 32-bit integer.
bool parseInt (const std::string& text, long long lo, long long hi, long long& out)
{
    if (text.empty ())
        return false;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll (text.c_str (), &end, 10);
    if (errno != 0 || end == nullptr || *end != '\0' || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

bool parseMoves (const std::string& list, std::vector<Move>& out)
{
    size_t start = 0;
    while (start <= list.size ())
    {
        const size_t comma = list.find (',', start);
        const std::string piece = list.substr (start, comma == std::string::npos ? std::string::npos : comma - start);
        const size_t colon = piece.find (':');
        long long a = 0;
        long long b = 0;
        if (piece == "t" || piece == "u")
            out.push_back (Move {piece[0], 0, 0, piece});
        else if (piece.size () >= 2 && piece[0] == 'c' && parseInt (piece.substr (1), INT_MIN, INT_MAX, a))
            out.push_back (Move {'c', int (a), 0, piece});
        else if (piece.size () >= 4 && piece[0] == 'r' && colon != std::string::npos
                 && parseInt (piece.substr (1, colon - 1), INT_MIN, INT_MAX, a)
                 && parseInt (piece.substr (colon + 1), INT_MIN, INT_MAX, b))
            out.push_back (Move {'r', int (a), int (b), piece});
        else
            return false;
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return true;
}

int run (const Options& options)
{
    pugi::xml_document levelDocument;
    if (!levelDocument.load_file (options.level))
    {
        std::fprintf (stderr, "levelcheck: %s: cannot read or parse the level file\n", options.level);
        return 1;
    }
    const pugi::xml_node level = levelDocument.document_element ();
    if (std::strcmp (level.name (), "level") != 0)
    {
        std::fprintf (stderr, "levelcheck: %s: the root element is not \"level\"\n", options.level);
        return 1;
    }
    pugi::xml_document settingsDocument;
    if (options.settings != nullptr && !settingsDocument.load_file (options.settings))
    {
        std::fprintf (stderr, "levelcheck: %s: cannot read or parse the settings file\n", options.settings);
        return 1;
    }
    for (const std::string& warning : levelWarnings (level))
        std::fprintf (stderr, "warning: %s\n", warning.c_str ());

    if (options.seeded)
    {
        std::srand (options.seed);
        ZCRandom::instance ()->setSeed (options.seed);
    }
    gcServices::getEditionProperties ()->setBool ("bowling", options.bowling);
    gcBoardDriver driver (options.chain);
    driver.player.setProperty ("player_slots_amount", options.slots);
    const pugi::xml_node settingsRoot = settingsDocument.document_element ();
    driver.start (level, options.settings ? &settingsRoot : nullptr);
    if (driver.settle () < 0)
    {
        std::fprintf (stderr, "levelcheck: the cards did not land\n");
        return 3;
    }
    gcBoard& board = *driver.board;
    for (const Move& move : options.moves)
    {
        gcCard* a = board.deck.findCard (move.first);
        gcCard* b = board.deck.findCard (move.second);
        if ((move.kind == 'r' && (a == nullptr || b == nullptr)) || (move.kind == 'c' && a == nullptr))
            return usage (("move " + move.text + " names no card").c_str ());
        // The gameplay asks whether the board is busy before each command;
        // that also settles the flight group that ended.
        board.isBusy ();
        if (move.kind == 't')
            gcGame::doAction ("level_take_from_add_deck");
        else if (move.kind == 'u')
            driver.undo ();
        else if (move.kind == 'c')
            driver.execute (new ktCommand_RemoveChain (&board.deck, a));
        else
            driver.execute (new ktCommand_RemovePair (&board.deck, a, b));
        if (driver.settle () < 0)
        {
            std::fprintf (stderr, "levelcheck: the cards of move %s did not land\n", move.text.c_str ());
            return 3;
        }
    }
    printLevelState (stdout, driver, level, options.chain);
    return 0;
}
}

int main (int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--chain")
            options.chain = true;
        else if (arg == "--bowling")
            options.bowling = true;
        else if (arg == "--seed" || arg == "--settings" || arg == "--moves" || arg == "--slots")
        {
            if (i + 1 >= argc)
                return usage ((arg + " needs a value").c_str ());
            const char* value = argv[++i];
            long long seed = 0;
            if (arg == "--seed")
            {
                if (!parseInt (value, 0, UINT_MAX, seed))
                    return usage ("--seed needs a whole number 0..4294967295");
                options.seeded = true;
                options.seed = unsigned (seed);
            }
            else if (arg == "--slots")
            {
                long long slots = 0;
                if (!parseInt (value, 0, 64, slots))
                    return usage ("--slots needs a whole number 0..64");
                options.slots = int (slots);
            }
            else if (arg == "--settings")
                options.settings = value;
            else if (!parseMoves (value, options.moves))
                return usage ((std::string ("bad move list \"") + value + "\"").c_str ());
        }
        else if (arg.size () > 1 && arg[0] == '-')
            return usage (("unknown option " + arg).c_str ());
        else if (options.level != nullptr)
            return usage ("more than one level file");
        else
            options.level = argv[i];
    }
    if (options.level == nullptr)
        return usage ("no level file");
    return run (options);
}
