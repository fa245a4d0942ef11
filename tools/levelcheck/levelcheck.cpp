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
#include <map>
#include <set>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/data/random.h"
#include "game/app/game.h"
#include "game/app/services.h"
#include "game/cards/card.h"
#include "game/cards/game_commands.h"
#include "game/testing/board_driver.h"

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

void warn (const std::string& text)
{
    std::fprintf (stderr, "warning: %s\n", text.c_str ());
}

// A card value as the level may write it: a whole number in -1..51.
bool isValueText (const char* text)
{
    long long v = 0;
    return parseInt (text, -1, 51, v);
}

std::vector<int> readIds (const pugi::xml_node& card, const char* name)
{
    std::vector<int> ids;
    for (pugi::xml_node child = card.child (name); child; child = child.next_sibling (name))
        ids.push_back (child.text ().as_int (0));
    return ids;
}

// The data rules the game relies on; every breach is one warning line.
void checkLevel (const pugi::xml_node& level)
{
    struct Card
    {
        int id;
        std::vector<int> under;
        std::vector<int> over;
    };
    std::vector<Card> cards;
    std::map<int, size_t> first; // id -> its first card
    int nonSpecial = 0;
    for (pugi::xml_node element = level.child ("card"); element; element = element.next_sibling ("card"))
    {
        Card card {element.attribute ("id").as_int (0), readIds (element, "under"), readIds (element, "over")};
        if (!first.emplace (card.id, cards.size ()).second)
            warn ("card " + std::to_string (card.id) + ": duplicate card id");
        const pugi::xml_attribute assigned = element.attribute ("assignedValue");
        if (!assigned)
            warn ("card " + std::to_string (card.id) + ": no assignedValue (reads as 0, a 2 of spades)");
        else if (!isValueText (assigned.value ()))
            warn ("card " + std::to_string (card.id) + ": assignedValue \"" + assigned.value () + "\" is not a value in -1..51");
        if (!element.attribute ("isSpecial").as_bool (false))
            ++nonSpecial;
        cards.push_back (card);
    }
    auto listed = [] (const std::vector<int>& ids, int id) {
        return std::find (ids.begin (), ids.end (), id) != ids.end ();
    };
    for (const Card& card : cards)
    {
        const std::string who = "card " + std::to_string (card.id);
        for (const char* side : {"under", "over"})
        {
            const bool isUnder = std::strcmp (side, "under") == 0;
            const std::vector<int>& ids = isUnder ? card.under : card.over;
            std::set<int> seen;
            for (int id : ids)
            {
                if (!seen.insert (id).second)
                {
                    warn (who + ": id " + std::to_string (id) + " twice in its " + side + " list");
                    continue;
                }
                auto other = first.find (id);
                if (other == first.end ())
                {
                    warn (who + ": " + side + " id " + std::to_string (id) + " names no card");
                    continue;
                }
                const Card& peer = cards[other->second];
                if (!listed (isUnder ? peer.over : peer.under, card.id))
                    warn (who + ": " + side + " " + std::to_string (id) + " but card " + std::to_string (id)
                          + " does not list it " + (isUnder ? "over" : "under") + " itself");
            }
        }
    }
    const std::string deck = level.attribute ("deck").value ();
    if (!deck.empty ())
    {
        size_t start = 0;
        while (true)
        {
            const size_t blank = deck.find (' ', start);
            const std::string piece = deck.substr (start, blank == std::string::npos ? std::string::npos : blank - start);
            if (piece.empty ())
                warn ("deck: empty value");
            else if (!isValueText (piece.c_str ()))
                warn ("deck: \"" + piece + "\" is not a value in -1..51");
            if (blank == std::string::npos)
                break;
            start = blank + 1;
        }
    }
    const unsigned bonus = level.attribute ("numberOfBonusCards").as_uint (0);
    if (bonus > unsigned (nonSpecial))
        warn ("numberOfBonusCards " + std::to_string (bonus) + " is more than the " + std::to_string (nonSpecial)
              + " non-special cards");
}

const char* yesNo (bool v)
{
    return v ? "1" : "0";
}

void printPile (const std::string& name, gcPile& pile)
{
    std::string ids;
    for (const gcPile::Entry& e : pile.cards)
        ids += (ids.empty () ? "" : ",") + std::to_string (e.card->live.id);
    const ZS_VECTOR2f p = pile.getPosition ();
    std::printf ("pile name=%s x=%.2f y=%.2f cards=%s\n", name.c_str (), double (p.x), double (p.y),
                 ids.empty () ? "-" : ids.c_str ());
}

void printState (gcBoardDriver& driver, const pugi::xml_node& level, bool chain)
{
    gcBoard& board = *driver.board;
    int cardElements = 0;
    for (pugi::xml_node e = level.child ("card"); e; e = e.next_sibling ("card"))
        ++cardElements;
    std::printf ("level number=%d cards=%d special=%d bonus=%u stock=%d passes=%d\n", board.levelNumber, cardElements,
                 board.specialCount, board.bonusCount, board.stockSize, board.passLimit);
    for (gcCard* card : board.allCards)
    {
        const ZS_TRANSFORM home = card->homeTransform ();
        const gCardInfo& live = card->live;
        std::printf ("card id=%d z=%d x=%.2f y=%.2f tx=%.2f ty=%.2f value=%d face=%s special=%s bonus=%s removed=%s\n",
                     live.id, live.zLayer, double (home.position.x), double (home.position.y),
                     double (card->transform.position.x), double (card->transform.position.y), live.value,
                     live.faceUp ? "up" : "down", yesNo (live.isSpecial), yesNo (live.bonus), yesNo (live.removed));
    }
    for (gcCard* card : board.deck.cards)
        if (std::find (board.allCards.begin (), board.allCards.end (), card) == board.allCards.end ())
            std::printf ("stock id=%d value=%d face=%s tx=%.2f ty=%.2f\n", card->live.id, card->live.value,
                         card->live.faceUp ? "up" : "down", double (card->transform.position.x),
                         double (card->transform.position.y));
    gcDeckArea& area = board.deckArea;
    printPile ("deck", area.stock);
    for (int i = 0; i < area.slotCount (); ++i)
        printPile ("slot" + std::to_string (i + 1), *area.getSlot (i));
    printPile ("abyss", area.abyss);
    std::printf ("label text=%s\n", area.getStockLabelText ().c_str ());
    std::string record;
    for (int r : board.removedPerPass)
        record += (record.empty () ? "" : ",") + std::to_string (r);
    std::printf ("state won=%d result=%d record=%s passes=%d ended=%d", int (board.finished), board.levelResult (),
                 record.empty () ? "-" : record.c_str (), board.deckArea.getPassCounter (), driver.ended ? 1 : 0);
    if (chain)
    {
        const gcCard* top = board.deck.getChainCard ();
        std::printf (" chain=%s", top ? std::to_string (top->live.id).c_str () : "-");
    }
    std::printf ("\n");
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
    checkLevel (level);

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
    printState (driver, level, options.chain);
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
