// make_levels: writes the level files of a pack into the folder given on
// the command line: Pack01's twelve (level_01.xml .. level_12.xml), or with
// --pack 2 Pack02's ten, the frames of a bowling game.
//
//   make_levels [--pack 1|2] OUTDIR
//
// The files are committed; the build compiles this tool but never runs it.
// Each layout is built from a few shapes (rows, pyramids, towers, fans); the
// "under"/"over" links are derived here, so they are always symmetric: a card
// lies over another when their 80 x 112 rectangles overlap with positive area
// (touching edges do not count) and its zLayer is higher. Ids follow the
// layers from the bottom up, each layer top to bottom and left to right.
// The output depends on nothing but this file.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr int kCardW = 80;
constexpr int kCardH = 112;
// Centres of board cards stay inside this box, so every card lies wholly on
// the 1024-wide screen and clear of the stock row.
constexpr int kMinX = 40, kMaxX = 984, kMinY = 56, kMaxY = 570;

struct Card
{
    int x = 0;
    int y = 0;
    int z = 0;
    bool special = false;
    int value = -1; // assigned value, -1 for none
    int id = 0;
    std::vector<int> under;
    std::vector<int> over;
};

struct Level
{
    std::string shape; // one line for the file's comment
    std::vector<Card> cards;
    int stock = 0;
    int bonus = 0;
    std::string deck; // the "deck" attribute; empty for none
    int passes = 3;   // numberOfReservePiles: the passes through the stock
};

[[noreturn]] void fail (int number, const std::string& why)
{
    std::fprintf (stderr, "make_levels: level %d: %s\n", number, why.c_str ());
    std::exit (1);
}

bool overlaps (const Card& a, const Card& b)
{
    return std::abs (a.x - b.x) < kCardW && std::abs (a.y - b.y) < kCardH;
}

// The shapes append to a level and answer the indices of the cards they made,
// in the order they made them.
using Group = std::vector<size_t>;

Group add (Level& level, int x, int y, int z)
{
    Card card;
    card.x = x;
    card.y = y;
    card.z = z;
    level.cards.push_back (card);
    return {level.cards.size () - 1};
}

Group join (std::initializer_list<Group> groups)
{
    Group all;
    for (const Group& g : groups)
        all.insert (all.end (), g.begin (), g.end ());
    return all;
}

// n cards side by side from x0, dx apart, one layer.
Group row (Level& level, int x0, int y, int n, int dx, int z)
{
    Group g;
    for (int i = 0; i < n; ++i)
        g.push_back (add (level, x0 + i * dx, y, z)[0]);
    return g;
}

// n cards, each one step (dx, dy) on from the last and one layer higher: a
// tower (dx 0), a fan (dy 0) or a stair.
Group run (Level& level, int x0, int y0, int n, int dx, int dy, int z0)
{
    Group g;
    for (int i = 0; i < n; ++i)
        g.push_back (add (level, x0 + i * dx, y0 + i * dy, z0 + i)[0]);
    return g;
}

// A pyramid centred on cx: row r (0 at the top) holds r + 1 cards, dx apart,
// dy below the row before. apexDeep: each row covers the one above it (the
// apex is the deepest card); otherwise each row lies on the one below it.
// Answers one group per row, top row first.
std::vector<Group> pyramid (Level& level, int cx, int yTop, int rows, int dx, int dy, int z0, bool apexDeep)
{
    std::vector<Group> out;
    for (int r = 0; r < rows; ++r)
    {
        const int z = apexDeep ? z0 + r : z0 + rows - 1 - r;
        out.push_back (row (level, cx - r * dx / 2, yTop + r * dy, r + 1, dx, z));
    }
    return out;
}

void markSpecial (Level& level, const Group& g)
{
    for (size_t i : g)
        level.cards[i].special = true;
}

// A brick wall from y down: three rows of six, 160 apart, and two rows of
// five over their joints; the middle row and the outer rows' ends special.
void brickWall (Level& level, int y)
{
    const Group r1 = row (level, 212, y, 6, 120, 0);
    const Group r2 = row (level, 212, y + 160, 6, 120, 0);
    const Group r3 = row (level, 212, y + 320, 6, 120, 0);
    row (level, 272, y + 80, 5, 120, 1);
    row (level, 272, y + 240, 5, 120, 1);
    markSpecial (level, r2);
    markSpecial (level, {r1.front (), r1.back (), r3.front (), r3.back ()});
}

// ---------------------------------------------------------------- layouts

