/*
 * Prepares the state a verb runs on and formats the records it prints. takeVerbOptions fills the
 * password and edition that VerbSession::open then reads to start the engine, mount the data and
 * register the session's own text table with gcServices. That registration is global, so the
 * session must outlive whatever uses the table. VerbLine gathers one record in memory and writes
 * it whole.
 */
#include "tools/dataset_tool/verb_setup.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/io/repository.h"
#include "game/app/services.h"
#include "tools/common/headless/game_resources.h"
#include "tools/common/headless/xml_resource.h"
#include "tools/common/tool_cli.h"

bool takeVerbOptions (std::vector<std::string>& args, VerbOptions& options)
{
    // Gathered apart so that a false return leaves args as it was, though options may already hold
    // a value.
    std::vector<std::string> rest;
    bool passwordGiven = false, editionGiven = false;
    for (size_t i = 0; i < args.size (); ++i)
    {
        const bool password = args[i] == "--password";
        if (!password && args[i] != "--edition")
        {
            rest.push_back (args[i]);
            continue;
        }
        // The value is taken as it stands: "--password --edition" makes "--edition" the password.
        bool& given = password ? passwordGiven : editionGiven;
        if (given || i + 1 >= args.size () || args[i + 1].empty ())
            return false;
        given = true;
        (password ? options.password : options.edition) = args[++i];
    }
    args = rest;
    return true;
}

// The table is a member and dies with the session, so the services must not keep its address. A
// different table registered since then is left in place.
VerbSession::~VerbSession ()
{
    if (gcServices::getTextTable () == &table)
        gcServices::setTextTable (nullptr);
}

int VerbSession::open (const char* tool, const VerbOptions& options)
{
    // Read before engine.open changes folder. On failure startDir stays empty and outsidePath
    // returns its argument unchanged.
    std::error_code ec;
    startDir = std::filesystem::current_path (ec).string ();
    std::string why;
    if (!engine.open (options.dir, why))
        return ZEK::toolFail (tool, options.dir, why);
    // Before anything is mounted: the archives' entries are listed with it.
    if (!options.password.empty ())
        engine.repository->archivePassword = options.password;

    StartupSettings settings;
    if (!mountStartupResources (settings, why))
        return ZEK::toolFail (tool, options.dir, why);
    editionName = options.edition.empty () ? settings.edition : options.edition;
    if (!selectEdition (editionName, why))
        return ZEK::toolFail (tool, options.dir, why);

    // Without the language's texts the descriptions stay unlocalised.
    XmlResource strings ("strings.xml");
    if (strings.document)
    {
        table.load (*strings.document, 0, 0);
        gcServices::setTextTable (&table);
    }
    return ZEK::kToolSuccess;
}

std::string VerbSession::outsidePath (const std::string& path) const
{
    // Joined by text alone, without touching the disk: from /work, "../a.xml" becomes "/a.xml".
    const std::filesystem::path p (path);
    if (p.is_absolute () || startDir.empty ())
        return path;
    return (std::filesystem::path (startDir) / p).lexically_normal ().string ();
}

VerbLine::VerbLine (const char* kind) : line (kind) {}

VerbLine::~VerbLine ()
{
    // Keeps a line that was printed explicitly from appearing twice.
    if (!printed)
        print ();
}

VerbLine& VerbLine::text (const char* key, const std::string& value)
{
    line += '\t';
    line += key;
    line += '=';
    line += value;
    return *this;
}

VerbLine& VerbLine::number (const char* key, long long value)
{
    // The longest value, -9223372036854775808, takes 20 characters and the terminator.
    char buffer[32];
    std::snprintf (buffer, sizeof buffer, "%lld", value);
    return text (key, buffer);
}

VerbLine& VerbLine::unsignedNumber (const char* key, unsigned long long value)
{
    char buffer[32];
    std::snprintf (buffer, sizeof buffer, "%llu", value);
    return text (key, buffer);
}

VerbLine& VerbLine::flag (const char* key, bool value)
{
    return text (key, value ? "1" : "0");
}

VerbLine& VerbLine::real (const char* key, double value)
{
    // Nine significant digits are enough to read a float back exactly; 0.1f prints as 0.100000001.
    char buffer[48];
    std::snprintf (buffer, sizeof buffer, "%.9g", value);
    return text (key, buffer);
}

VerbLine& VerbLine::size (const char* key, double x, double y)
{
    // Both numbers share one field, at six significant digits each.
    char buffer[64];
    std::snprintf (buffer, sizeof buffer, "%g %g", x, y);
    return text (key, buffer);
}

void VerbLine::print ()
{
    printed = true;
    std::printf ("%s\n", line.c_str ());
}
