// The kinds the engine's media readers load: fonts, sprites, the loading
// screen's splashes, card faces, sounds and particle effects.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/io/file_system.h"
#include "engine/media/animation.h"
#include "engine/media/cursor.h"
#include "engine/media/font.h"
#include "engine/media/particle_library.h"
#include "engine/media/particle_system.h"
#include "engine/media/sound_manager.h"
#include "engine/media/sprite.h"
#include "game/cards/card_sheet.h"
#include "tools/dataset_tool/check_state.h"
#include "tools/common/headless/game_files.h"
#include "tools/sound_tool/sound_report.h"

namespace
{
// These paths do double duty: they are handed to the acquire calls and also name the file in each
// reported problem.
const char kFontList[] = "data/share/font fonts.xml";
const char kEars[] = "data/share/main/other ears.xml";
const char kCursor[] = "data/share/main/other gCursor.xml";
const char kLoadingScreen[] = "data/share/main/other screen_loading.xml";
const char* const kFaces = dataset::kCardFaces;
const char kSounds[] = "data/share/main/other sound.xml";
const char kEffects[] = "data/share/fx fx.xml";

// The effects the game plays by name.
const char* const kEffectSounds[] = {"card_match", "card_fly",      "card_select", "joker_click",
                                     "joker_use",  "reshuffle_use", "multiplier",  "btnclick"};

// Pads to at least four hex digits, so 63 becomes "U+003F", while a larger code such as 0x1F600
// keeps all five. Even eight digits with the prefix and the terminator need only 11 of the 16
// bytes.
std::string codePoint (unsigned code)
{
    char text[16];
    std::snprintf (text, sizeof text, "U+%04X", code);
    return text;
}

// The glyph rectangles of a font description that leave its page.
void checkGlyphRects (CheckState& state, const std::string& xmlName, const pugi::xml_document& description,
                      int pageWidth, int pageHeight)
{
    // One report is made for the whole font, holding the count and the first offender, so a wrong
    // page size does not flood the output with a line per glyph.
    int outside = 0;
    std::string first;
    // pugixml returns null nodes for absent children, so a description without "chars" gives an
    // empty loop and no report.
    for (pugi::xml_node glyph : description.document_element ().child ("chars").children ("char"))
    {
        // A missing or unreadable attribute counts as 0. Signed 64-bit values keep a negative
        // coordinate visible as negative and leave room for the sums below.
        const long long x = glyph.attribute ("x").as_llong (0), y = glyph.attribute ("y").as_llong (0);
        const long long w = glyph.attribute ("width").as_llong (0), h = glyph.attribute ("height").as_llong (0);
        // Touching the edge is allowed: on a page 256 wide, x 250 with width 6 ends at 256 and
        // passes, while width 7 ends at 257 and is counted.
        if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > pageWidth || y + h > pageHeight)
            if (outside++ == 0)
                first = codePoint (glyph.attribute ("id").as_uint ());
    }
    if (outside > 0)
        state.report.bad ("font", xmlName,
                          std::to_string (outside) + " glyph(s) outside the " + std::to_string (pageWidth) + " x "
                              + std::to_string (pageHeight) + " page, the first " + first);
}

// A sprite of a description: its texture must be there, and the sprite must
// show it once restored.
void checkSprite (CheckEngine& engine, CheckState& state, ZEK::G_SPRITE& sprite, const std::string& owner)
{
    // Counted before the texture is looked up, so a sprite whose picture cannot be acquired still
    // shows in the total.
    state.report.count ("sprite");
    if (!engine.acquireTexture (state.report, "sprite", sprite.textureName, owner))
        return;
    // The texture is acquired first because isLoaded says something about the sprite itself only
    // when its picture is known to be available.
    sprite.restoreTexture ();
    if (!sprite.isLoaded ())
        state.report.bad ("sprite", owner, "the sprite does not take " + sprite.textureName);
    // Balances restoreTexture, and runs also when the sprite did not take its texture.
    sprite.releaseTexture ();
}

