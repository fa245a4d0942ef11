// The particle library: which effects a description yields, the order they
// are updated and drawn in, names it does not hold, restarts; and fx_tool
// end to end.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/media/particle_fixture.h"

namespace
{
namespace fs = std::filesystem;

// Five descriptions of which two survive: c has a type without a factory, d has no texture
// element, and the second a repeats a name already taken. b stands before a, so document order and
// name order differ.
const std::string kLibrary =
    "<fx>"
    "<effect name=\"b\"><system type=\"sprite\"/><emitter/><texture image=\"particle_dot.png\"/></effect>"
    "<effect name=\"a\"><system type=\"font\"/><emitter/><font xml=\"particle_font.xml\"/></effect>"
    "<effect name=\"c\"><system type=\"smoke\"/><emitter/><texture/></effect>"
    "<effect name=\"d\"><system type=\"sprite\"/><emitter/></effect>"
    "<effect name=\"a\"><system type=\"sprite\"/><emitter/><texture/></effect>"
    "</fx>";

// What the spy effects were asked to do, in order.
std::vector<std::string> g_calls;

// Records "update NAME" for every live particle its system moves.
struct SpyImpact : ZEK::ZC_APARTICLE_IMPACT
{
    std::string owner;
    void apply (ZEK::ZS_PARTICLE&) override { g_calls.push_back ("update " + owner); }
};

// Records "draw NAME" for every draw of its system.
struct SpyLook : ZEK::ZC_APARTICLE_SYSTEM_S
{
    int draw () override
    {
        g_calls.push_back ("draw " + name);
        return 1;
    }
};

// An effect of type "spy": one immortal particle, watched by both.
struct SpyParticles : ZCParticlesSprite
{
    // The sprite base has already made a system of its own. It is deleted before the spy replaces
    // it, and the spy needs the quad pointer because the base's loading and drawing code works on
    // that quad.
    SpyParticles ()
    {
        delete system;
        auto* look = new SpyLook;
        look->quad = &quad;
        system = look;
    }
    bool loadLook (const pugi::xml_node&) override
    {
        // The array has to exist before a particle can be marked live, so the maximum count is set
        // first. Setting liveCount by hand avoids any emission, and the huge life keeps the
        // particle from dying during the test.
        system->setMaxCount (1);
        system->liveCount = 1;
        system->particles[0].life = 1e9f;
        auto* spy = new SpyImpact;
        // The system's name must be read before the look is loaded, or the recorded calls would
        // carry no name.
        spy->owner = system->name;
        impact = spy;
        system->setImpact (spy);
        return true;
    }
};

// Inside single quotes the shell takes everything literally except the quote itself. Each one
// therefore closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string shellQuoted (const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string ("'\\''") : std::string (1, c);
    return out + "'";
}

// fx_tool of this build, beside the test binary's own build folder.
std::string fxTool ()
{
    // The path comes from the running binary, not from the working directory, so the tests can be
    // started from anywhere.
    const fs::path self = fs::read_symlink ("/proc/self/exe");
    return (self.parent_path () / ".." / ".." / "tools" / "fx_tool" / "fx_tool").lexically_normal ().string ();
}

struct ToolRun
{
    // Stays -1 when the command could not be started or did not exit normally.
    int status = -1;
    std::string out;
};

