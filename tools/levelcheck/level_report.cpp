/*
 * Checks the data of a level element and prints the state of a board or a running gameplay as
 * lines of text. levelWarnings needs only the XML: it first collects the cards, then tests their
 * links against the complete list, and last looks at the deck string and the two counts, returning
 * the texts for the caller to print. The print functions read live objects at the moment of the
 * call, so a step line belongs to a move only if it is printed before the next move is played. A
 * lone "-" stands for an empty list or a missing player or chain card, which keeps the fields of a
 * line in place.
 */
#include "tools/levelcheck/level_report.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include "game/app/services.h"
#include "game/cards/card.h"
#include "game/cards/deck_area.h"

namespace
{
// A card value as the level may write it: a whole decimal number in -1..51.
bool isValueText (const char* text)
{
    // Empty text has to be refused here: strtoll would convert nothing, return 0 and leave end on
    // the terminator, so it would pass as the value 0.
    if (text == nullptr || *text == '\0')
        return false;
    // strtoll reports overflow only through errno and never clears it, so a stale error would
    // reject a good value.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll (text, &end, 10);
    // The test of *end refuses trailing text: "12x" stops at the x and fails, although 12 itself
    // is in range.
    return errno == 0 && end != nullptr && *end == '\0' && v >= -1 && v <= 51;
}

// Keeps the ids in file order with repeats, which the duplicate check in levelWarnings depends on.
// Text that is not a number becomes id 0 and is then looked up like any other id.
std::vector<int> readIds (const pugi::xml_node& card, const char* name)
{
    std::vector<int> ids;
    for (pugi::xml_node child = card.child (name); child; child = child.next_sibling (name))
        ids.push_back (child.text ().as_int (0));
    return ids;
}
}

std::vector<std::string> levelWarnings (const pugi::xml_node& level)
{
    std::vector<std::string> warnings;
    auto warn = [&warnings] (const std::string& text) { warnings.push_back (text); };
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
        // emplace leaves an existing entry alone, so links to a repeated id resolve to its first
        // card. cards.size () is this card's index only because the push_back comes later in the
        // same round; the repeated card is still stored and its own lists are checked too.
        if (!first.emplace (card.id, cards.size ()).second)
            warn ("card " + std::to_string (card.id) + ": duplicate card id");
        const pugi::xml_attribute assigned = element.attribute ("assignedValue");
        if (!assigned)
            warn ("card " + std::to_string (card.id) + ": no assignedValue (reads as 0, a 2 of spades)");
        else if (!isValueText (assigned.value ()))
            warn ("card " + std::to_string (card.id) + ": assignedValue \"" + assigned.value () + "\" is not a value in -1..51");
        // A card without the attribute counts as non-special.
        if (!element.attribute ("isSpecial").as_bool (false))
            ++nonSpecial;
        cards.push_back (card);
    }
    auto listed = [] (const std::vector<int>& ids, int id) {
        return std::find (ids.begin (), ids.end (), id) != ids.end ();
    };
    // A second pass, because a card may link to one that stands later in the file.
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
                // Each repeat is reported once and then skipped, so the checks below run once per
                // distinct id: a list 4, 4, 4 gives two of these warnings and at most one about
                // the link itself.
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
                // Links must be mutual: if card 3 has 7 in its under list, card 7 must have 3 in
                // its over list. A one-sided link is reported from the card that has it.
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
            // Exactly one blank separates two values. "12  5" gives the pieces "12", "" and "5",
            // and "12 " ends with an empty piece, since substr may start at the string's end; both
            // get the empty value warning.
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
    // Read wider than int so that a number too large for int is still printed as written in the
    // warning.
    const long long stock = level.attribute ("numberOfCardsInStockPile").as_llong (0);
    if (stock < 0 || stock > gcDeckArea::kMaxStockSize)
        warn ("numberOfCardsInStockPile " + std::to_string (stock) + " is outside 0.."
              + std::to_string (gcDeckArea::kMaxStockSize));
    const unsigned bonus = level.attribute ("numberOfBonusCards").as_uint (0);
    if (bonus > unsigned (nonSpecial))
        warn ("numberOfBonusCards " + std::to_string (bonus) + " is more than the " + std::to_string (nonSpecial)
              + " non-special cards");
    return warnings;
}

namespace
{

const char* yesNo (bool v)
{
    return v ? "1" : "0";
}

void printPile (FILE* out, const std::string& name, gcPile& pile)
{
    std::string ids;
    for (const gcPile::Entry& e : pile.cards)
        ids += (ids.empty () ? "" : ",") + std::to_string (e.card->live.id);
    const ZS_VECTOR2f p = pile.getPosition ();
    std::fprintf (out, "pile name=%s x=%.2f y=%.2f cards=%s\n", name.c_str (), double (p.x), double (p.y),
                 ids.empty () ? "-" : ids.c_str ());
}

}

