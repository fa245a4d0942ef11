// What the verbs that load one of the game's catalogues share: their common
// options (--password, --edition), the headless engine on DIR with the data
// set mounted as the game mounts it at start-up, the edition and the text
// table in the services record, and the lines they print.
//
// A line is its kind, then TAB-separated key=value fields; values stand as
// they are (C locale), flags 0/1, reals "%.9g", sizes "%g %g".
#pragma once

#include <exception>
#include <string>
#include <vector>

#include "engine/data/text_table.h"
#include "tools/common/headless/headless_engine.h"
#include "tools/common/tool_cli.h"

struct VerbOptions
{
    std::string dir;      // holds Resources/
    std::string password; // the archive password; empty: the engine's default
    std::string edition;  // empty: game.plist's
};

// Takes "--password TEXT" and "--edition NAME" (each at most once, with a
// non-empty value) out of args and leaves the rest in order. False for a
// repeated or valueless one.
bool takeVerbOptions (std::vector<std::string>& args, VerbOptions& options);

class VerbSession
{
public:
    VerbSession () = default;
    // Takes the text table out of the services record before it goes.
    ~VerbSession ();
    VerbSession (const VerbSession&) = delete;
    VerbSession& operator= (const VerbSession&) = delete;

    // Remembers where the tool started, enters options.dir and starts the
    // engine with the archive password; mounts what the game mounts at
    // start-up, selects the edition into the services record and gives it
    // the language's text table. 0, or 1 with the reason on stderr.
    int open (const char* tool, const VerbOptions& options);

    // A path given on the command line, absolute as seen from where the tool
    // started (the file layer works inside Resources/ once open).
    std::string outsidePath (const std::string& path) const;

    // The edition's name, as selected.
    const std::string& edition () const { return editionName; }

    HeadlessEngine engine;
    ZCTextTable table;

private:
    std::string startDir;
    std::string editionName;
};

// One output line on stdout, written by print (or the destructor when
// print was not called).
class VerbLine
{
public:
    explicit VerbLine (const char* kind);
    ~VerbLine ();
    VerbLine (const VerbLine&) = delete;
    VerbLine& operator= (const VerbLine&) = delete;

    VerbLine& text (const char* key, const std::string& value);
    VerbLine& number (const char* key, long long value);
    VerbLine& unsignedNumber (const char* key, unsigned long long value);
    VerbLine& flag (const char* key, bool value);
    VerbLine& real (const char* key, double value);
    VerbLine& size (const char* key, double x, double y);
    void print ();

private:
    std::string line;
    bool printed = false;
};
