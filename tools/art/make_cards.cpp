// make_cards RECIPE OUTDIR --font-dir DIR
//
// Draws the faces sheets (13 x 6 cells: the 52 faces, 13 backs, the face
// bases, the marks), the pile pictures and the previews (one cell of a
// sheet, scaled down) its recipe names.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tools/art/recipe.h"
#include "tools/art/true_type.h"

namespace
{
using namespace art;

// Frames are numbered row by row: 0-51 faces, 52-64 backs, 65 the plain base, 66 the special base,
// 67 the special mark, 68 the highlight, 70 the joker and 71 the bonus mark. Recipes name frames
// by these numbers in previews, so moving one changes what a preview shows.
constexpr int kColumns = 13;
constexpr int kRows = 6;
constexpr int kBacks = 13;
constexpr float kRadius = 7.0f; // round corners of everything card-shaped

// Indexed by value % 13, so the two is 0 and the ace 12.
const char* const kRanks[13] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
// Spade, club, heart, diamond: the suit order of the card values.
const int kSuitGlyphs[4] = {0x2660, 0x2663, 0x2665, 0x2666};

// One frame's box on a sheet. It refers to the sheet and does not own it, so the canvas must
// outlive the cell.
struct Cell
{
    Canvas& sheet;
    int x0, y0, w, h;