// A number of seconds: all of the text a finite decimal number, not below 0.
bool isDuration (const char* text)
{
    char* end = nullptr;
    const double value = std::strtod (text, &end);
    // The end != text test rejects empty text, where strtod converts nothing; the '\0' test
    // rejects trailing characters, so "0.5s" fails on its "s". isfinite is needed because strtod
    // also accepts "inf" and "nan".
    return end != text && *end == '\0' && std::isfinite (value) && value >= 0.0;
}

// Exactly four blank-separated whole numbers 0-255.
bool isColour (const char* text)
{
    // Splitting on blanks means commas do not separate: "255,255,255,255" arrives as one piece,
    // strtol stops at the first comma and the text is refused. "0 0 0 255" passes.
    std::istringstream in (text);
    std::string piece;
    int pieces = 0;
    while (in >> piece)
    {
        char* end = nullptr;
        const long value = std::strtol (piece.c_str (), &end, 10);
        // The first character must be a digit because strtol would otherwise accept a sign,
        // letting "+5" or "-0" through. A number too large for long is clamped by strtol and then
        // fails the 255 limit.
        if (*end != '\0' || value < 0 || value > 255 || !(piece[0] >= '0' && piece[0] <= '9'))
            return false;
        ++pieces;
    }
    // Pieces are counted to the end of the text, so three or five valid numbers are refused as
    // well.
    return pieces == 4;
}

// The loading screen reads a splash by its path under Resources: a path that
// is absolute or climbs out of the folder is not one of the data set's files.
bool staysInResources (const std::string& path)
{
    if (path.empty () || path[0] == '/')
        return false;
    // Whole path parts are compared, so "a..b/c.png" is accepted, while "a/../b.png" is refused
    // even though it would resolve to a place inside the folder.
    std::istringstream in (path);
    std::string part;
    while (std::getline (in, part, '/'))
        if (part == "..")
            return false;
    return true;
}
}

void checkFonts (CheckEngine& engine, CheckState& state)
{
    pugi::xml_document* list = engine.acquireXml (state.report, "font", kFontList);
    if (!list)
        return;
    const pugi::xml_node fonts = list->child ("fonts");
    if (!fonts)
    {
        state.report.bad ("font", kFontList, "no \"fonts\" element");
        return;
    }
    // The library ends the program on a description it cannot load: it
    // sees only the entries whose description was acquired here first.
    pugi::xml_document loadable;
    // Accepted entries are copied under a fresh "fonts" element, which gives the library the same
    // layout as the real list without the rejected entries.
    pugi::xml_node loadableFonts = loadable.append_child ("fonts");
    // What the second loop needs about an accepted entry. The two pointers come from the engine's
    // acquire calls and are not freed here; texture may be null, description may not.
    struct Entry
    {
        std::string name, xml;
        pugi::xml_document* description;
        ZS_TEXTURE* texture;
    };
    std::vector<Entry> entries;
    std::set<std::string> names;
    for (pugi::xml_node element : fonts.children ())
    {
        // Comments and other non-element nodes are passed over before counting, so they cannot be
        // mistaken for entries with missing attributes.
        if (element.type () != pugi::node_element)
            continue;
        const std::string name = element.attribute ("name").as_string ();
        const std::string xml = element.attribute ("xml").as_string ();
        const std::string texture = element.attribute ("texture").as_string ();
        state.report.count ("font");
        if (name.empty () || xml.empty () || texture.empty ())
        {
            state.report.bad ("font", kFontList, "an entry without name, texture or xml");
            continue;
        }
        // The first entry claims a name even if its description later fails to load, and a repeat
        // is never passed to the library. This keeps the later lookup by name tied to one entry.
        if (!names.insert (name).second)
        {
            state.report.bad ("font", kFontList, "font \"" + name + "\" twice");
            continue;
        }
        // Both files are acquired before either result is tested, so one run covers a bad
        // description and a bad picture of the same font.
        pugi::xml_document* description = engine.acquireXml (state.report, "font", xml, kFontList);
        ZS_TEXTURE* page = engine.acquireTexture (state.report, "font", texture, kFontList);
        if (!description)
            continue;
        loadableFonts.append_copy (element);
        entries.push_back ({name, xml, description, page});
    }
    // Has to follow the loop that fills loadable and precede the lookups below. The fonts go into
    // the shared state, so they outlive this function.
    state.fonts.load (loadableFonts);

    for (const Entry& entry : entries)
    {
        const ZCFont* font = state.fonts.find (entry.name);
        // Without a loaded font there is no page size to trust, so the glyph and page tests for
        // this entry are skipped.
        if (!font || !font->loaded)
        {
            state.report.bad ("font", entry.xml, "not a font with a page size");
            continue;
        }
        // Each of these characters is required in every font, and each absent one is reported
        // separately.
        for (unsigned code : {unsigned ('?'), unsigned ('|')})
            if (!font->findGlyph (code))
                state.report.bad ("font", entry.xml, std::string ("no glyph for '") + char (code) + "'");
        // Glyph positions are given in units of the declared page, so a description stating 512 x
        // 512 over a 512 x 256 picture is reported. An entry without a picture skips this test but
        // still has its rectangles checked.
        if (entry.texture && (entry.texture->width != font->scaleW || entry.texture->height != font->scaleH))
            state.report.bad ("font", entry.xml,
                              "a page of " + std::to_string (font->scaleW) + " x " + std::to_string (font->scaleH)
                                  + " on a picture of " + std::to_string (entry.texture->width) + " x "
                                  + std::to_string (entry.texture->height));
        // Uses the size the description declares, not the picture's, so rectangles are judged even
        // when the picture is absent or of another size.
        checkGlyphRects (state, entry.xml, *entry.description, font->scaleW, font->scaleH);
    }
}

