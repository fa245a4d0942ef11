// Where the texts and buttons of every screen land, laid out with the
// engine's own fonts and pictures:
//   - each window of the editions' window lists, placed where it rests;
//   - each edition's HUD list, its windows together, as a level shows them;
//   - each tutorial step over the screen it is shown on (a step opened by
//     "open.NAME" over the window NAME, a step inside the level over every
//     HUD list).
// Every visible label is measured with its font, alignment and the widest
// text it can show: its text in every language folder's strings.xml, a
// format filled with the widest plausible figure or name, and the texts the
// game puts in the labels the descriptions leave empty (the pack's title, a
// HUD link's value). Two problems are reported:
//   - two labels, a label and a button, or two buttons whose boxes overlap
//     (a label inside a button is part of it);
//   - a label or button on a framed panel (a picture with a border around a
//     plain fill) that reaches past the fill, into the border or past a
//     rounded corner.
// N of `ok layout N` is the screens laid out.
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/data/text_table.h"
#include "engine/gpu/image_decoder.h"
#include "engine/io/file_system.h"
#include "engine/io/resource.h"
#include "engine/media/sprite.h"
#include "engine/media/animation.h"
#include "engine/ui/button.h"
#include "engine/ui/gui_loader.h"
#include "engine/ui/gui_object.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/window.h"
#include "game/app/services.h"
#include "tools/dataset_tool/check_shapes.h"
#include "tools/dataset_tool/check_state.h"

namespace
{
const char kKind[] = "layout";
// The longest name a player can give (the name entry's limit).
constexpr int kNameLength = 15;
// The widest figure a score, money or points count plausibly reaches.
constexpr int kFigureDigits = 5;
// The texts that format a level's number.
const char* const kLevelNumberKeys[] = {"hud_frame_name", "finish_level"};
// What the streak bar's count is filled by: it counts removals, at most a
// level's cards.
const char kCardCount[] = "card count";
// A framed panel's border is thin beside its sides.
constexpr int kBorderShare = 8;
// Colours closer than this (summed over red, green and blue) are one colour.
constexpr int kSameColour = 24;

// Pixels of a picture that count: a framed panel's inside the border, a
// button's that are drawn (its rounded corners are not).
struct Mask
{
    int width = 0, height = 0;
    std::vector<bool> set;

    bool at (int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && set[size_t (y * width + x)]; }
};

// A label or a button as it lands on the screen.
struct Shown
{
    Box box;
    std::string what;
    size_t button = 0;                 // the button it is or belongs to, numbered from 1; 0 for none
    bool isButton = false;
    std::shared_ptr<const Mask> drawn; // a button's drawn pixels over its box
    size_t order = 0;                  // drawn after every panel before it
};

struct Panel
{
    Box box;
    std::string what;
    std::shared_ptr<const Mask> frame;
    size_t order = 0;
};

struct Layout
{
    std::vector<Shown> shown;
    std::vector<Panel> panels;
    size_t next = 0;
};

// What the game writes into labels by id: texts or formats, each with the
// key it was read by (which says what a format's number counts).
using Fills = std::map<int, std::vector<std::pair<std::wstring, std::string>>>;

struct Rgba
{
    int r = 0, g = 0, b = 0, a = 0;
};

int distance (const Rgba& p, const Rgba& q)
{
    return std::abs (p.r - q.r) + std::abs (p.g - q.g) + std::abs (p.b - q.b);
}

// What the labels are measured with, read once.
struct Texts
{
    std::vector<std::unique_ptr<ZCTextTable>> tables; // one a language folder
    std::vector<std::string> packNames;               // the packs' names (keys of the tables)
    int levelDigits = 1;                              // of the most levels a pack has
    int cardDigits = 1;                               // of the most cards a level has
};

class LayoutCheck
{
public:
    LayoutCheck (CheckEngine& engine, CheckState& state) : engine (engine), state (state) { readTexts (); }