// Two rows of eight, each pair of cards capped by one card.
Level level01 ()
{
    Level l {"two rows of eight, each pair under a cap", {}, 24, 2, ""};
    const Group top = row (l, 92, 170, 8, 120, 0);
    const Group bottom = row (l, 92, 400, 8, 120, 0);
    row (l, 152, 230, 4, 240, 1);
    row (l, 152, 460, 4, 240, 1);
    markSpecial (l, bottom);
    markSpecial (l, {top.front (), top.back ()});
    return l;
}

// A brick wall: three rows of six, two rows of five in the joints.
Level level02 ()
{
    Level l {"a brick wall of two layers", {}, 20, 2, ""};
    brickWall (l, 140);
    return l;
}

// Five towers of 3, 4, 5, 4 and 3 cards over a capped row.
Level level03 ()
{
    Level l {"five towers over a capped row", {}, 18, 2, ""};
    const int heights[] = {3, 4, 5, 4, 3};
    Group bottoms;
    for (int i = 0; i < 5; ++i)
        bottoms.push_back (run (l, 152 + 180 * i, 90, heights[i], 0, 30, 0)[0]);
    const Group base = row (l, 212, 410, 6, 120, 0);
    row (l, 272, 470, 5, 120, 1);
    markSpecial (l, bottoms);
    markSpecial (l, {base[0], base[1], base[3], base[4], base[5]});
    return l;
}

// Three peaks over a row of ten: rows of 3, 6, 9 and 10 cards.
std::vector<Group> threePeaks (Level& level, int yTop, int z0)
{
    constexpr int cx = 512;
    constexpr int dx = 80;
    constexpr int dy = 60;
    std::vector<Group> rows (4);
    for (int p = 0; p < 3; ++p)
    {
        const int mid = cx + (3 * p - 3) * dx; // the peak's middle card of row 3
        rows[0].push_back (add (level, mid, yTop, z0)[0]);
        rows[1].push_back (add (level, mid - dx / 2, yTop + dy, z0 + 1)[0]);
        rows[1].push_back (add (level, mid + dx / 2, yTop + dy, z0 + 1)[0]);
    }
    rows[2] = row (level, cx - 4 * dx, yTop + 2 * dy, 9, dx, z0 + 2);
    rows[3] = row (level, cx - 4 * dx - dx / 2, yTop + 3 * dy, 10, dx, z0 + 3);
    return rows;
}

Level level04 ()
{
    Level l {"three peaks", {}, 20, 2, ""};
    const std::vector<Group> rows = threePeaks (l, 120, 0);
    markSpecial (l, rows[2]);
    markSpecial (l, {rows[0][1]});
    return l;
}

// A diamond whose middle row lies deepest, between four short cascades.
Level level05 ()
{
    Level l {"a diamond between four cascades", {}, 20, 2, ""};
    const int counts[] = {1, 2, 3, 4, 3, 2, 1};
    std::vector<Group> rows;
    for (int r = 0; r < 7; ++r)
        rows.push_back (row (l, 512 - (counts[r] - 1) * 40, 90 + 56 * r, counts[r], 80, std::abs (r - 3)));
    run (l, 100, 100, 4, 0, 44, 0);
    run (l, 924, 100, 4, 0, 44, 0);
    run (l, 230, 330, 4, 0, 44, 0);
    run (l, 794, 330, 4, 0, 44, 0);
    markSpecial (l, join ({rows[2], rows[3], rows[4]}));
    return l;
}

// Four stairs of eight cards, two from each side, like two chevrons; the top
// steps lie deepest.
Level level06 ()
{
    Level l {"four stairs in two chevrons", {}, 16, 2, ""};
    const Group a = run (l, 70, 80, 8, 44, 30, 0);
    const Group b = run (l, 954, 80, 8, -44, 30, 0);
    const Group c = run (l, 70, 340, 8, 44, 30, 0);
    const Group d = run (l, 954, 340, 8, -44, 30, 0);
    markSpecial (l, {a[0], a[1], b[0], b[1], c[0], c[1], d[0], d[1]});
    markSpecial (l, {a[4], b[4]});
    return l;
}

// Two heaps (each row lies on the one below) and a capped bridge.
Level level07 ()
{
    Level l {"two heaps above a capped bridge", {}, 18, 3, ""};
    const std::vector<Group> left = pyramid (l, 256, 90, 4, 80, 56, 0, false);
    const std::vector<Group> right = pyramid (l, 768, 90, 4, 80, 56, 0, false);
    const Group bridge = row (l, 272, 430, 7, 80, 0);
    row (l, 312, 480, 6, 80, 1);
    add (l, 512, 530, 2);
    markSpecial (l, join ({left[3], right[3]}));
    markSpecial (l, {bridge[2], bridge[4]});
    return l;
}