void checkSprites (CheckEngine& engine, CheckState& state)
{
    if (pugi::xml_document* ears = engine.acquireXml (state.report, "sprite", kEars))
        for (const char* name : {"ear_tile", "ear_line"})
        {
            const pugi::xml_node element = ears->document_element ().child (name);
            if (!element)
            {
                state.report.bad ("sprite", kEars, std::string ("no \"") + name + "\"");
                continue;
            }
            ZEK::G_SPRITE sprite (element);
            checkSprite (engine, state, sprite, kEars);
        }

    // The XML is acquired for its own report only; the cursor then loads from the path by itself.
    // Testing the document first keeps an unreadable file from being reported a second time as a
    // cursor that does not load.
    if (engine.acquireXml (state.report, "sprite", kCursor))
    {
        ZCCursorImage cursor;
        if (!cursor.load (kCursor) || !cursor.sprite)
            state.report.bad ("sprite", kCursor, "the cursor does not load");
        else
            checkSprite (engine, state, *cursor.sprite, kCursor);
    }

    if (pugi::xml_document* screen = engine.acquireXml (state.report, "sprite", kLoadingScreen))
    {
        const pugi::xml_node root = screen->first_child ();
        for (const char* name : {"background", "logo", "animation"})
        {
            const pugi::xml_node element = root.child (name);
            const bool animated = std::string (name) == "animation";
            ZEK::G_ANIMATION animation;
            ZEK::G_SPRITE sprite;
            // The && stops before load when the element is absent, so a missing element and one
            // that fails to load end in the same report.
            const bool loaded = element && (animated ? animation.load (element) : sprite.load (element));
            if (!loaded)
            {
                state.report.bad ("sprite", kLoadingScreen,
                                  std::string ("no ") + (animated ? "animation" : "sprite") + " \"" + name + "\"");
                continue;
            }
            // Both branches are lvalues and the result binds as a G_SPRITE reference, so the
            // animation is passed on as itself and not as a sliced copy.
            checkSprite (engine, state, animated ? animation : sprite, kLoadingScreen);
        }
    }
}

