// font_tool: lays out text with a BMFont description as the engine draws it,
// and lists the characters of a text that a font has no glyph for; used by
// the data-set build and to check fonts from outside the game.
//
//   font_tool layout [--hotspot H] [--at X Y] [--max N] FONT.xml TEXT
//       width W                      the width of TEXT's first line
//       lineheight L
//       quads Q
//       q x0 y0 x2 y2 u0 v0 u2 v2    one line a quad in drawing order: vertex 0
//                                    (top-left) and vertex 2 (bottom-right) as
//                                    they reach the graphics device
//   font_tool missing FONT.xml FILE
//       U+XXXX                       each code point of FILE without a glyph,
//                                    once, ascending (tab, LF and CR excepted)
//
// layout loads the font on the renderer's default texture with room for N
// characters (600), hot spot H (4), and prints TEXT (UTF-8, line feeds
// allowed) as it stands at (X, Y) (0 0), drawing on a recording device.
// TEXT is always the last argument, whatever it starts with; an option takes
// the arguments that follow it, negative numbers included.
//
// Exit status: layout 0; missing 0, or 1 when it lists any; 2 bad arguments
// or a file that cannot be read or parsed; 3 a font that does not load.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/media/font.h"
#include "engine/gpu/recording_device.h"
#include "engine/media/renderer.h"
#include "tools/common/tool_cli.h"
#include "tools/font_tool/font_missing.h"