// A pyramid whose apex lies deepest, flanked by four fans of six.
Level level08 ()
{
    Level l {"a pyramid flanked by four fans", {}, 14, 3, ""};
    const std::vector<Group> p = pyramid (l, 512, 90, 4, 80, 56, 0, true);
    const Group f1 = run (l, 70, 120, 6, 32, 0, 0);
    const Group f2 = run (l, 70, 440, 6, 32, 0, 0);
    const Group f3 = run (l, 954, 120, 6, -32, 0, 0);
    const Group f4 = run (l, 954, 440, 6, -32, 0, 0);
    markSpecial (l, join ({p[0], p[1], p[2]}));
    markSpecial (l, {f1[0], f2[0], f3[0], f4[0]});
    return l;
}

// A castle: two towers, a gatehouse heap and a wall of three courses, each
// course lying on the one above it.
Level level09 ()
{
    Level l {"a castle: towers, gatehouse and wall", {}, 16, 3, ""};
    const Group t1 = run (l, 100, 100, 6, 0, 40, 0);
    const Group t2 = run (l, 924, 100, 6, 0, 40, 0);
    const std::vector<Group> gate = pyramid (l, 512, 150, 3, 80, 56, 0, false);
    const Group wall = row (l, 272, 420, 7, 80, 0);
    row (l, 312, 470, 6, 80, 1);
    row (l, 352, 520, 5, 80, 2);
    markSpecial (l, wall);
    markSpecial (l, {t1[0], t2[0], gate[2][1]});
    return l;
}

// A mound: a brick wall with two more layers heaped on its middle.
Level level10 ()
{
    Level l {"a mound of four layers", {}, 12, 3, ""};
    brickWall (l, 130);
    row (l, 272, 270, 5, 120, 2);
    row (l, 392, 310, 3, 120, 3);
    return l;
}

// Three peaks with two deep cascades below; the stock brings the four aces
// at set places and deals the rest.
Level level11 ()
{
    Level l {"three peaks over two cascades", {}, 14, 3, "12 -1 -1 25 -1 -1 38 -1 -1 51"};
    const std::vector<Group> rows = threePeaks (l, 90, 0);
    run (l, 100, 400, 5, 0, 40, 0);
    run (l, 924, 400, 5, 0, 40, 0);
    markSpecial (l, join ({rows[0], rows[1]}));
    markSpecial (l, {rows[2][4]});
    return l;
}

// A pyramid of eight rows, apex deepest, between two towers of two. The
// towers hold set values: kings on top, aces below. In the pairs variant
// the two kings and then the two aces are pairs; in the chain variant they
// run king, ace, king, ace, ranks next to each other.
Level level12 ()
{
    Level l {"a pyramid of eight rows between two towers", {}, 12, 3, ""};
    const std::vector<Group> p = pyramid (l, 512, 80, 8, 80, 56, 0, true);
    const Group left = run (l, 100, 300, 2, 0, 40, 0);
    const Group right = run (l, 924, 300, 2, 0, 40, 0);
    l.cards[left[0]].value = 51;  // ace of diamonds
    l.cards[left[1]].value = 50;  // king of diamonds
    l.cards[right[0]].value = 38; // ace of hearts
    l.cards[right[1]].value = 37; // king of hearts
    markSpecial (l, join ({p[0], p[1], p[2], p[3]}));
    return l;
}

// ---------------------------------------------------------------- Pack02

// Pack02 is played as a bowling game, one level a frame: each level's ten
// special cards stand as the pins of a rack, a triangle of rows of 4, 3, 2 and 1 with
// the head pin at the bottom, dx apart in a row and dy between rows (which
// therefore lie on different layers). headDeep: the head pin is the deepest
// card and each row covers the one in front of it; otherwise the back row
// lies deepest. Answers the ten cards, back row first.
Group rack (Level& level, int cx, int yTop, int dx, int dy, int z0, bool headDeep)
{
    Group pins;
    for (int r = 0; r < 4; ++r)
    {
        const int n = 4 - r;
        const int z = headDeep ? z0 + 3 - r : z0 + r;
        const Group g = row (level, cx - (n - 1) * dx / 2, yTop + r * dy, n, dx, z);
        pins.insert (pins.end (), g.begin (), g.end ());
    }
    return pins;
}

