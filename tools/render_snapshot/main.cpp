// render_snapshot SCENE OUT.ppm: draws one frame of a scene file with the
// engine's renderer on OpenGL in a 1024 x 768 window and writes the frame as
// a binary PPM (P6, top row first).
//
// Scene lines ('#' starts a comment; paths are relative to the starting folder):
//   clear AARRGGBB                           the clear colour (FF000000 unless given)
//   image PATH X Y [AARRGGBB [blend|add]]    a picture at its own size, top-left at X, Y
//   rect X Y W H AARRGGBB                    an untextured rectangle
//   password TEXT                            the archive password for the groups
//                                            (the rest of the line as it is; never printed)
//   mount GROUP                              a group of the resource repository, after
//                                            the main one (Resources/ of the starting folder)
//   sprite ELEMENT RESOURCE                  the first child ELEMENT of the XML resource's
//                                            root as a sprite, texture restored, drawn;
//                                            RESOURCE is the rest of the line ("group entry")
//   anim ELEMENT UPDATES RESOURCE            likewise an animation, played and updated
//                                            UPDATES times at 1/60 s
//
// Exit: 0 done; 1 bad usage or scene line; 2 a picture, group or description
// that does not load; 3 no OpenGL context.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/math.h"
#include "engine/io/file_system.h"
#include "engine/io/repository.h"
#include "engine/media/animation.h"
#include "engine/media/renderer.h"
#include "engine/media/sprite.h"
#include "engine/platform/application.h"
#include "engine/os/gl_window.h"
#include "engine/os/video.h"