void checkLoading (CheckEngine& engine, CheckState& state)
{
    pugi::xml_document* screen = engine.acquireXml (state.report, "loading", kLoadingScreen);
    if (!screen)
        return;
    // Without a "splashes" element this is a null node: it has no attributes and no children, so
    // everything below is skipped without a report.
    const pugi::xml_node list = screen->document_element ().child ("splashes");
    // Both times are optional. Only an attribute that is present is judged, and an empty value
    // counts as present and fails.
    for (const char* name : {"time_per_splash", "time_fade"})
        if (const pugi::xml_attribute time = list.attribute (name); time && !isDuration (time.value ()))
            state.report.bad ("loading", kLoadingScreen,
                              std::string (name) + " \"" + time.value () + "\" is no number of seconds >= 0");
    if (const pugi::xml_attribute colour = list.attribute ("back_color"); colour && !isColour (colour.value ()))
        state.report.bad ("loading", kLoadingScreen,
                          std::string ("back_color \"") + colour.value () + "\" is not four numbers 0-255");

    ZCFileSystem* const files = ZCFileSystem::instance ();
    for (pugi::xml_node splash : list.children ())
    {
        if (splash.type () != pugi::node_element)
            continue;
        state.report.count ("loading");
        const std::string file = splash.child ("FILE").text ().get ();
        if (file.empty ())
        {
            state.report.bad ("loading", kLoadingScreen, std::string ("splash \"") + splash.name () + "\" names no FILE");
            continue;
        }
        // Recorded before the path is tested, so a file named by the list counts as touched even
        // when it is then rejected.
        state.report.touch (file);
        if (!staysInResources (file))
        {
            state.report.bad ("loading", file, "not a path under Resources");
            continue;
        }
        const std::string path = std::string (files->getResourcesDir ()) + file;
        // Tested ahead of loading so that an absent file is reported as missing and not as an
        // unreadable picture.
        if (files->getPathKind (path.c_str ()) != 1)
        {
            state.report.missing ("loading", file);
            continue;
        }
        // Loaded straight from the renderer and not through acquireTexture, so this loop has to
        // release it. A failed load shows up as the renderer's default texture, and the release
        // below runs in that case too.
        ZS_TEXTURE* const texture = engine.renderer->loadTexture (path.c_str ());
        if (engine.isDefaultTexture (texture))
            state.report.bad ("loading", file, "not a picture the renderer can read");
        engine.renderer->releaseTexture (texture);
    }
}

void checkFaces (CheckEngine& engine, CheckState& state)
{
    pugi::xml_document* document = engine.acquireXml (state.report, "faces", kFaces);
    if (!document)
        return;
    // The first entry of an id wins, as in the game's table.
    std::map<int, std::string> table;
    // emplace leaves an existing key alone, which is what makes the first entry win. An entry
    // without a readable id falls back to 0 and so competes for sheet 0.
    for (pugi::xml_node element : document->document_element ().children ())
        if (element.type () == pugi::node_element)
            table.emplace (element.attribute ("id").as_int (0), element.attribute ("file").as_string ());
    // Sheets 0 and 1 are compulsory; other ids are checked only if the table lists them.
    for (int id : {0, 1})
        if (!table.count (id))
            state.report.bad ("faces", kFaces, "no sheet of id " + std::to_string (id));
    const gcCardSheet sheet;
    for (const auto& [id, file] : table)
    {
        state.report.count ("faces");
        // The id is recorded before its picture is acquired, so faceIds holds every id in the
        // table, including those whose sheet is broken.
        state.faceIds.insert (id);
        const ZS_TEXTURE* texture = engine.acquireTexture (state.report, "faces", file, kFaces);
        if (!texture)
            continue;
        // Cells must divide the picture evenly: with 13 columns a width of 1300 passes, while 1310
        // leaves 10 pixels over. The "smaller than" tests matter for a size of 0, which has no
        // remainder and would otherwise pass.
        if (texture->width < sheet.columns || texture->height < sheet.rows || texture->width % sheet.columns != 0
            || texture->height % sheet.rows != 0)
            state.report.bad ("faces", file,
                              std::to_string (texture->width) + " x " + std::to_string (texture->height)
                                  + " is no grid of " + std::to_string (sheet.columns) + " x "
                                  + std::to_string (sheet.rows) + " cells");
    }
}