// A pass through the stock is a ball: a frame has two passes, the tenth,
// which may take a third ball, three.
Level frame01 ()
{
    Level l {"the rack between two gutters", {}, 24, 2, "", 2};
    markSpecial (l, rack (l, 512, 150, 90, 60, 0, false));
    run (l, 100, 100, 7, 0, 40, 0);
    run (l, 924, 100, 7, 0, 40, 0);
    return l;
}

Level frame02 ()
{
    Level l {"the rack above a capped row", {}, 18, 2, "", 2};
    markSpecial (l, rack (l, 512, 110, 90, 60, 0, true));
    row (l, 92, 480, 8, 120, 0);
    row (l, 152, 540, 4, 240, 1);
    run (l, 100, 150, 2, 0, 40, 0);
    run (l, 924, 150, 2, 0, 40, 0);
    return l;
}

Level frame03 ()
{
    Level l {"the rack beside a rack of plain cards", {}, 20, 2, "", 2};
    markSpecial (l, rack (l, 280, 120, 90, 60, 0, false));
    rack (l, 744, 120, 90, 60, 0, true);
    row (l, 92, 480, 8, 120, 0);
    return l;
}

Level frame04 ()
{
    Level l {"the rack below three peaks", {}, 14, 3, "", 2};
    threePeaks (l, 90, 0);
    markSpecial (l, rack (l, 512, 390, 90, 60, 0, true));
    return l;
}

Level frame05 ()
{
    Level l {"the rack between two heaps", {}, 18, 2, "", 2};
    pyramid (l, 200, 90, 4, 80, 56, 0, false);
    pyramid (l, 824, 90, 4, 80, 56, 0, false);
    markSpecial (l, rack (l, 512, 330, 90, 60, 0, true));
    return l;
}

Level frame06 ()
{
    Level l {"the rack between four stairs", {}, 14, 2, "", 2};
    run (l, 70, 80, 6, 44, 30, 0);
    run (l, 954, 80, 6, -44, 30, 0);
    run (l, 70, 340, 6, 44, 30, 0);
    run (l, 954, 340, 6, -44, 30, 0);
    markSpecial (l, rack (l, 512, 200, 90, 60, 0, false));
    return l;
}

Level frame07 ()
{
    Level l {"the rack above a capped bridge", {}, 16, 3, "", 2};
    markSpecial (l, rack (l, 512, 100, 90, 60, 0, false));
    row (l, 272, 460, 7, 80, 0);
    row (l, 312, 510, 6, 80, 1);
    add (l, 512, 560, 2);
    run (l, 100, 100, 4, 0, 40, 0);
    run (l, 924, 100, 4, 0, 40, 0);
    return l;
}

Level frame08 ()
{
    Level l {"the rack among four fans", {}, 14, 3, "", 2};
    run (l, 70, 120, 6, 32, 0, 0);
    run (l, 70, 440, 6, 32, 0, 0);
    run (l, 954, 120, 6, -32, 0, 0);
    run (l, 954, 440, 6, -32, 0, 0);
    markSpecial (l, rack (l, 512, 180, 90, 60, 0, true));
    return l;
}

Level frame09 ()
{
    Level l {"the rack behind a wall between two towers", {}, 14, 3, "", 2};
    markSpecial (l, rack (l, 512, 90, 90, 60, 0, false));
    run (l, 100, 100, 5, 0, 40, 0);
    run (l, 924, 100, 5, 0, 40, 0);
    row (l, 272, 420, 7, 80, 0);
    row (l, 312, 470, 6, 80, 1);
    row (l, 352, 520, 5, 80, 2);
    return l;
}

Level frame10 ()
{
    Level l {"the rack above a brick wall", {}, 19, 3, "", 3};
    markSpecial (l, rack (l, 512, 90, 90, 60, 0, true));
    row (l, 212, 400, 6, 120, 0);
    row (l, 212, 540, 6, 120, 0);
    row (l, 272, 470, 5, 120, 1);
    run (l, 100, 100, 3, 0, 40, 0);
    run (l, 924, 100, 3, 0, 40, 0);
    return l;
}

// ---------------------------------------------------------------- output

