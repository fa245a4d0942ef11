/*
 * Turns the attributes of an XML recipe into checked values, builds and writes output files, and
 * runs a tool from its command line. toolMain parses the arguments and then calls the tool's body
 * inside a try block, so a RecipeError thrown by a reader or writer here ends as a message on
 * stderr and status 1. The required readers build on one another, integer on number and number on
 * text. The overloads with a fallback call the required ones once the attribute is known to exist.
 */
#include "tools/art/recipe.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace art
{
void loadRecipe (pugi::xml_document& document, const std::string& path, const char* root)
{
    pugi::xml_parse_result parsed = document.load_file (path.c_str ());
    if (!parsed)
        throw RecipeError (std::string ("not a readable XML document: ") + parsed.description () + " at offset " +
                           std::to_string (parsed.offset));
    // A document without an element gives an empty name here, so it fails this comparison too.
    if (std::string (document.document_element ().name ()) != root)
        throw RecipeError (std::string ("the document element is not <") + root + ">");
}

namespace
{
std::string where (const pugi::xml_node& node, const char* name)
{
    return std::string ("<") + node.name () + "> attribute \"" + name + "\"";
}

// The whole value must be consumed: "12px" stops at the p and throws. NaN is refused through v !=
// v, since it would pass both range comparisons in number.
double parseNumber (const pugi::xml_node& node, const char* name, const char* value)
{
    // strtod sets errno on a range error but does not reset it on success, so a stale ERANGE would
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    double v = std::strtod (value, &end);
    if (end == value || *end != '\0' || errno == ERANGE || v != v)
        throw RecipeError (where (node, name) + " is not a number: \"" + value + "\"");
    return v;
}
}

// An attribute that is present but empty counts as missing.
std::string text (const pugi::xml_node& node, const char* name)
{
    pugi::xml_attribute a = node.attribute (name);
    if (!a || !*a.value ())
        throw RecipeError (where (node, name) + " is missing");
    return a.value ();
}

double number (const pugi::xml_node& node, const char* name, double min, double max)
{
    double v = parseNumber (node, name, text (node, name).c_str ());
    if (v < min || v > max)
        throw RecipeError (where (node, name) + " is outside " + std::to_string (min) + ".." + std::to_string (max));
    return v;
}

// The fallback stands in for an absent attribute only; one written as "" still reaches text and
// throws.
double number (const pugi::xml_node& node, const char* name, double min, double max, double fallback)
{
    return node.attribute (name) ? number (node, name, min, max) : fallback;
}

int integer (const pugi::xml_node& node, const char* name, int min, int max)
{
    double v = number (node, name, min, max);
    // "2.5" casts to 2, differs and throws, while "3.0" and "1e2" pass as 3 and 100. The cast
    // stays in range because number has already held v within the int bounds min and max.
    if (v != static_cast<double> (static_cast<int> (v)))
        throw RecipeError (where (node, name) + " is not a whole number");
    return static_cast<int> (v);
}

int integer (const pugi::xml_node& node, const char* name, int min, int max, int fallback)
{
    return node.attribute (name) ? integer (node, name, min, max) : fallback;
}

Rgba color (const pugi::xml_node& node, const char* name)
{
    std::istringstream in (text (node, name));
    // Alpha starts opaque, so "10 20 30" yields 10, 20, 30, 255.
    int v[4] = {0, 0, 0, 255};
    int n = 0;
    std::string word;
    while (in >> word)
    {
        char* end = nullptr;
        long x = std::strtol (word.c_str (), &end, 10);
        // Testing n == 4 before the store keeps v[n++] inside the array: a fifth word throws. A
        // number too long for strtol comes back clamped and fails the 0..255 test.
        if (n == 4 || *end != '\0' || x < 0 || x > 255)
            throw RecipeError (where (node, name) + " is not a colour \"r g b [a]\" of 0..255");
        v[n++] = static_cast<int> (x);
    }
    if (n < 3)
        throw RecipeError (where (node, name) + " is not a colour \"r g b [a]\" of 0..255");
    return Rgba {static_cast<uint8_t> (v[0]), static_cast<uint8_t> (v[1]), static_cast<uint8_t> (v[2]),
                 static_cast<uint8_t> (v[3])};
}

Rgba color (const pugi::xml_node& node, const char* name, Rgba fallback)
{
    return node.attribute (name) ? color (node, name) : fallback;
}

std::string outputPath (const std::string& outDir, const std::string& relative)
{
    std::filesystem::path p (relative);
    // On Windows "C:x" has a root name without being absolute, and joining it would discard
    // outDir.
    if (relative.empty () || p.is_absolute () || p.has_root_name ())
        throw RecipeError ("output path \"" + relative + "\" is not relative to the output folder");
    // Compared part by part, so "a..b/c.png" is accepted, while "a/../b" is refused even though it
    // would end inside the folder.
    for (const auto& part : p)
        if (part == "..")
            throw RecipeError ("output path \"" + relative + "\" leaves the output folder");
    return (std::filesystem::path (outDir) / p).string ();
}

void writeOutput (const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::error_code error;
    std::filesystem::path parent = std::filesystem::path (path).parent_path ();
    // A failure to make the folders is not reported here; the file then fails to open and the
    // check after the close throws.
    if (!parent.empty ())
        std::filesystem::create_directories (parent, error);
    std::ofstream out (path, std::ios::binary | std::ios::trunc);
    out.write (reinterpret_cast<const char*> (bytes.data ()), static_cast<std::streamsize> (bytes.size ()));
    // Closing flushes the buffered bytes, so the stream is tested afterwards to catch a write that
    // fails only at that point.
    out.close ();
    if (!out)
        throw RecipeError ("cannot write " + path);
}

void writePng (const std::string& path, const Canvas& canvas)
{
    std::vector<uint8_t> bytes = canvas.png ();
    if (bytes.empty ())
        throw RecipeError ("cannot encode " + path);
    writeOutput (path, bytes);
}

namespace
{
// False (after printing the usage) when the arguments do not fit.
bool parseArguments (int argc, char** argv, const char* usage, bool fonts, Arguments& out)
{
    std::vector<std::string> plain;
    bool bad = false;
    for (int i = 1; i < argc; ++i)
    {
        std::string a = argv[i];
        // With --font-dir as the last word there is no value to take, so it falls to the next
        // branch and counts as bad. The same happens when the tool takes no fonts; when it does,
        // the folder is mandatory.
        if (fonts && a == "--font-dir" && i + 1 < argc)
            out.fontDir = argv[++i];
        else if (a.starts_with ("--"))
            bad = true;
        else
            plain.push_back (a);
    }
    if (bad || plain.size () != 2 || (fonts && out.fontDir.empty ()))
    {
        std::fprintf (stderr, "usage: %s\n", usage);
        return false;
    }
    out.recipe = plain[0];
    out.outDir = plain[1];
    return true;
}

int runTool (const char* tool, const std::string& recipe, void (*body) (const Arguments&), const Arguments& args)
{
    try
    {
        body (args);
        return 0;
    }
    catch (const std::exception& e)
    {
        std::fprintf (stderr, "%s: %s: %s\n", tool, recipe.c_str (), e.what ());
    }
    return 1;
}
}

int toolMain (int argc, char** argv, const char* tool, const char* usage, bool fonts,
              void (*body) (const Arguments&))
{
    Arguments args;
    if (!parseArguments (argc, argv, usage, fonts, args))
        return 2;
    return runTool (tool, args.recipe, body, args);
}

uint32_t hashName (const std::string& name)
{
    uint32_t h = 2166136261u;
    // Bytes are taken as unsigned: a signed char above 127 would sign-extend and alter the upper
    // bits of the hash. The multiplication wraps modulo 2^32 by design of the hash.
    for (unsigned char c : name)
    {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}
}
