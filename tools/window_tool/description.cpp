/*
 * Turns a command line into options and operands, then brings up the description and the session
 * it is shown in. Parsing fills WindowToolArguments, whose file member steers the rest: if it is
 * empty the description is a repository resource, otherwise a document read from disk.
 * DescriptionRun::start relies on that split, calling both readFile and acquire and letting the
 * one that does not apply succeed without doing anything.
 */
#include "tools/window_tool/description.h"

#include <vector>

#include "tools/common/tool_cli.h"
#include "tools/common/headless/script.h"

bool scanToolArguments (int argc, char** argv, std::initializer_list<ToolValueOption> values,
                        WindowToolOptions& options, std::vector<std::string>& operands)
{
    for (int i = 0; i < argc; ++i)
    {
        const std::string arg = argv[i];
        // The next argument, which must be there and not empty.
        auto next = [&] (std::string& out) {
            // An empty value counts as missing, because an empty string later means the option was
            // not given. A value may itself begin with a dash: "--set --gl" sets the name "--gl".
            if (i + 1 >= argc || argv[i + 1][0] == '\0')
                return false;
            out = argv[++i];
            return true;
        };
        if (arg == "--gl")
        {
            options.gl = true;
            continue;
        }
        if (arg == "--mount")
        {
            std::string group;
            if (!next (group))
                return false;
            options.mounts.push_back (group);
            continue;
        }
        // A lone "-" is too short to be an option, so it becomes an operand and can stand for the
        // script.
        if (arg.size () > 1 && arg[0] == '-')
        {
            const ToolValueOption* option = nullptr;
            for (const ToolValueOption& o : values)
                if (arg == o.name)
                    option = &o;
            // A target that already holds text means a repeated option, so callers must pass empty
            // strings. The test comes before next, which would overwrite the first value.
            if (!option || !option->value->empty () || !next (*option->value))
                return false;
            continue;
        }
        operands.push_back (arg);
    }
    return true;
}

bool parseToolArguments (int argc, char** argv, WindowToolArguments& args)
{
    std::vector<std::string> operands;
    if (!scanToolArguments (argc, argv,
                            {{"--file", &args.file}, {"--strings", &args.options.strings}, {"--set", &args.set}},
                            args.options, operands))
        return false;
    args.setGiven = !args.set.empty ();
    // DIR SCRIPT with --file, DIR DESCRIPTION SCRIPT without.
    if (operands.size () != (args.file.empty () ? 3u : 2u))
        return false;
    args.options.dir = operands[0];
    if (args.file.empty ())
        args.description = operands[1];
    // The script is last in both forms: operand 1 with --file, operand 2 without.
    args.script = operands.back ();
    return !args.options.dir.empty () && !args.script.empty ();
}

bool ToolDescription::readFile (const char* tool, const WindowToolArguments& args)
{
    if (args.file.empty ())
        return true;
    const pugi::xml_parse_result parsed = fileDocument.load_file (args.file.c_str ());
    if (!parsed)
    {
        ZEK::toolFail (tool, args.file, std::string ("not XML: ") + parsed.description ());
        return false;
    }
    return true;
}

bool ToolDescription::acquire (const char* tool, const WindowToolArguments& args)
{
    if (!args.file.empty ())
        return true;
    resource = std::make_unique<XmlResource> (args.description);
    if (!resource->document)
    {
        ZEK::toolFail (tool, args.description, "missing or not XML");
        return false;
    }
    return true;
}

pugi::xml_node ToolDescription::root () const
{
    // Only acquire sets resource, and only without --file, so a null pointer means the file's
    // document.
    return resource ? resource->root () : fileDocument.document_element ();
}

int DescriptionRun::start (const char* tool, const WindowToolArguments& args)
{
    if (const int opened =
            scripted.open (tool, args.script, args.options, [&] { return description.readFile (tool, args); }))
        return opened;
    return description.acquire (tool, args) ? 0 : ZEK::kToolFailure;
}