void printLevelState (FILE* out, gcBoardDriver& driver, const pugi::xml_node& level, bool chain)
{
    printLevelState (out, *driver.board, level, chain, driver.ended);
}

void printLevelState (FILE* out, gcBoard& board, const pugi::xml_node& level, bool chain, bool ended)
{
    // The cards field counts the XML elements, while the card lines below come from the board's
    // own list.
    int cardElements = 0;
    for (pugi::xml_node e = level.child ("card"); e; e = e.next_sibling ("card"))
        ++cardElements;
    std::fprintf (out, "level number=%d cards=%d special=%d bonus=%u stock=%d passes=%d\n", board.levelNumber, cardElements,
                 board.specialCount, board.bonusCount, board.stockSize, board.passLimit);
    for (gcCard* card : board.allCards)
    {
        const ZS_TRANSFORM home = card->homeTransform ();
        const gCardInfo& live = card->live;
        // x and y come from homeTransform, tx and ty from the card's current transform, so a card
        // away from home shows two different pairs.
        std::fprintf (out, "card id=%d z=%d x=%.2f y=%.2f tx=%.2f ty=%.2f value=%d face=%s special=%s bonus=%s removed=%s\n",
                     live.id, live.zLayer, double (home.position.x), double (home.position.y),
                     double (card->transform.position.x), double (card->transform.position.y), live.value,
                     live.faceUp ? "up" : "down", yesNo (live.isSpecial), yesNo (live.bonus), yesNo (live.removed));
    }
    for (gcCard* card : board.deck.cards)
        if (std::find (board.allCards.begin (), board.allCards.end (), card) == board.allCards.end ())
            std::fprintf (out, "stock id=%d value=%d face=%s tx=%.2f ty=%.2f\n", card->live.id, card->live.value,
                         card->live.faceUp ? "up" : "down", double (card->transform.position.x),
                         double (card->transform.position.y));
    gcDeckArea& area = board.deckArea;
    printPile (out, "deck", area.stock);
    // Slots are indexed from 0 but printed from 1: index 0 is "slot1".
    for (int i = 0; i < area.slotCount (); ++i)
        printPile (out, "slot" + std::to_string (i + 1), *area.getSlot (i));
    printPile (out, "abyss", area.abyss);
    std::fprintf (out, "label text=%s\n", area.getStockLabelText ().c_str ());
    std::string record;
    for (int r : board.removedPerPass)
        record += (record.empty () ? "" : ",") + std::to_string (r);
    // The line stays open here so that the chain field can follow; the newline comes after it.
    std::fprintf (out, "state won=%d result=%d record=%s passes=%d ended=%d", int (board.finished), board.levelResult (),
                 record.empty () ? "-" : record.c_str (), board.deckArea.getPassCounter (), ended ? 1 : 0);
    if (chain)
    {
        const gcCard* top = board.deck.getChainCard ();
        // The temporary string lives until the end of this full expression, so c_str () must stay
        // inside the call.
        std::fprintf (out, " chain=%s", top ? std::to_string (top->live.id).c_str () : "-");
    }
    std::fprintf (out, "\n");
}


void printGameplayStep (FILE* out, int n, int frames, gcGameplay& gameplay, const gGameplayMove& move)
{
    const ZEK::gPlist& level = *gameplay.getLevelProperties ();
    const gPlayer_Solitaire* player = gcServices::getCurrentPlayer ();
    std::fprintf (out, "step n=%d frames=%d score=%d actions=%d mult=%d money=%s paused=%d move=%s\n", n, frames,
                  level.getInt ("score_earned"), level.getInt ("actions"), level.getInt ("multipler_value"),
                  player ? std::to_string (player->getProperty ("player_money")).c_str () : "-",
                  gameplay.getPauseCount (), move.written.c_str ());
}

void printGameplayResult (FILE* out, gcGameplay& gameplay)
{
    if (const gPlayer_Solitaire* player = gcServices::getCurrentPlayer ())
    {
        std::string line = "player";
        for (const auto& entry : player->properties.dict)
            line += " " + entry.first + "=" + std::to_string (player->getProperty (entry.first.c_str ()));
        std::fprintf (out, "%s\n", line.c_str ());
    }
    std::string history;
    // Entries of 50 points without a bonus type and 100 points with type T print as "50:-,100:T".
    for (const gcGameplay::ScoreEntry& entry : gameplay.scoreHistory)
        history += (history.empty () ? "" : ",") + std::to_string (entry.points) + ":"
                   + (entry.bonusType.empty () ? "-" : entry.bonusType);
    std::fprintf (out, "history %s\n", history.empty () ? "-" : history.c_str ());
}
