// The command line every verb of window_tool shares, and the description it
// names: a resource of the data set or a file read before the file layer
// moves into Resources/.
#pragma once

#include <fstream>
#include <initializer_list>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "tools/common/headless/xml_resource.h"
#include "tools/window_tool/session.h"

struct WindowToolArguments
{
    WindowToolOptions options;
    std::string description; // a resource name
    std::string file;        // or a file on disk
    std::string script;      // "-": standard input
    std::string set;         // --set
    bool setGiven = false;
};

// A command line's options: each value option at most once ("--file PATH",
// a non-empty value), --mount any number of times, --gl; the rest are the
// operands. False for an option not named here.
struct ToolValueOption
{
    const char* name;
    std::string* value;
};
bool scanToolArguments (int argc, char** argv, std::initializer_list<ToolValueOption> values,
                        WindowToolOptions& options, std::vector<std::string>& operands);

// DIR (DESCRIPTION | --file PATH) SCRIPT [--mount GROUP]... [--strings
// RESOURCE] [--set NAME] [--gl]; false for anything else.
bool parseToolArguments (int argc, char** argv, WindowToolArguments& args);

// The description's document: read from disk (before open) or acquired from
// the repository (after), held while this lives.
class ToolDescription
{
public:
    // --file's document; false (the reason on stderr) when it is not XML.
    bool readFile (const char* tool, const WindowToolArguments& args);
    // The resource's document, unless a file was read; false (the reason on
    // stderr) when it is missing.
    bool acquire (const char* tool, const WindowToolArguments& args);
    pugi::xml_node root () const;

private:
    pugi::xml_document fileDocument;
    std::unique_ptr<XmlResource> resource;
};

// The run of a verb that shows one description: the description, then the
// script and the session (which goes before the description it was acquired
// on).
struct DescriptionRun
{
    ToolDescription description;
    ScriptSession scripted;

    // The script and a --file description read while paths are still the
    // caller's, the session opened, then the description acquired. 0, or the
    // status to end with.
    int start (const char* tool, const WindowToolArguments& args);
};