    // Takes a shape in cell coordinates and shifts each sample point back by the cell's origin.
    // The box passed on is the cell itself, so a shape that is too large is cut off and does not
    // spill into the neighbouring frames.
    void fill (const Shape& shape, Rgba c) const
    {
        int x = x0, y = y0;
        sheet.fill (x0, y0, x0 + w, y0 + h, [&] (float px, float py) { return shape (px - x, py - y); }, c);
    }
};

Cell cellOf (Canvas& sheet, int frame, int w, int h)
{
    // With 13 columns, frame 54 is column 2 of row 4, so its corner is (2 * w, 4 * h).
    return Cell {sheet, (frame % kColumns) * w, (frame / kColumns) * h, w, h};
}

// A pattern inside the back's white edge, in cell coordinates.
Shape backPattern (const std::string& style, float w, float h)
{
    if (style == "lattice")
        return [] (float x, float y) {
            // fmod keeps the sign of its first argument, and x - y is negative below the diagonal.
            // Adding 1200, a multiple of 12, makes it positive for cells up to 256 high without
            // shifting the pattern.
            float u = std::fmod (x + y, 12.0f), v = std::fmod (x - y + 1200.0f, 12.0f);
            return u < 3.0f || v < 3.0f;
        };
    if (style == "checks")
        return [] (float x, float y) { return (static_cast<int> (x / 8.0f) + static_cast<int> (y / 8.0f)) % 2 == 0; };
    if (style == "stripes")
        return [] (float x, float y) { return std::fmod (x + y, 10.0f) < 5.0f; };
    // Tiles of 10 pixels, each with a dot of radius about 2.6 (the root of 7) at its centre.
    if (style == "dots")
        return [] (float x, float y) {
            float u = std::fmod (x, 10.0f) - 5.0f, v = std::fmod (y, 10.0f) - 5.0f;
            return u * u + v * v < 7.0f;
        };
    // w and h are captured by value because the shape is used after this function has returned.
    if (style == "rings")
        return [w, h] (float x, float y) {
            float d = std::sqrt ((x - w / 2) * (x - w / 2) + (y - h / 2) * (y - h / 2));
            return std::fmod (d, 10.0f) < 4.0f;
        };
    if (style == "frame")
        return roundedFrame (10.0f, 10.0f, w - 10.0f, h - 10.0f, 4.0f, 3.0f);
    throw RecipeError ("unknown back style \"" + style + "\" (lattice, checks, stripes, dots, rings, frame)");
}

// Paints three layers, each over the last: the whole card in the edge colour, the inner area in
// colour a, then the pattern in colour b.
void drawBack (const Cell& cell, const pugi::xml_node& back)
{
    std::string style = text (back, "style");
    Rgba a = color (back, "a"), b = color (back, "b");
    Rgba edge = color (back, "edge", Rgba {255, 255, 255, 255});
    float w = static_cast<float> (cell.w), h = static_cast<float> (cell.h);
    // Inset and corner radius both change by 3, so the white edge is equally wide all round.
    Shape inner = roundedRect (3.0f, 3.0f, w - 3.0f, h - 3.0f, kRadius - 3.0f);
    // An unknown style throws here, before anything of this back is painted.
    Shape pattern = backPattern (style, w, h);
    cell.fill (roundedRect (0.0f, 0.0f, w, h, kRadius), edge);
    cell.fill (inner, a);
    // The pattern covers the whole cell, so it is cut to the inner area to leave the edge clear.
    cell.fill ([&] (float x, float y) { return inner (x, y) && pattern (x, y); }, b);
}

// Paints the edge colour first and the base over it, which leaves a rim of 1.5 pixels.
void drawBase (const Cell& cell, Rgba base, Rgba edge)
{
    float w = static_cast<float> (cell.w), h = static_cast<float> (cell.h);
    cell.fill (roundedRect (0.0f, 0.0f, w, h, kRadius), edge);
    cell.fill (roundedRect (1.5f, 1.5f, w - 1.5f, h - 1.5f, kRadius - 1.5f), base);
}

// Draws only the pip and the two ranks. The cell stays transparent around them, and the card's
// ground is in the separate base frames.
void drawFace (const Cell& cell, int value, const TrueTypeFont& rankFont, float rankScale, const TrueTypeFont& pipFont,
               float pipHeight, Rgba black, Rgba red)
{
    // Values run suit by suit: 25 is suit 1 and rank 12, the ace of clubs.
    int suit = value / 13, rank = value % 13;
    Rgba ink = suit < 2 ? black : red;
    // The pip: its box (not its advance) centred, pipHeight high.
    int glyph = kSuitGlyphs[suit];
    // A trial at scale 1 gives the height from which the real scale is worked out. An empty
    // outline has to be refused first, because its height is the divisor.
    GlyphBitmap probe = pipFont.glyph (glyph, 1.0f);
    if (probe.height <= 0)
        throw RecipeError ("the pip font has no outline for the suit glyph");
    float scale = pipHeight / static_cast<float> (probe.height);
    GlyphBitmap pip = pipFont.glyph (glyph, scale);
    // A bitmap is a whole number of pixels high and can miss the wanted height, so the scale is
    // corrected once: 41 pixels where 40 are wanted multiplies it by 40 / 41.
    if (pip.height > 0)
        scale *= pipHeight / static_cast<float> (pip.height), pip = pipFont.glyph (glyph, scale);
    blendCentred (cell.sheet, pip, cell.x0 + cell.w / 2.0f, cell.y0 + cell.h / 2.0f, ink);

    // The rank in the top-left corner, and turned over in the bottom-right one.
    int box[4];
    rankFont.textBox (kRanks[rank], rankScale, box);
    int tw = box[2] - box[0], th = box[3] - box[1];
    const float margin = 6.0f;
    // Subtracting box[0] and box[1] puts the visible ink, not the text origin, 6 pixels from the
    // edges. The other corner also subtracts the ink's width and height, so the ink ends 6 pixels
    // before the far edges.
    rankFont.drawText (cell.sheet, kRanks[rank], cell.x0 + margin - box[0], cell.y0 + margin - box[1], rankScale, ink);
    rankFont.drawText (cell.sheet, kRanks[rank], cell.x0 + cell.w - margin - tw - box[0],
                       cell.y0 + cell.h - margin - th - box[1], rankScale, ink, true);
}

// Draws every frame of one sheet, writes the PNG and returns the canvas, from which the previews
// are cut later.
Canvas drawSheet (const pugi::xml_node& sheetNode, const pugi::xml_node& backs, int cw, int ch, const Arguments& args)
{
    std::string out = outputPath (args.outDir, text (sheetNode, "out"));
    TrueTypeFont rankFont (args.fontDir + "/" + text (sheetNode, "rank_font"));
    TrueTypeFont pipFont (args.fontDir + "/" + text (sheetNode, "pip_font"));
    // All four suits are checked before drawing starts, so the error can name the font file.
    for (int g : kSuitGlyphs)
        if (!pipFont.hasGlyph (g))
            throw RecipeError (pipFont.path () + " has no suit glyphs");
    float rankScale = rankFont.scaleForHeight (static_cast<float> (number (sheetNode, "rank_size", 6, 60)));
    // pip_share is a share of the cell's height: 0.5 of a 90-pixel cell gives a pip 45 pixels
    // high.
    float pipHeight = static_cast<float> (number (sheetNode, "pip_share", 0.1, 0.9)) * static_cast<float> (ch);
    Rgba base = color (sheetNode, "face"), special = color (sheetNode, "special"), edge = color (sheetNode, "edge");
    Rgba black = color (sheetNode, "black"), red = color (sheetNode, "red");

    Canvas sheet (cw * kColumns, ch * kRows);
    for (int value = 0; value < 52; ++value)
        drawFace (cellOf (sheet, value, cw, ch), value, rankFont, rankScale, pipFont, pipHeight, black, red);
    int n = 0;
    for (pugi::xml_node back : backs.children ("back"))
    {
        // Tested before drawing, because a fourteenth back would land on frame 65, the plain base.
        if (n == kBacks)
            throw RecipeError ("more than 13 <back> entries");
        drawBack (cellOf (sheet, 52 + n, cw, ch), back);
        ++n;
    }
    // Too few backs are refused as well, as they would leave empty frames before the bases.
    if (n != kBacks)
        throw RecipeError ("the recipe needs 13 <back> entries, it has " + std::to_string (n));
    drawBase (cellOf (sheet, 65, cw, ch), base, edge);
    drawBase (cellOf (sheet, 66, cw, ch), special, edge);

    float w = static_cast<float> (cw), h = static_cast<float> (ch);
    // Special-card mark over the back: a gold badge in the top-right quarter.
    Cell mark = cellOf (sheet, 67, cw, ch);
    float r = w / 5.5f;
    // The darker disc goes first; the lighter one, 2 pixels smaller, leaves it showing as a rim.
    // The bonus badge is built in the same way.
    mark.fill (circle (w * 0.75f, h * 0.25f, r), Rgba {150, 110, 20, 255});
    mark.fill (circle (w * 0.75f, h * 0.25f, r - 2.0f), Rgba {230, 185, 50, 255});
    mark.fill (star (w * 0.75f, h * 0.25f, r - 4.0f, (r - 4.0f) * 0.45f, 5), Rgba {255, 245, 200, 255});
    // Highlight behind a selected or hovered card.
    cellOf (sheet, 68, cw, ch).fill (roundedFrame (0.0f, 0.0f, w, h, kRadius, 5.0f), Rgba {255, 215, 40, 255});
    // Joker face: a star and the word.
    Cell joker = cellOf (sheet, 70, cw, ch);
    joker.fill (star (w / 2.0f, h * 0.44f, w * 0.33f, w * 0.14f, 5), Rgba {140, 50, 170, 255});
    float jokerScale = rankFont.scaleForHeight (h * 0.14f);
    int box[4];
    rankFont.textBox ("JOKER", jokerScale, box);
    // Half of the space left beside the ink goes on each side of the word, and its top lies at
    // 0.72 of the cell's height, below the star.
    rankFont.drawText (sheet, "JOKER", joker.x0 + (w - (box[2] - box[0])) / 2.0f - box[0],
                       joker.y0 + h * 0.72f - box[1], jokerScale, Rgba {140, 50, 170, 255});
    // Bonus mark over the face: a green badge in the bottom-right quarter.
    Cell bonus = cellOf (sheet, 71, cw, ch);
    bonus.fill (circle (w * 0.75f, h * 0.75f, r), Rgba {20, 110, 40, 255});
    bonus.fill (circle (w * 0.75f, h * 0.75f, r - 2.0f), Rgba {50, 170, 80, 255});
    // Half the thickness and half the length of the plus sign's two strokes: with r = 10 they are
    // 5.6 thick and 12.4 long.
    float bar = r * 0.28f, arm = r * 0.62f;
    bonus.fill (roundedRect (w * 0.75f - arm, h * 0.75f - bar, w * 0.75f + arm, h * 0.75f + bar, 1.0f),
                Rgba {255, 255, 255, 255});
    bonus.fill (roundedRect (w * 0.75f - bar, h * 0.75f - arm, w * 0.75f + bar, h * 0.75f + arm, 1.0f),
                Rgba {255, 255, 255, 255});
    writePng (out, sheet);
    return sheet;
}

void drawPile (const pugi::xml_node& pile, int cw, int ch, const Arguments& args)
{
    std::string out = outputPath (args.outDir, text (pile, "out"));
    std::string kind = text (pile, "kind");
    Rgba line = color (pile, "line"), inside = color (pile, "inside");
    float w = static_cast<float> (cw), h = static_cast<float> (ch);
    Canvas canvas (cw, ch);
    // The inside is inset by 2 pixels, the width of the frame drawn next, so the two meet without
    // the fill showing outside the line.
    canvas.fill (0, 0, cw, ch, roundedRect (2.0f, 2.0f, w - 2.0f, h - 2.0f, kRadius - 2.0f), inside);
    canvas.fill (0, 0, cw, ch, roundedFrame (0.0f, 0.0f, w, h, kRadius, 2.0f), line);
    // A stock pile gets a ring in the middle and a slot stays plain. Another kind throws before
    // the file is written.
    if (kind == "stock")
        canvas.fill (0, 0, cw, ch, ring (w / 2.0f, h / 2.0f, w * 0.18f, w * 0.24f), line);
    else if (kind != "slot")
        throw RecipeError ("unknown pile kind \"" + kind + "\" (stock, slot)");
    writePng (out, canvas);
}

// One frame of a drawn sheet (over the frame "base" when given), each pixel
// the mean of the cell's pixels it covers (weighted by alpha, so that
// transparent corners do not darken it).
void drawPreview (const pugi::xml_node& preview, const std::vector<Canvas>& sheets, int cw, int ch,
                  const Arguments& args)
{
    std::string out = outputPath (args.outDir, text (preview, "out"));
    int index = integer (preview, "sheet", 0, 1000);
    // Sheets count from 0 in recipe order.
    if (index >= static_cast<int> (sheets.size ()))
        throw RecipeError ("preview of sheet " + std::to_string (index) + ": the recipe has " +
                           std::to_string (sheets.size ()) + " sheets");
    int frame = integer (preview, "frame", 0, kColumns * kRows - 1);
    int w = integer (preview, "width", 1, cw), h = integer (preview, "height", 1, ch);
    const Canvas& drawn = sheets[static_cast<size_t> (index)];
    // The frame alone, or over another one of the sheet ("base").
    Canvas sheet (cw, ch);
    // The base goes down first and the frame over it. Without a base the value is -1, which the
    // test below skips.
    for (int f : {integer (preview, "base", -1, kColumns * kRows - 1, -1), frame})
        if (f >= 0)
            for (int y = 0; y < ch; ++y)
                for (int x = 0; x < cw; ++x)
                {
                    Rgba c = drawn.at ((f % kColumns) * cw + x, (f / kColumns) * ch + y);
                    sheet.blend (x, y, c, 1.0f);
                }
    const int x0 = 0, y0 = 0;
    Canvas canvas (w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Each box ends where the next begins, so no source pixel is missed or used twice: 80
            // columns scaled to 30 give 0-2, 2-5, 5-8 and so on.
            int sx0 = x * cw / w, sx1 = (x + 1) * cw / w, sy0 = y * ch / h, sy1 = (y + 1) * ch / h;
            float sum[4] = {0, 0, 0, 0};
            int n = 0;
            for (int sy = sy0; sy < sy1; ++sy)
                for (int sx = sx0; sx < sx1; ++sx, ++n)
                {
                    Rgba c = sheet.at (x0 + sx, y0 + sy);
                    float a = c.a / 255.0f;
                    sum[0] += c.r * a, sum[1] += c.g * a, sum[2] += c.b * a, sum[3] += c.a;
                }
            // Nothing visible in the box: the pixel stays transparent, and the divisions below do
            // not see a zero.
            if (n == 0 || sum[3] <= 0.0f)
                continue;
            float alpha = sum[3] / 255.0f;
            auto channel = [] (float v) { return static_cast<uint8_t> (std::lround (std::fmin (v, 255.0f))); };
            // Colours are divided by the summed alpha, the alpha by the number of pixels. One
            // opaque white pixel among three transparent ones gives white with alpha 255 / 4,
            // rounded to 64.
            canvas.set (x, y, Rgba {channel (sum[0] / alpha), channel (sum[1] / alpha), channel (sum[2] / alpha),
                                    channel (sum[3] / static_cast<float> (n))});
        }
    writePng (out, canvas);
}

// Sheets come first because the previews read their canvases by index. One cell size serves the
// sheets, the piles and the previews.
void makeCards (const Arguments& args)
{
    pugi::xml_document recipe;
    loadRecipe (recipe, args.recipe, "cards");
    pugi::xml_node root = recipe.document_element ();
    int cw = integer (root, "cell_width", 16, 256), ch = integer (root, "cell_height", 16, 256);
    pugi::xml_node backs = root.child ("backs");
    std::vector<Canvas> sheets;
    for (pugi::xml_node sheet : root.children ("sheet"))
        sheets.push_back (drawSheet (sheet, backs, cw, ch, args));
    for (pugi::xml_node pile : root.children ("pile"))
        drawPile (pile, cw, ch, args);
    for (pugi::xml_node preview : root.children ("preview"))
        drawPreview (preview, sheets, cw, ch, args);
}
}

int main (int argc, char** argv)
{
    // makeCards is handed over as the function that does the work.
    return art::toolMain (argc, argv, "make_cards", "make_cards RECIPE OUTDIR --font-dir DIR", true, makeCards);
}