    void checkLists ();
    void checkTutorials ();

private:
    CheckEngine& engine;
    CheckState& state;
    Texts texts;
    std::map<std::string, std::shared_ptr<const Mask>> frames;  // by texture; null: no frame
    std::map<std::string, std::shared_ptr<const Mask>> buttons; // by texture: column 0's drawn pixels
    std::map<std::string, Layout> windows;                      // by window name
    std::map<std::string, std::string> windowFiles;             // window name -> description
    std::vector<std::pair<std::string, Layout>> huds;           // (list, its windows together)
    size_t buttonCount = 0;                                     // the buttons measured (their windows go)

    void readTexts ();
    std::vector<std::wstring> localised (const std::string& key) const;
    std::wstring filled (const std::wstring& format, const std::string& key, const ZCFont& font) const;
    Fills fillsOf (const pugi::xml_node& root) const;
    std::vector<std::wstring> textsOf (const Fills& fills, ZEK::ZC_GUI_WLABEL& label, const std::string& key) const;
    bool decode (const std::string& texture, gpu::DecodedImage& image);
    std::shared_ptr<const Mask> frameOf (const std::string& texture);
    std::shared_ptr<const Mask> buttonOf (const std::string& texture);
    void measure (Layout& layout, const std::string& prefix, const Fills& fills, ZEK::ZC_GUI_OBJECT* object,
                  size_t button);
    // Only pairs with one of shown[own...] are reported: what lies under a
    // step is the screen's own to report.
    void report (const std::string& resource, const std::string& what, const Layout& layout, size_t own = 0);
    void checkList (const std::string& listName, bool hud, std::set<std::string>& described);
};

std::string utf8 (const std::wstring& text)
{
    return pugi::as_utf8 (text);
}

std::vector<std::wstring> splitLines (const std::wstring& text)
{
    std::vector<std::wstring> lines (1);
    for (wchar_t c : text)
        if (c == L'\n')
            lines.emplace_back ();
        else
            lines.back () += c;
    return lines;
}

// The box the font lays text out in, around the label's place: each line's
// advance from where its alignment starts it, the lines' height below the
// block's start.
Box textBox (const ZCFont& font, const ZS_TRANSFORM& world, const std::wstring& text)
{
    const std::vector<std::wstring> lines = splitLines (text);
    float left = 0, right = 0;
    bool first = true;
    for (const std::wstring& line : lines)
    {
        const float start = font.alignOffsetX (line.c_str ());
        const float end = start + float (font.getTextWidth (line.c_str ()));
        left = first ? start : std::min (left, start);
        right = first ? end : std::max (right, end);
        first = false;
    }
    const float top = font.alignOffsetY (text.c_str ());
    const float bottom = top + float (font.getLineHeight ()) * float (lines.size ());
    return Box {world.position.x + left * world.scale.x, world.position.y + top * world.scale.y,
                world.position.x + right * world.scale.x, world.position.y + bottom * world.scale.y};
}

// The character of the set the font draws widest.
wchar_t widest (const ZCFont& font, const wchar_t* set)
{
    wchar_t best = set[0];
    for (const wchar_t* c = set; *c; ++c)
    {
        const wchar_t one[] = {*c, 0}, held[] = {best, 0};
        if (font.getTextWidth (one) > font.getTextWidth (held))
            best = *c;
    }
    return best;
}

void LayoutCheck::readTexts ()
{
    // Every language the data set carries, read from its folder as shipped
    // (the file system works inside Resources/).
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator ("data", error))
        if (std::filesystem::is_regular_file (entry.path () / "strings.xml", error))
            files.push_back (entry.path () / "strings.xml");
    std::sort (files.begin (), files.end ());
    for (const auto& file : files)
    {
        pugi::xml_document document;
        if (!document.load_file (file.c_str ()))
            continue;
        auto table = std::make_unique<ZCTextTable> ();
        table->load (document, 1, 2);
        texts.tables.push_back (std::move (table));
    }
    size_t levels = 1, cards = 1;
    for (const CheckPack& pack : state.packs)
    {
        texts.packNames.push_back (pack.name);
        levels = std::max (levels, pack.levels.size ());
        for (const std::string& level : pack.levels)
            if (pugi::xml_document* document = engine.holdXml (pack.folder + " " + level))
            {
                const auto children = document->document_element ().children ("card");
                cards = std::max (cards, size_t (std::distance (children.begin (), children.end ())));
            }
    }
    texts.levelDigits = int (std::to_string (levels).size ());
    texts.cardDigits = int (std::to_string (cards).size ());
}