// Ids in layer order, links from the geometry, and every rule of a level
// file checked; a breach stops the tool.
void finish (int number, Level& level)
{
    std::vector<Card>& cards = level.cards;
    std::stable_sort (cards.begin (), cards.end (), [] (const Card& a, const Card& b) {
        if (a.z != b.z)
            return a.z < b.z;
        if (a.y != b.y)
            return a.y < b.y;
        return a.x < b.x;
    });
    for (size_t i = 0; i < cards.size (); ++i)
        cards[i].id = int (i) + 1;
    const int n = int (cards.size ());
    if (n < 24 || n > 40)
        fail (number, std::to_string (n) + " cards, not 24..40");
    std::set<int> layers;
    int specials = 0;
    for (size_t i = 0; i < cards.size (); ++i)
    {
        Card& a = cards[i];
        layers.insert (a.z);
        specials += a.special ? 1 : 0;
        if (a.x < kMinX || a.x > kMaxX || a.y < kMinY || a.y > kMaxY)
            fail (number, "card " + std::to_string (a.id) + " lies outside the board");
        for (size_t j = 0; j < cards.size (); ++j)
        {
            const Card& b = cards[j];
            if (i == j || !overlaps (a, b))
                continue;
            if (a.z == b.z)
                fail (number, "cards " + std::to_string (a.id) + " and " + std::to_string (b.id)
                                  + " overlap in one layer");
            (a.z > b.z ? a.under : a.over).push_back (b.id);
        }
    }
    if (layers.size () < 2)
        fail (number, "fewer than two layers");
    if (specials != 10)
        fail (number, std::to_string (specials) + " special cards, not 10");
    if (level.stock < 12 || level.stock > 24 || (n + level.stock) % 4 != 0)
        fail (number, "a stock of " + std::to_string (level.stock) + " does not fit");
    if (level.bonus < 2 || level.bonus > 3)
        fail (number, "bonus count out of 2..3");
    if (level.passes < 2 || level.passes > 3)
        fail (number, "passes out of 2..3");
}

std::string render (int number, const Level& level)
{
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    out << "<!-- Level " << number << ": " << level.shape << ". Written by tools/make_levels. -->\n";
    out << "<level levelNumber=\"" << number << "\" numberOfBonusCards=\"" << level.bonus
        << "\" numberOfCardsInStockPile=\"" << level.stock << "\" numberOfReservePiles=\"" << level.passes
        << "\"";
    if (!level.deck.empty ())
        out << " deck=\"" << level.deck << "\"";
    out << ">\n";
    for (const Card& c : level.cards)
    {
        out << "  <card id=\"" << c.id << "\" zLayer=\"" << c.z << "\" x=\"" << c.x << "\" y=\"" << c.y
            << "\" angle=\"0\" assignedValue=\"" << c.value << "\" isSpecial=\"" << (c.special ? "true" : "false")
            << "\"";
        if (c.under.empty () && c.over.empty ())
        {
            out << "/>\n";
            continue;
        }
        out << ">\n";
        for (int id : c.under)
            out << "    <under>" << id << "</under>\n";
        for (int id : c.over)
            out << "    <over>" << id << "</over>\n";
        out << "  </card>\n";
    }
    out << "</level>\n";
    return out.str ();
}
}

int main (int argc, char** argv)
{
    using Maker = Level (*) ();
    const std::vector<Maker> pack1 = {level01, level02, level03, level04, level05, level06,
                                      level07, level08, level09, level10, level11, level12};
    const std::vector<Maker> pack2 = {frame01, frame02, frame03, frame04, frame05,
                                      frame06, frame07, frame08, frame09, frame10};
    const std::vector<Maker>* makers = nullptr;
    const char* outDir = nullptr;
    if (argc == 2)
    {
        makers = &pack1;
        outDir = argv[1];
    }
    else if (argc == 4 && std::string (argv[1]) == "--pack")
    {
        const std::string pack = argv[2];
        makers = pack == "1" ? &pack1 : pack == "2" ? &pack2 : nullptr;
        outDir = argv[3];
    }
    if (!makers)
    {
        std::fprintf (stderr, "usage: make_levels [--pack 1|2] OUTDIR\n");
        return 2;
    }
    int number = 0;
    for (Maker maker : *makers)
    {
        ++number;
        Level level = maker ();
        finish (number, level);
        char name[32];
        std::snprintf (name, sizeof name, "/level_%02d.xml", number);
        const std::string path = std::string (outDir) + name;
        std::ofstream file (path, std::ios::binary);
        file << render (number, level);
        if (!file.flush ())
        {
            std::fprintf (stderr, "make_levels: cannot write %s\n", path.c_str ());
            return 1;
        }
    }
    return 0;
}
