// dataset_tool: checks a Resources folder the way the game will mount it,
// and draws one level of it as a new player would first see it.
//
//   dataset_tool check DIR
//   dataset_tool preview DIR LEVEL OUT [--edition NAME] [--moves LIST]
//   dataset_tool packs DIR [--inapp TEXT] [--players FOLDER] [--password TEXT] [--edition NAME]
//   dataset_tool trophies|store|services DIR ... (services_verbs.h)
//   dataset_tool settings DIR [--desktop W H] (settings_verb.h)
//
// DIR is the folder that holds Resources/.
#include "tools/common/tool_cli.h"
#include "tools/dataset_tool/check.h"
#include "tools/dataset_tool/packs_verb.h"
#include "tools/dataset_tool/preview.h"
#include "tools/dataset_tool/services_verbs.h"
#include "tools/dataset_tool/settings_verb.h"

namespace
{
const char kUsage[] =
    "usage: dataset_tool check DIR\n"
    "       dataset_tool preview DIR LEVEL OUT [--edition NAME] [--moves LIST]\n"
    "       dataset_tool packs DIR [--inapp TEXT] [--players FOLDER] [--password TEXT] [--edition NAME]\n"
    "       dataset_tool trophies DIR [TROPHY=TYPE:VALUE[:NAME]|reset]... [--password TEXT] [--edition NAME]\n"
    "       dataset_tool store DIR [NAME:COUNT|store.ITEM.PROPERTY]... [--password TEXT] [--edition NAME]\n"
    "       dataset_tool services DIR [--ads RESOURCE] [NAME]... [--password TEXT] [--edition NAME]\n"
    "       dataset_tool settings DIR [--desktop W H]\n";
}

int main (int argc, char** argv)
{
    return ZEK::runToolVerb (argc, argv, kUsage,
                             {{"check", runCheck}, {"preview", runPreview}, {"packs", runPacks},
                              {"trophies", runTrophies}, {"store", runStore}, {"services", runServices},
                              {"settings", runSettings}});
}