std::vector<std::wstring> LayoutCheck::localised (const std::string& key) const
{
    std::vector<std::wstring> out;
    for (const auto& table : texts.tables)
        out.push_back (table->getWideText (key));
    if (out.empty ())
        out.push_back (pugi::as_wide (key));
    return out;
}

// The format with every conversion filled: a number with the widest digit
// (as many as a level number has for the level texts, else a score's), a
// string with a name as long as a name can be: the widest capital, then
// small letters of the alphabet in turn, as a real name mixes wide and
// narrow ones (a name of fifteen of the widest letter is no one's).
std::wstring LayoutCheck::filled (const std::wstring& format, const std::string& key, const ZCFont& font) const
{
    const bool level = std::find (std::begin (kLevelNumberKeys), std::end (kLevelNumberKeys), key) != std::end (kLevelNumberKeys);
    const int digits = level ? texts.levelDigits : key == kCardCount ? texts.cardDigits : kFigureDigits;
    const std::wstring figure (size_t (digits), widest (font, L"0123456789"));
    std::wstring name (1, widest (font, L"ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    for (int i = 1; i < kNameLength; ++i)
        name += wchar_t (L'a' + (i - 1) % 26);
    std::wstring out;
    for (size_t i = 0; i < format.size (); ++i)
    {
        if (format[i] != L'%' || i + 1 == format.size ())
        {
            out += format[i];
            continue;
        }
        size_t j = i + 1;
        while (j < format.size () && std::wcschr (L"-+ #0123456789.lh", format[j]))
            ++j;
        const wchar_t conversion = j < format.size () ? format[j] : 0;
        if (conversion == L'%')
            out += L'%';
        else if (conversion && std::wcschr (L"diuxX", conversion))
            out += figure;
        else if (conversion == L's' || conversion == L'S')
            out += name;
        else
        {
            out += format.substr (i, j - i + 1);
        }
        i = j;
    }
    return out;
}

// The texts the game writes into a window's labels: the levels screen's
// pack title and total, a HUD link's value (a pack's or a level's name, else
// a number), the streak bar's count and bonus.
Fills LayoutCheck::fillsOf (const pugi::xml_node& root) const
{
    Fills fills;
    const std::string type = root.attribute ("_type").as_string ();
    auto packNames = [this] {
        std::vector<std::pair<std::wstring, std::string>> names;
        for (const std::string& pack : texts.packNames)
            for (const std::wstring& text : localised (pack))
                names.push_back ({text, pack});
        return names;
    };
    const std::pair<std::wstring, std::string> figure {L"%d", ""};
    if (type == "KT_WINDOW_LEVEL")
    {
        fills[2] = packNames ();
        fills[4] = {figure};
    }
    pugi::xml_node settings = root.child ("settings");
    if (!settings)
        settings = root.child ("SETTINGS");
    if (type == "HUD_LEVEL_PROGRESS_BONUS")
    {
        fills[0] = {{L"%d", kCardCount}};
        for (pugi::xml_node setting : settings.children ())
            if (std::string (setting.attribute ("key").as_string ()) == "bonus")
                fills[1] = {{pugi::as_wide (setting.attribute ("value").as_string ()), ""}};
    }
    for (pugi::xml_node record : settings.child ("elements").children ())
        for (pugi::xml_node rule : record.children ())
        {
            if (std::string (rule.attribute ("key").as_string ()) != "link")
                continue;
            const std::string link = rule.attribute ("value").as_string ();
            auto& texts = fills[record.attribute ("id").as_int (0)];
            if (link == "name_pack")
                texts = packNames ();
            else if (link == "name_level")
                for (const std::wstring& text : localised ("hud_frame_name"))
                    texts.push_back ({text, "hud_frame_name"});
            else
                texts = {figure};
        }
    return fills;
}

// Every text the label can show: what the game writes into it, else its
// description's text in every language, formats filled.
std::vector<std::wstring> LayoutCheck::textsOf (const Fills& fills, ZEK::ZC_GUI_WLABEL& label, const std::string& key) const
{
    std::vector<std::wstring> out;
    if (const auto fill = fills.find (label.getId ()); fill != fills.end ())
        for (const auto& [text, from] : fill->second)
            out.push_back (filled (text, from, label.font));
    else if (!key.empty ())
        for (const std::wstring& text : localised (key))
            out.push_back (filled (text, key, label.font));
    return out;
}

// The picture's pixels, read from its file; false when it cannot be had.
// The bytes are read past the repository, which gives none for a name it
// holds as a texture.
bool LayoutCheck::decode (const std::string& texture, gpu::DecodedImage& image)
{
    const ZCResource* entry = engine.exists (texture) ? engine.repository->findEntry (texture.c_str ()) : nullptr;
    if (!entry)
        return false;
    ZCResource copy;
    copy.name = entry->name, copy.path = entry->path, copy.password = entry->password;
    if (ZCFileSystem::instance ()->loadResource (copy) != 1)
        return false;
    const bool decoded = gpu::decodeImage (copy.handle, copy.size, image);
    ZCFileSystem::instance ()->freeResource (copy);
    return decoded;
}

// A five-column sheet's first column (the normal look): where it is drawn.
std::shared_ptr<const Mask> LayoutCheck::buttonOf (const std::string& texture)
{
    if (auto known = buttons.find (texture); known != buttons.end ())
        return known->second;
    std::shared_ptr<const Mask>& result = buttons[texture];
    gpu::DecodedImage image;
    if (!decode (texture, image) || image.width < 5)
        return result;
    auto mask = std::make_shared<Mask> ();
    mask->width = image.width / 5, mask->height = image.height;
    mask->set.resize (size_t (mask->width) * size_t (mask->height));
    for (int y = 0; y < mask->height; ++y)
        for (int x = 0; x < mask->width; ++x)
            mask->set[size_t (y * mask->width + x)] = image.rgba[(size_t (y) * size_t (image.width) + size_t (x)) * 4 + 3] >= 128;
    result = mask;
    return result;
}

// A panel's picture is framed when, from the middle of each side inwards,
// there is nothing or a transparent margin, a thin border of one colour
// unlike the centre's, then that centre colour all the way in. Its inner
// pixels are the opaque ones nearer the fill's colour than the border's.
std::shared_ptr<const Mask> LayoutCheck::frameOf (const std::string& texture)
{
    if (auto known = frames.find (texture); known != frames.end ())
        return known->second;
    std::shared_ptr<const Mask>& result = frames[texture];
    gpu::DecodedImage image;
    if (!decode (texture, image) || image.width < 3 || image.height < 3)
        return result;
    const int w = image.width, h = image.height;
    auto pixel = [&] (int x, int y) {
        const uint8_t* p = &image.rgba[(size_t (y) * size_t (w) + size_t (x)) * 4];
        return Rgba {p[0], p[1], p[2], p[3]};
    };
    const Rgba fill = pixel (w / 2, h / 2);
    if (fill.a < 128)
        return result;
    Rgba edge;
    bool haveEdge = false;
    const int limit = std::min (w, h) / kBorderShare + 1;
    const struct
    {
        int x, y, dx, dy, steps;
    } walks[] = {{0, h / 2, 1, 0, w / 2}, {w - 1, h / 2, -1, 0, w - 1 - w / 2}, {w / 2, 0, 0, 1, h / 2},
                 {w / 2, h - 1, 0, -1, h - 1 - h / 2}};
    for (const auto& walk : walks)
    {
        int step = 0, x = walk.x, y = walk.y;
        for (; step < walk.steps && pixel (x, y).a < 128; ++step, x += walk.dx, y += walk.dy)
        {
        }
        if (step == walk.steps)
            return result;
        const Rgba outer = pixel (x, y);
        if (distance (outer, fill) <= kSameColour || (haveEdge && distance (outer, edge) > kSameColour))
            return result;
        edge = outer, haveEdge = true;
        const int borderStart = step;
        for (; step < walk.steps && distance (pixel (x, y), fill) > kSameColour; ++step, x += walk.dx, y += walk.dy)
        {
        }
        if (step - borderStart > limit)
            return result;
        for (; step < walk.steps; ++step, x += walk.dx, y += walk.dy)
            if (distance (pixel (x, y), fill) > kSameColour)
                return result;
    }
    auto frame = std::make_shared<Mask> ();
    frame->width = w, frame->height = h;
    frame->set.resize (size_t (w) * size_t (h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const Rgba p = pixel (x, y);
            frame->set[size_t (y * w + x)] = p.a >= 128 && distance (p, fill) < distance (p, edge);
        }
    result = frame;
    return result;
}

// The rectangle a picture of width x height shows at the object's place,
// anchored by the hot spot.
Box pictureBox (const ZS_TRANSFORM& world, float width, float height, int hotSpot)
{
    width *= world.scale.x, height *= world.scale.y;
    const float left = world.position.x - float (hotSpot % 3) * width / 2.0f;
    const float top = world.position.y - float (hotSpot / 3) * height / 2.0f;
    return Box {left, top, left + width, top + height};
}

std::string quoted (const std::vector<std::wstring>& candidates, size_t index)
{
    return " \"" + utf8 (candidates[index]) + "\"";
}

void LayoutCheck::measure (Layout& layout, const std::string& prefix, const Fills& fills, ZEK::ZC_GUI_OBJECT* object,
                           size_t button)
{
    for (ZEK::ZC_GUI_OBJECT* child : object->children)
    {
        if (!child->visible)
            continue; // nor anything under it
        ZS_TRANSFORM world;
        child->transform->compose (world);
        const std::string id = std::to_string (child->getId ());
        size_t inside = button;
        if (auto* label = dynamic_cast<ZEK::ZC_GUI_WLABEL*> (child))
        {
            // The description's text is its key until it is localised.
            const std::string key = utf8 (label->getText ());
            label->restoreResources ();
            if (label->fontLoaded && label->font.loaded)
            {
                const std::vector<std::wstring> candidates = textsOf (fills, *label, key);
                // Every text's box together; the widest names the label.
                Box box;
                size_t widestText = 0;
                float widestWidth = 0;
                for (size_t i = 0; i < candidates.size (); ++i)
                {
                    const Box one = textBox (label->font, world, candidates[i]);
                    if (i == 0)
                        box = one;
                    else
                        box.take (one);
                    if (one.x1 - one.x0 > widestWidth)
                        widestText = i, widestWidth = one.x1 - one.x0;
                }
                if (!candidates.empty () && box.x1 > box.x0)
                    layout.shown.push_back ({box, prefix + "label " + id + quoted (candidates, widestText), button, false,
                                             nullptr, layout.next++});
            }
            label->releaseResources ();
        }
        else if (auto* pressable = dynamic_cast<ZEK::ZC_GUI_BUTTON5*> (child))
        {
            inside = ++buttonCount;
            if (std::shared_ptr<const Mask> drawn = buttonOf (pressable->textureName))
                layout.shown.push_back ({pictureBox (world, float (drawn->width), float (drawn->height), ZEK::HS_MID),
                                         prefix + "button " + id, inside, true, drawn, layout.next++});
        }
        else if (auto* image = dynamic_cast<ZEK::ZC_GUI_IMAGE*> (child))
        {
            // The image sizes itself to its grid's cell (or its SIZE) once it
            // holds the texture.
            const std::string texture = image->getTextureName ();
            if (std::shared_ptr<const Mask> frame = texture.empty () ? nullptr : frameOf (texture))
            {
                image->restoreResources ();
                const ZEK::G_ANIMATION* animation = image->getAnimation ();
                if (animation->isLoaded ())
                    layout.panels.push_back ({pictureBox (world, animation->getWidth (), animation->getHeight (),
                                                          animation->hotSpot),
                                              prefix + "panel " + id, frame, layout.next++});
                image->releaseResources ();
            }
        }
        measure (layout, prefix, fills, child, inside);
    }
}

// Whether what is shown stays on the panel's inner pixels: every pixel of a
// label's box, every drawn pixel of a button.
bool staysInside (const Panel& panel, const Shown& shown)
{
    const Mask& frame = *panel.frame;
    const float sx = float (frame.width) / (panel.box.x1 - panel.box.x0);
    const float sy = float (frame.height) / (panel.box.y1 - panel.box.y0);
    const Box& box = shown.box;
    if (const Mask* drawn = shown.drawn.get ())
    {
        const float px = (box.x1 - box.x0) / float (drawn->width), py = (box.y1 - box.y0) / float (drawn->height);
        for (int y = 0; y < drawn->height; ++y)
            for (int x = 0; x < drawn->width; ++x)
                if (drawn->at (x, y)
                    && !frame.at (int (std::floor ((box.x0 + (float (x) + 0.5f) * px - panel.box.x0) * sx)),
                                  int (std::floor ((box.y0 + (float (y) + 0.5f) * py - panel.box.y0) * sy))))
                    return false;
        return true;
    }
    const int c0 = int (std::floor ((box.x0 - panel.box.x0) * sx)), c1 = int (std::ceil ((box.x1 - panel.box.x0) * sx));
    const int r0 = int (std::floor ((box.y0 - panel.box.y0) * sy)), r1 = int (std::ceil ((box.y1 - panel.box.y0) * sy));
    for (int y = r0; y < r1; ++y)
        for (int x = c0; x < c1; ++x)
            if (!frame.at (x, y))
                return false;
    return true;
}

void LayoutCheck::report (const std::string& resource, const std::string& what, const Layout& layout, size_t own)
{
    state.report.count (kKind);
    const std::vector<Shown>& shown = layout.shown;
    for (size_t i = 0; i < shown.size (); ++i)
        for (size_t j = std::max (i + 1, own); j < shown.size (); ++j)
        {
            const bool ownButton = (shown[i].isButton && shown[j].button == shown[i].button)
                                   || (shown[j].isButton && shown[i].button == shown[j].button);
            if (!ownButton && shown[i].box.overlaps (shown[j].box))
                state.report.bad (kKind, resource, what + shown[j].what + " overlaps " + shown[i].what);
        }
    for (size_t i = own; i < shown.size (); ++i)
    {
        const Shown& one = shown[i];
        // The panel it lies on: the last one drawn before it under its centre.
        const Panel* on = nullptr;
        const float cx = (one.box.x0 + one.box.x1) / 2.0f, cy = (one.box.y0 + one.box.y1) / 2.0f;
        for (const Panel& panel : layout.panels)
            if (panel.order < one.order && panel.box.holds (cx, cy))
                on = &panel;
        if (on && !staysInside (*on, one))
            state.report.bad (kKind, resource, what + one.what + " reaches past the inner edge of " + on->what);
    }
}

void LayoutCheck::checkList (const std::string& listName, bool hud, std::set<std::string>& described)
{
    // A list that does not read is the gamewindow and hud kinds' to report.
    pugi::xml_document* list = engine.holdXml (listName);
    if (!list)
        return;
    Layout together;
    for (pugi::xml_node entry : list->document_element ().children ())
    {
        const pugi::xml_attribute file = entry.attribute ("file");
        pugi::xml_document* description = file ? engine.holdXml (file.value ()) : nullptr;
        if (entry.type () != pugi::node_element || !description || (!hud && !described.insert (file.value ()).second))
            continue;
        const pugi::xml_node root = description->document_element ();
        PlainWindow window;
        window.load (root);
        *window.windowTransform = window.normal;
        const std::string& name = window.getName ();
        const Fills fills = fillsOf (root);
        if (hud)
        {
            measure (together, name + "'s ", fills, window.getGui ()->root, 0);
            continue;
        }
        Layout& layout = windows[name];
        windowFiles[name] = file.value ();
        measure (layout, "", fills, window.getGui ()->root, 0);
        report (file.value (), "", layout);
    }
    if (hud)
    {
        report (listName, "", together);
        huds.push_back ({listName, together});
    }
}

void LayoutCheck::checkLists ()
{
    std::set<std::string> lists, described;
    for (const CheckEdition& edition : state.editions)
        if (!edition.scenes.empty () && lists.insert (edition.scenes).second)
            checkList (edition.scenes, false, described);
    for (const CheckEdition& edition : state.editions)
        if (!edition.hudList.empty () && lists.insert (edition.hudList).second)
            checkList (edition.hudList, true, described);
}

// Laid over a screen: the step's elements follow the screen's in drawing.
Layout over (const Layout& screen, const Layout& step)
{
    Layout both = screen;
    for (Shown one : step.shown)
    {
        one.order += screen.next;
        both.shown.push_back (one);
    }
    for (Panel panel : step.panels)
    {
        panel.order += screen.next;
        both.panels.push_back (panel);
    }
    both.next = screen.next + step.next;
    return both;
}

void LayoutCheck::checkTutorials ()
{
    std::set<std::string> files;
    for (const CheckEdition& edition : state.editions)
    {
        if (edition.tutorial.empty () || !files.insert (edition.tutorial).second)
            continue;
        pugi::xml_document* document = engine.holdXml (edition.tutorial);
        if (!document)
            continue; // the tutorial kind reports it
        int index = 0;
        for (pugi::xml_node step : document->document_element ().children ())
        {
            if (step.type () != pugi::node_element)
                continue;
            const std::string what = "step " + std::to_string (index++) + " ";
            ZEK::ZC_GUI_CONTAINER container;
            ZEK::loadGui (&container, step.child ("GUI"), nullptr);
            Layout own;
            measure (own, "the step's ", {}, container.root, 0);
            const std::string open = step.attribute ("open").as_string ();
            const std::string window = open.rfind ("open.", 0) == 0 ? open.substr (5) : std::string ();
            if (window.rfind ("pack.", 0) == 0 || open.rfind ("level.", 0) == 0)
                for (const auto& [list, hud] : huds)
                    report (edition.tutorial, what + "over " + list + ": ", over (hud, own), hud.shown.size ());
            else if (windows.count (window))
                report (edition.tutorial, what + "over " + windowFiles[window] + ": ", over (windows[window], own),
                        windows[window].shown.size ());
            else
                report (edition.tutorial, what, own);
        }
    }
}
}

void checkLayout (CheckEngine& engine, CheckState& state)
{
    // The windows read the fonts and effects through the services as they load.
    CheckWindowServices services (nullptr, &state.fonts, gcServices::getParticleLibrary ());
    LayoutCheck check (engine, state);
    check.checkLists ();
    check.checkTutorials ();
}