namespace
{
constexpr int kWidth = 1024, kHeight = 768;
constexpr uint32_t kImageWord = 0x2432;    // blend, filter 3, textured, triangles
constexpr uint32_t kAdditiveWord = 0x2436; // the same, destination factor one
constexpr uint32_t kRectWord = 0x2032;     // untextured

enum class Kind
{
    Image,
    Rect,
    Sprite,
    Anim
};

struct Item
{
    Kind kind = Kind::Rect;
    std::string path;     // image: the picture; sprite, anim: the XML resource
    std::string element;  // sprite, anim: the child of the resource's root
    int updates = 0;      // anim
    std::shared_ptr<ZEK::G_SPRITE> sprite;
    float x = 0, y = 0, w = 0, h = 0;
    uint32_t color = 0xFFFFFFFFu;
    uint32_t word = kImageWord;
    ZS_TEXTURE* texture = nullptr;
};

bool parseColor (const std::string& text, uint32_t& out)
{
    if (text.size () != 8 || text.find_first_not_of ("0123456789abcdefABCDEF") != std::string::npos)
        return false;
    out = uint32_t (std::strtoul (text.c_str (), nullptr, 16));
    return true;
}

bool parseNumber (const std::string& text, float& out)
{
    if (text.empty ())
        return false;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod (text.c_str (), &end);
    if (*end != '\0' || errno != 0 || value < -1e6 || value > 1e6)
        return false;
    out = float (value);
    return true;
}

// What a scene asks of the resource repository.
struct Repository
{
    bool used = false;
    std::string password;
    std::vector<std::string> mounts;
};

// The text after the first count words of text, without blanks at either end.
std::string restAfter (const std::string& text, int count)
{
    size_t at = 0;
    for (int i = 0; i < count; ++i)
    {
        at = text.find_first_not_of (" \t", at);
        at = text.find_first_of (" \t", at);
    }
    const size_t begin = text.find_first_not_of (" \t\r", at);
    if (begin == std::string::npos)
        return std::string ();
    return text.substr (begin, text.find_last_not_of (" \t\r") + 1 - begin);
}

// One scene line into items, the clear colour or the repository's set-up;
// false when it is malformed.
bool parseLine (const std::string& line, std::vector<Item>& items, uint32_t& clearColor, Repository& repository)
{
    // The password is the rest of the line as it is, '#' and blanks
    // included. Its line is never malformed, so never printed.
    const size_t first = line.find_first_not_of (" \t");
    if (first != std::string::npos && line.compare (first, 8, "password") == 0 &&
        (line.size () == first + 8 || line[first + 8] == ' ' || line[first + 8] == '\t'))
    {
        repository.password = line.size () > first + 9 ? line.substr (first + 9) : std::string ();
        if (!repository.password.empty () && repository.password.back () == '\r')
            repository.password.pop_back ();
        return true;
    }
    const std::string text = line.substr (0, line.find ('#'));
    std::istringstream in (text);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back (w);
    if (words.empty ())
        return true;
    const std::string& kind = words[0];
    if (kind == "clear")
        return words.size () == 2 && parseColor (words[1], clearColor);
    if (kind == "mount")
    {
        if (words.size () != 2)
            return false;
        repository.used = true;
        repository.mounts.push_back (words[1]);
        return true;
    }
    Item item;
    if (kind == "sprite" || kind == "anim")
    {
        const bool anim = kind == "anim";
        const size_t least = anim ? 4 : 3;
        if (words.size () < least)
            return false;
        float updates = 0;
        if (anim && (!parseNumber (words[2], updates) || updates < 0 || updates != float (ZEK::truncToInt (updates))))
            return false;
        item.kind = anim ? Kind::Anim : Kind::Sprite;
        item.element = words[1];
        item.updates = ZEK::truncToInt (updates);
        item.path = restAfter (text, anim ? 3 : 2);
        repository.used = true;
        items.push_back (item);
        return true;
    }
    if (kind == "image")
    {
        if (words.size () < 4 || words.size () > 6 || !parseNumber (words[2], item.x) || !parseNumber (words[3], item.y))
            return false;
        item.kind = Kind::Image;
        item.path = words[1];
        if (words.size () >= 5 && !parseColor (words[4], item.color))
            return false;
        if (words.size () == 6)
        {
            if (words[5] == "add")
                item.word = kAdditiveWord;
            else if (words[5] != "blend")
                return false;
        }
    }
    else if (kind == "rect")
    {
        if (words.size () != 6 || !parseNumber (words[1], item.x) || !parseNumber (words[2], item.y) ||
            !parseNumber (words[3], item.w) || !parseNumber (words[4], item.h) || !parseColor (words[5], item.color))
            return false;
        item.word = kRectWord;
    }
    else
    {
        return false;
    }
    items.push_back (item);
    return true;
}

void draw (ZCRenderer& renderer, const Item& item)
{
    if (item.sprite)
    {
        item.sprite->draw ();
        return;
    }
    ZS_VERTEX v[4];
    const float xy[4][2] = {{item.x, item.y}, {item.x + item.w, item.y}, {item.x + item.w, item.y + item.h},
                            {item.x, item.y + item.h}};
    for (int k = 0; k < 4; ++k)
    {
        v[k].x = xy[k][0];
        v[k].y = xy[k][1];
        v[k].color = item.color;
        v[k].u = (k == 1 || k == 2) ? 1.0f : 0.0f;
        v[k].v = k >= 2 ? 1.0f : 0.0f;
    }
    const unsigned short indices[6] = {0, 1, 2, 0, 2, 3};
    const ZS_RENDER_STATE state (item.word);
    renderer.setModelTransform (nullptr);
    renderer.addPrimitives (v, item.texture, &state, 4, indices, 6);
}

// Reads the description of a sprite or anim item, restores its texture and,
// for an animation, plays it through its updates. False when the description
// does not load.
bool buildSprite (Item& item)
{
    pugi::xml_document* document = g_repository->acquireXml (item.path.c_str ());
    const pugi::xml_node node = document ? document->document_element ().child (item.element.c_str ()) : pugi::xml_node ();
    std::shared_ptr<ZEK::G_ANIMATION> animation;
    if (item.kind == Kind::Anim)
        item.sprite = animation = std::make_shared<ZEK::G_ANIMATION> ();
    else
        item.sprite = std::make_shared<ZEK::G_SPRITE> ();
    const bool loaded = node && item.sprite->load (node);
    if (document)
        g_repository->release (document);
    if (!loaded)
        return false;
    item.sprite->restoreTexture ();
    if (animation)
    {
        g_frameTime = 1.0f / 60;
        animation->play (0);
        for (int i = 0; i < item.updates; ++i)
            animation->update ();
    }
    return true;
}

// The main repository, then the groups in order: 1, or 2 for a group that
// does not mount.
int mountRepository (const Repository& repository)
{
    g_repository = new ZCResourceRepository;
    g_repository->archivePassword = repository.password;
    g_repository->load ("");
    for (const std::string& group : repository.mounts)
    {
        if (g_repository->load (group.c_str ()) != 1)
        {
            std::fprintf (stderr, "cannot mount: %s\n", group.c_str ());
            return 2;
        }
    }
    return 1;
}

bool writePpm (const char* path, const std::vector<uint32_t>& argb)
{
    std::FILE* file = std::fopen (path, "wb");
    if (!file)
        return false;
    std::fprintf (file, "P6\n%d %d\n255\n", kWidth, kHeight);
    std::vector<uint8_t> rgb;
    rgb.reserve (argb.size () * 3);
    for (uint32_t p : argb)
        rgb.insert (rgb.end (), {uint8_t (p >> 16), uint8_t (p >> 8), uint8_t (p)});
    const bool ok = std::fwrite (rgb.data (), 1, rgb.size (), file) == rgb.size ();
    return std::fclose (file) == 0 && ok;
}
}

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf (stderr, "usage: render_snapshot SCENE OUT.ppm\n");
        return 1;
    }
    std::ifstream scene (argv[1]);
    if (!scene)
    {
        std::fprintf (stderr, "render_snapshot: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<Item> items;
    uint32_t clearColor = 0xFF000000u;
    Repository repository;
    int lineNumber = 0;
    for (std::string line; std::getline (scene, line);)
    {
        ++lineNumber;
        if (!parseLine (line, items, clearColor, repository))
        {
            std::fprintf (stderr, "render_snapshot: %s:%d: bad line: %s\n", argv[1], lineNumber, line.c_str ());
            return 1;
        }
    }
    // The file layer moves into Resources/ once started: the paths the scene
    // and the command line give become absolute first.
    std::string outPath = argv[2];
    if (repository.used)
    {
        std::error_code error;
        outPath = std::filesystem::absolute (outPath, error).string ();
        for (Item& item : items)
            if (item.kind == Kind::Image)
                item.path = std::filesystem::absolute (item.path, error).string ();
    }

    void* window = nullptr;
    if (os::startVideo ())
    {
        os::requestGlFramebuffer ();
        window = os::createWindow ("render_snapshot", kWidth, kHeight, true);
    }
    if (!window || !os::windowHasOpenGL (window))
    {
        std::fprintf (stderr, "render_snapshot: no OpenGL window\n");
        return 3;
    }
    // An unmapped window's pixels are undefined on X11.
    os::showWindow (window);
    int status = 0;
    {
        ZCRenderer renderer;
        if (renderer.init (window, 0.1f, 0.0f) != 1)
        {
            std::fprintf (stderr, "render_snapshot: no OpenGL context\n");
            return 3;
        }
        renderer.getDevice ()->setPacing (false);
        // Sprites and the repository give their textures back before the
        // renderer goes.
        struct Teardown
        {
            ~Teardown ()
            {
                if (items)
                    items->clear ();
                if (g_repository)
                {
                    g_repository->collectGarbage ();
                    delete g_repository;
                    g_repository = nullptr;
                }
            }
            std::vector<Item>* items = nullptr;
        } teardown {&items};
        if (repository.used)
        {
            ZCFileSystem::instance ();
            status = mountRepository (repository) == 1 ? 0 : 2;
        }
        for (Item& item : items)
        {
            if (status != 0)
                break;
            if (item.kind == Kind::Sprite || item.kind == Kind::Anim)
            {
                if (!buildSprite (item))
                {
                    std::fprintf (stderr, "cannot load description: %s %s\n", item.element.c_str (), item.path.c_str ());
                    status = 2;
                }
                continue;
            }
            if (item.kind != Kind::Image)
                continue;
            item.texture = renderer.loadTexture (item.path.c_str ());
            if (item.texture == renderer.getDefaultTexture ())
            {
                std::fprintf (stderr, "cannot load: %s\n", item.path.c_str ());
                status = 2;
                break;
            }
            item.w = float (item.texture->width);
            item.h = float (item.texture->height);
        }
        if (status == 0)
        {
            renderer.setClearColor (clearColor);
            std::vector<uint32_t> frame (size_t (kWidth) * kHeight);
            int w = 0, h = 0;
            renderer.getDevice ()->frameSize (w, h);
            if (w != kWidth || h != kHeight || renderer.beginFrame () != 1)
            {
                std::fprintf (stderr, "render_snapshot: no frame of %dx%d (drawable %dx%d)\n", kWidth, kHeight, w, h);
                status = 3;
            }
            else
            {
                for (const Item& item : items)
                    draw (renderer, item);
                renderer.flush ();
                const bool captured = renderer.getDevice ()->captureFrame (frame.data (), kWidth, kHeight);
                renderer.endFrame ();
                if (!captured)
                {
                    std::fprintf (stderr, "render_snapshot: the frame cannot be read back\n");
                    status = 3;
                }
                else if (!writePpm (outPath.c_str (), frame))
                {
                    std::fprintf (stderr, "render_snapshot: cannot write %s\n", argv[2]);
                    status = 1;
                }
            }
        }
    }
    // The window goes with the process.
    return status;
}
