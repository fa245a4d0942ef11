// What the art tools share: the recipe document, typed attribute readers
// that reject damaged values, and output files confined to the output folder.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "tools/art/canvas.h"

namespace art
{
// A recipe (or a file it names) that cannot be used; the tool reports the
// message and exits 1.
struct RecipeError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Parses the recipe file; the document element must be named root.
void loadRecipe (pugi::xml_document& document, const std::string& path, const char* root);

// Required attributes (RecipeError when missing or malformed).
std::string text (const pugi::xml_node& node, const char* name);
int integer (const pugi::xml_node& node, const char* name, int min, int max);
double number (const pugi::xml_node& node, const char* name, double min, double max);
// Optional ones: fallback when the attribute is absent, still checked when present.
int integer (const pugi::xml_node& node, const char* name, int min, int max, int fallback);
double number (const pugi::xml_node& node, const char* name, double min, double max, double fallback);
// "r g b" or "r g b a", each 0..255.
Rgba color (const pugi::xml_node& node, const char* name);
Rgba color (const pugi::xml_node& node, const char* name, Rgba fallback);

// outDir joined with a recipe's relative path; RecipeError for an absolute
// path, an empty one or one that climbs out with "..".
std::string outputPath (const std::string& outDir, const std::string& relative);
// Writes the bytes, making the folders on the way.
void writeOutput (const std::string& path, const std::vector<uint8_t>& bytes);
void writePng (const std::string& path, const Canvas& canvas);

// Command line shared by the tools: RECIPE OUTDIR [--font-dir DIR].
struct Arguments
{
    std::string recipe, outDir, fontDir;
};
// A tool's whole run: its arguments parsed (the usage printed and status 2
// when they do not fit), then body run, a RecipeError or any other exception
// reported on stderr ("tool: recipe: message") with status 1.
int toolMain (int argc, char** argv, const char* tool, const char* usage, bool fonts,
              void (*body) (const Arguments&));

// make called on each <entry> child of root, in order; RecipeError ("no
// <entry> entries") when there is none.
template <class Make> void makeEach (const pugi::xml_node& root, const char* entry, Make make)
{
    int n = 0;
    for (pugi::xml_node child : root.children (entry))
        make (child), ++n;
    if (n == 0)
        throw RecipeError (std::string ("no <") + entry + "> entries");
}

// FNV-1a of a string, 32 bits.
uint32_t hashName (const std::string& name);
}
