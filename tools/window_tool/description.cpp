#include "tools/window_tool/description.h"

#include <vector>

#include "tools/common/tool_cli.h"

bool parseToolArguments (int argc, char** argv, ZS_WINDOW_TOOL_ARGUMENTS& args)
{
    std::vector<std::string> operands;
    for (int i = 0; i < argc; ++i)
    {
        const std::string arg = argv[i];
        auto value = [&] (std::string& out) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0')
                return false;
            out = argv[++i];
            return true;
        };
        if (arg == "--file")
        {
            if (!args.file.empty () || !value (args.file))
                return false;
        }
        else if (arg == "--mount")
        {
            std::string group;
            if (!value (group))
                return false;
            args.options.mounts.push_back (group);
        }
        else if (arg == "--strings")
        {
            if (!args.options.strings.empty () || !value (args.options.strings))
                return false;
        }
        else if (arg == "--set")
        {
            if (args.setGiven || !value (args.set))
                return false;
            args.setGiven = true;
        }
        else if (arg == "--gl")
            args.options.gl = true;
        else if (arg.size () > 1 && arg[0] == '-')
            return false;
        else
            operands.push_back (arg);
    }
    // DIR SCRIPT with --file, DIR DESCRIPTION SCRIPT without.
    if (operands.size () != (args.file.empty () ? 3u : 2u))
        return false;
    args.options.dir = operands[0];
    if (args.file.empty ())
        args.description = operands[1];
    args.script = operands.back ();
    return !args.options.dir.empty () && !args.script.empty ();
}

bool ZCToolDescription::readFile (const char* tool, const ZS_WINDOW_TOOL_ARGUMENTS& args)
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

bool ZCToolDescription::acquire (const char* tool, const ZS_WINDOW_TOOL_ARGUMENTS& args)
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

pugi::xml_node ZCToolDescription::root () const
{
    return resource ? resource->root () : fileDocument.document_element ();
}
