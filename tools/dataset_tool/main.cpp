// dataset_tool: checks a Resources folder the way the game will mount it,
// and draws one level of it as a new player would first see it.
//
//   dataset_tool check DIR
//   dataset_tool preview DIR LEVEL OUT [--edition NAME]
//   dataset_tool packs DIR [--inapp TEXT] [--players FOLDER] [--password TEXT] [--edition NAME]
//
// DIR is the folder that holds Resources/.
#include <cstring>

#include "tools/common/tool_cli.h"
#include "tools/dataset_tool/check.h"
#include "tools/dataset_tool/packs_verb.h"
#include "tools/dataset_tool/preview.h"

namespace
{
const char kUsage[] =
    "usage: dataset_tool check DIR\n"
    "       dataset_tool preview DIR LEVEL OUT [--edition NAME]\n"
    "       dataset_tool packs DIR [--inapp TEXT] [--players FOLDER] [--password TEXT] [--edition NAME]\n";
}

int main (int argc, char** argv)
{
    if (argc < 2)
        return ZEK::toolUsage (kUsage);
    if (std::strcmp (argv[1], "check") == 0)
        return runCheck (argc - 2, argv + 2);
    if (std::strcmp (argv[1], "preview") == 0)
        return runPreview (argc - 2, argv + 2);
    if (std::strcmp (argv[1], "packs") == 0)
        return runPacks (argc - 2, argv + 2);
    return ZEK::toolUsage (kUsage);
}