void checkSounds (CheckEngine& engine, CheckState& state)
{
    pugi::xml_document* document = engine.acquireXml (state.report, "sound", kSounds);
    if (!document)
        return;
    const pugi::xml_node soundElement = document->child ("sound");
    if (!soundElement)
    {
        state.report.bad ("sound", kSounds, "no \"sound\" element");
        return;
    }
    ZCSoundManager manager;
    manager.load (soundElement);
    // Loads the sounds up front, because the loop below judges each entry by whether its sound
    // pointer is set.
    loadAllGroups (manager);

    ZCSoundGroup* effects = manager.findGroup ("sounds");
    // If the whole "sounds" group is absent, each name in the list gets its own report.
    for (const char* name : kEffectSounds)
        if (!effects || !effects->findEntry (name))
            state.report.bad ("sound", kSounds, std::string ("no effect \"") + name + "\" in group \"sounds\"");
    ZCSoundGroup* music = manager.findGroup ("music");
    bool anyTrack = false;
    for (auto& [groupName, group] : manager.groups)
        for (auto& [name, entry] : group->entries)
        {
            state.report.count ("sound");
            state.report.touch (entry->path);
            // A set pointer means the entry decoded. Only then does the group matter: a decoded
            // entry of "music" satisfies the final test, one of another group does not. For a null
            // pointer, exists separates an absent file from one that is there but cannot be
            // decoded.
            if (entry->sound)
                anyTrack = anyTrack || group == music;
            else if (!engine.exists (entry->path))
                state.report.missing ("sound", entry->path);
            else
                state.report.bad ("sound", entry->path, std::string ("does not decode (") + soundKind (*entry) + ")");
        }
    // Individual music tracks may fail with their own reports; this one is added when none is left
    // to play, which includes a missing or empty "music" group.
    if (!anyTrack)
        state.report.bad ("sound", kSounds, "no track of group \"music\" decodes");
    // Comes last because the loop above still reads the entries' sounds.
    releaseAllGroups (manager);
}

void checkEffects (CheckEngine& engine, CheckState& state)
{
    pugi::xml_document* document = engine.acquireXml (state.report, "effect", kEffects);
    if (!document)
        return;
    const pugi::xml_node root = document->first_child ();
    ZCParticleLibrary library;
    // The whole library is loaded once before the loop, which then compares each element of the
    // XML with what the library holds under that name.
    library.load (root);
    for (pugi::xml_node element : root.children ())
    {
        if (element.type () != pugi::node_element)
            continue;
        state.report.count ("effect");
        const std::string name = element.attribute ("name").as_string ();
        const std::string type = element.child ("system").attribute ("type").as_string ();
        const std::string what = "effect \"" + name + "\": ";
        // Stays true for types other than "font" and "sprite", as no files are checked for them;
        // if such an effect is absent from the library, that is always reported.
        bool looksReady = true;
        if (type == "font")
        {
            const pugi::xml_node font = element.child ("font");
            looksReady = engine.acquireXml (state.report, "effect", font.attribute ("xml").as_string (),
                                             kEffects) != nullptr;
            // The acquire call stands left of && on purpose: with the operands swapped, a failed
            // font XML would short-circuit and the image would never be checked.
            looksReady = engine.acquireTexture (state.report, "effect", font.attribute ("image").as_string (),
                                                kEffects) && looksReady;
        }
        else if (type == "sprite")
            looksReady = engine.acquireTexture (state.report, "effect",
                                                element.child ("texture").attribute ("image").as_string (), kEffects);
        // A missing count_max reads as 0 and is reported. The range is tested whether or not the
        // effect loaded.
        const long long countMax = element.child ("system").attribute ("count_max").as_llong (0);
        if (countMax <= 0 || countMax > ZEK::ZC_APARTICLE_SYSTEM::kMaxCountLimit)
            state.report.bad ("effect", kEffects,
                              what + "count_max is not in 1.." + std::to_string (ZEK::ZC_APARTICLE_SYSTEM::kMaxCountLimit));
        ZCParticles* effect = library.find (name);
        if (!effect)
        {
            // An effect that is absent because its files could not be acquired is not reported
            // again; this message is for those whose files were fine and which still failed to
            // load.
            if (looksReady)
                state.report.bad ("effect", kEffects, what + "does not load (type \"" + type + "\")");
            continue;
        }
        // Each loaded effect is restored and released in turn, so no two are held restored by this
        // loop at the same time.
        effect->restore ();
        effect->release ();
    }
}