namespace
{
constexpr const char* kTool = "font_tool";
constexpr int kMissingListed = 1;
constexpr int kBadInput = 2;
constexpr int kFontNotLoaded = 3;

const char* const kUsage =
    "usage: font_tool layout [--hotspot H] [--at X Y] [--max N] FONT.xml TEXT\n"
    "       font_tool missing FONT.xml FILE\n";

bool parseInt (const std::string& text, long long low, long long high, long long& out)
{
    if (text.empty ())
        return false;
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll (text.c_str (), &end, 10);
    if (errno != 0 || *end != '\0' || value < low || value > high)
        return false;
    out = value;
    return true;
}

// The tool never sets a locale: strtof reads the C locale's decimal point.
bool parseFloat (const std::string& text, float& out)
{
    if (text.empty ())
        return false;
    errno = 0;
    char* end = nullptr;
    const float value = std::strtof (text.c_str (), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite (value))
        return false;
    out = value;
    return true;
}

// kBadInput after a message when the description cannot be read or parsed.
int loadDocument (const std::string& path, pugi::xml_document& document)
{
    const pugi::xml_parse_result result = document.load_file (path.c_str ());
    if (result)
        return 0;
    ZEK::toolFail (kTool, path, result.description ());
    return kBadInput;
}

struct LayoutOptions
{
    int hotSpot = 4;
    float x = 0.0f, y = 0.0f;
    unsigned maxChars = 600;
    std::string fontPath;
    std::string text;
};

bool parseLayout (const std::vector<std::string>& args, LayoutOptions& options)
{
    if (args.size () < 2)
        return false;
    options.text = args.back ();
    const size_t end = args.size () - 1; // options and FONT.xml come before TEXT
    bool haveFont = false;
    for (size_t i = 0; i < end; ++i)
    {
        const std::string& arg = args[i];
        long long number = 0;
        if (arg == "--hotspot")
        {
            if (i + 1 >= end || !parseInt (args[i + 1], INT32_MIN, INT32_MAX, number))
                return false;
            options.hotSpot = int (number);
            i += 1;
        }
        else if (arg == "--at")
        {
            if (i + 2 >= end || !parseFloat (args[i + 1], options.x) || !parseFloat (args[i + 2], options.y))
                return false;
            i += 2;
        }
        else if (arg == "--max")
        {
            if (i + 1 >= end || !parseInt (args[i + 1], 0, UINT32_MAX, number))
                return false;
            options.maxChars = unsigned (number);
            i += 1;
        }
        else if (arg.rfind ("--", 0) == 0 || haveFont)
            return false;
        else
        {
            options.fontPath = arg;
            haveFont = true;
        }
    }
    return haveFont;
}

int layout (const std::vector<std::string>& args)
{
    LayoutOptions options;
    if (!parseLayout (args, options))
        return ZEK::toolUsage (kUsage);
    pugi::xml_document document;
    if (const int status = loadDocument (options.fontPath, document))
        return status;

    // The renderer draws on a recording device, which keeps what reaches it.
    RecordingFactory* factory = nullptr;
    GpuFactory::setHook ([&factory] {
        factory = new RecordingFactory (RecordingOptions ());
        return factory;
    });
    ZCRenderer renderer;
    static int window; // any non-null handle: the recording device never looks at it
    if (renderer.init (&window, 0.1f, 0.0f) != 1 || !factory || !factory->device)
        return ZEK::toolFail (kTool, options.fontPath, "no recording renderer");

    ZCFont font;
    if (!font.load (&document, renderer.getDefaultTexture (), options.maxChars))
    {
        ZEK::toolFail (kTool, options.fontPath, "not a font with a page size");
        return kFontNotLoaded;
    }
    font.setHotSpot (options.hotSpot);
    const std::wstring text = pugi::as_wide (options.text);
    // The text is an argument, never the format.
    font.print (options.x, options.y, L"%s", text.c_str ());
    renderer.flush ();

    std::vector<ZS_VERTEX> vertices;
    for (const RecordedDraw& draw : factory->device->draws)
    {
        const size_t count = draw.vertexBytes.size () / sizeof (ZS_VERTEX);
        const size_t first = vertices.size ();
        vertices.resize (first + count);
        std::memcpy (static_cast<void*> (vertices.data () + first), draw.vertexBytes.data (), count * sizeof (ZS_VERTEX));
    }
    std::printf ("width %d\nlineheight %d\nquads %zu\n", font.getTextWidth (text.c_str ()), font.getLineHeight (),
                 vertices.size () / 4);
    for (size_t i = 0; i + 3 < vertices.size (); i += 4)
    {
        const ZS_VERTEX& a = vertices[i];
        const ZS_VERTEX& c = vertices[i + 2];
        std::printf ("q %.4f %.4f %.4f %.4f %.4f %.4f %.4f %.4f\n", double (a.x), double (a.y), double (c.x),
                     double (c.y), double (a.u), double (a.v), double (c.u), double (c.v));
    }
    return 0;
}

int missing (const std::vector<std::string>& args)
{
    if (args.size () != 2)
        return ZEK::toolUsage (kUsage);
    pugi::xml_document document;
    if (const int status = loadDocument (args[0], document))
        return status;
    std::vector<unsigned char> bytes;
    if (!ZEK::readWholeFile (args[1], bytes))
    {
        ZEK::toolFail (kTool, args[1], "cannot be read");
        return kBadInput;
    }

    // Only the glyph table is wanted: the page is never drawn.
    ZS_TEXTURE page;
    ZCFont font;
    if (!font.load (&document, &page, 0))
    {
        ZEK::toolFail (kTool, args[0], "not a font with a page size");
        return kFontNotLoaded;
    }
    const std::wstring text = pugi::as_wide (std::string (bytes.begin (), bytes.end ()));
    const std::set<unsigned> absent = missingGlyphs (font, text);
    for (unsigned code : absent)
        std::printf ("U+%04X\n", code);
    return absent.empty () ? 0 : kMissingListed;
}
}

int main (int argc, char** argv)
{
    if (argc < 2)
        return ZEK::toolUsage (kUsage);
    const std::string verb = argv[1];
    const std::vector<std::string> args (argv + 2, argv + argc);
    if (verb == "layout")
        return layout (args);
    if (verb == "missing")
        return missing (args);
    return ZEK::toolUsage (kUsage);
}