ToolRun runIn (const std::string& dir, const std::string& arguments)
{
    ToolRun run;
    // The arguments go to the shell as they are, so a caller must quote anything special in them.
    // The cd lets them name files relative to dir.
    const std::string command = "cd " + shellQuoted (dir) + " && " + shellQuoted (fxTool ()) + " " + arguments + " 2>/dev/null";
    std::FILE* pipe = popen (command.c_str (), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    size_t got;
    // The output is read to its end before pclose; a child blocked on a full pipe would otherwise
    // never finish.
    while ((got = std::fread (buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append (buffer, got);
    const int status = pclose (pipe);
    run.status = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
    return run;
}

std::vector<std::string> linesStarting (const std::string& text, const std::string& prefix)
{
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size ())
    {
        // A last line without a newline still counts: its end becomes the end of the text, and the
        // loop then stops.
        size_t end = text.find ('\n', start);
        if (end == std::string::npos)
            end = text.size ();
        const std::string line = text.substr (start, end - start);
        if (line.compare (0, prefix.size (), prefix) == 0)
            out.push_back (line);
        start = end + 1;
    }
    return out;
}
}

class ParticleLibrary : public ParticleFixture
{
};

TEST_F (ParticleLibrary, LoadKeepsTheGoodEffectsAndTheFirstOfAName)
{
    EXPECT_EQ (ZCParticleLibrary::createParticles ("smoke"), nullptr);
    EXPECT_EQ (ZCParticleLibrary::createParticles ("Sprite"), nullptr) << "type names match exactly";

    pugi::xml_document document;
    ASSERT_TRUE (document.load_string (kLibrary.c_str ()));
    ZCParticleLibrary library;
    EXPECT_FALSE (library.load (pugi::xml_node ()));
    ASSERT_TRUE (library.load (document.document_element ()));
    EXPECT_TRUE (library.has ("a"));
    EXPECT_TRUE (library.has ("b"));
    EXPECT_FALSE (library.has ("c"));
    EXPECT_FALSE (library.has ("d"));
    ASSERT_EQ (library.effects.size (), 2u);
    EXPECT_EQ (library.find ("a")->getType (), "font") << "the first a stays";
    EXPECT_EQ (library.find ("b")->getType (), "sprite");
    // Loading a font effect borrows its XML document and gives it back, so no reference is left
    // once the library is loaded.
    EXPECT_EQ (refCount ("particle_font.xml"), 0);

    EXPECT_TRUE (library.restoreTextures ());
    EXPECT_EQ (refCount ("particle_dot.png"), 1);
    library.releaseTextures ();
    EXPECT_EQ (refCount ("particle_dot.png"), 0);
}

TEST_F (ParticleLibrary, UpdatesAndDrawsInNameOrder)
{
    // The registry is shared by the whole process, so the spy type is removed again after the
    // inner scope has destroyed the library and its effects.
    ZCParticles::typeRegistry ()["spy"] = [] () -> ZCParticles* { return new SpyParticles; };
    g_calls.clear ();
    {
        pugi::xml_document document;
        ASSERT_TRUE (document.load_string ("<fx><x name=\"b\"><system type=\"spy\" name=\"b\"/><emitter/></x>"
                                           "<x name=\"a\"><system type=\"spy\" name=\"a\"/><emitter/></x></fx>"));
        ZCParticleLibrary library;
        library.load (document.document_element ());
        ASSERT_EQ (library.effects.size (), 2u);
        library.updateAll ();
        library.drawAll ();
    }
    ZCParticles::typeRegistry ().erase ("spy");
    EXPECT_EQ (g_calls, (std::vector<std::string> {"update a", "update b", "draw a", "draw b"}));
}

TEST_F (ParticleLibrary, UnknownNamesAndRestart)
{
    // Three updates of 0.25 s add up to 0.75 s, past the emission time but not past the delay, so
    // the effect ends without a single birth.
    g_frameTime = 0.25f;
    pugi::xml_document document;
    ASSERT_TRUE (document.load_string (
        "<fx><e name=\"burst\"><system type=\"sprite\" emission_time=\"0.5\" emission_delay=\"0.75\" count_max=\"4\"/>"
        "<emitter><emission><per_second value=\"100\"/></emission><particle><life_time min=\"9\" max=\"9\"/></particle>"
        "</emitter><texture/></e></fx>"));
    ZCParticleLibrary library;
    library.load (document.document_element ());

    EXPECT_EQ (library.find ("nope"), nullptr);
    EXPECT_EQ (library.start ("nope"), 0);
    library.stop ("nope");

    ZCParticles* burst = library.find ("burst");
    ASSERT_NE (burst, nullptr);
    EXPECT_EQ (library.start ("burst"), 1);
    EXPECT_EQ (library.start ("burst"), 0);
    for (int i = 0; i < 3; ++i)
        library.updateAll ();
    EXPECT_EQ (burst->system->state, 0) << "0.75 s > the emission time of 0.5 s";
    EXPECT_EQ (burst->system->liveCount, 0) << "the delay outlasted the emission";

    // A finished effect can be started again, and the restart has to clear the elapsed time and
    // reload the delay; otherwise it would stop at once.
    EXPECT_EQ (library.start ("burst"), 1);
    EXPECT_EQ (burst->system->elapsed, 0.0f);
    EXPECT_EQ (burst->system->spawnTimer, 0.75f);
    library.stop ("burst");
    EXPECT_EQ (burst->system->state, 0);
}

TEST_F (ParticleLibrary, FxToolListAndSimulate)
{
    if (!fs::exists (fxTool ()))
        GTEST_SKIP () << "fx_tool is not built";
    std::string pattern = (fs::temp_directory_path () / "zc_fx_tool_XXXXXX").string ();
    // mkdtemp writes the final name over the X characters in place, so dir is taken from the
    // string only after this call.
    ASSERT_NE (mkdtemp (pattern.data ()), nullptr);
    const fs::path dir = pattern;
    fs::create_directories (dir / "Resources");
    std::ofstream (dir / "Resources" / "pop.xml") << fontDocument ();
    const std::string good =
        "<emitter><emission><per_second value=\"1000\"/></emission><particle><life_time min=\"1\" max=\"1\"/>"
        "<speed min=\"10\" max=\"30\"/><spin min=\"-90\" max=\"90\"/></particle></emitter>";
    // odd has an unknown type, bare has no look, and the second zeta is a duplicate of another
    // type. Three effects remain.
    std::ofstream (dir / "fx.xml")
        << "<fx>"
           "<e name=\"zeta\"><system type=\"sprite\" loop=\"1\" count_max=\"3\"/>" + good + "<texture/></e>"
           "<e name=\"odd\"><system type=\"smoke\"/>" + good + "<texture/></e>"
           "<e name=\"bare\"><system type=\"sprite\"/>" + good + "</e>"
           "<e name=\"alpha\"><system type=\"font\" loop=\"1\" count_max=\"2\"/>" + good + "<font xml=\"pop.xml\"/></e>"
           "<e name=\"zeta\"><system type=\"font\"/>" + good + "<font xml=\"pop.xml\"/></e>"
           "<e name=\"Mid\"><system type=\"sprite\"/>" + good + "<texture/></e>"
           "</fx>";

    const ToolRun list = runIn (dir.string (), "list fx.xml");
    EXPECT_EQ (list.status, 0);
    // Names sort by character code, so the capital M of Mid comes before alpha.
    EXPECT_EQ (list.out, "Mid sprite\nalpha font\nzeta sprite\n");

    // The options stand before, between and after the positional arguments to show that their
    // order is free. Running the same seed twice must print the same text.
    const std::string simulate = "simulate --dt 0.0166667 fx.xml --frames 4 zeta --seed 7";
    const ToolRun first = runIn (dir.string (), simulate);
    const ToolRun second = runIn (dir.string (), simulate);
    EXPECT_EQ (first.status, 0);
    EXPECT_EQ (first.out, second.out);
    // The rate of 1000 a second is held to one birth a frame, and count_max stops the growth at 3.
    // Each sprite adds four vertices.
    EXPECT_EQ (linesStarting (first.out, "frame "),
               (std::vector<std::string> {"frame 1 live 1 running 1 draws 1 vertices 4",
                                          "frame 2 live 2 running 1 draws 1 vertices 8",
                                          "frame 3 live 3 running 1 draws 1 vertices 12",
                                          "frame 4 live 3 running 1 draws 1 vertices 12"}));
    const std::vector<std::string> records = linesStarting (first.out, "p ");
    // One record per live particle per frame: 1 + 2 + 3 + 3 = 9.
    ASSERT_EQ (records.size (), 9u);
    int numbers = 0;
    for (char c : records.back ())
        numbers += c == ' ';
    EXPECT_EQ (numbers, 35) << "the index and 34 fields: " << records.back ();
    EXPECT_EQ (records[0].compare (0, 6, "p 0 1 "), 0) << records[0];

    // The shell quotes keep the text in one piece. Six characters of four vertices for two
    // particles make 48.
    const ToolRun text = runIn (dir.string (), "simulate fx.xml alpha --frames 5 --text '%s%n%d'");
    EXPECT_EQ (text.status, 0);
    EXPECT_EQ (linesStarting (text.out, "frame 5 "),
               (std::vector<std::string> {"frame 5 live 2 running 1 draws 1 vertices 48"}));

    // Status 2 covers a rejected effect, an option without its value, a negative frame count, an
    // unreadable file and an option that list does not take.
    EXPECT_EQ (runIn (dir.string (), "simulate fx.xml odd").status, 2);
    EXPECT_EQ (runIn (dir.string (), "simulate fx.xml zeta --frames").status, 2);
    EXPECT_EQ (runIn (dir.string (), "simulate fx.xml zeta --frames -1").status, 2);
    EXPECT_EQ (runIn (dir.string (), "list missing.xml").status, 2);
    EXPECT_EQ (runIn (dir.string (), "list fx.xml --seed 1").status, 2);

    // The error_code overload does not throw, so a failed cleanup cannot fail the test.
    std::error_code error;
    fs::remove_all (dir, error);
}
