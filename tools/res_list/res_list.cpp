// res_list: looks into a resources folder the way the engine does.
//
//   res_list [-C DIR] [--password TEXT] list [GROUP]
//       one name a line: the resources folder's files (no GROUP, or ""), a
//       folder group's files, or an archive group's entries in archive order
//   res_list [-C DIR] [--password TEXT] cat GROUP ENTRY
//       exactly the entry's bytes on stdout (GROUP "" is the resources folder)
//
// DIR (default: the current directory) is the starting directory whose
// Resources/ the file layer uses. The password defaults to the engine's
// archive password; --password '' means none. Entry names are only compared,
// never used to make files.
//
// Exit status: 0 success, 1 failure (stderr names the file and the engine's
// result code, stdout stays empty), 2 wrong usage.
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/io/archive_password.h"
#include "engine/io/file_system.h"
#include "engine/io/resource.h"
#include "tools/common/tool_cli.h"

namespace
{
const char* const kTool = "res_list";
const char* const kUsage =
    "usage: res_list [-C DIR] [--password TEXT] list [GROUP]\n"
    "       res_list [-C DIR] [--password TEXT] cat GROUP ENTRY\n";

int list (const std::string& group)
{
    ZCFileSystem* files = ZCFileSystem::instance ();
    std::string source = std::string (files->getResourcesDir ()) + group;
    std::deque<std::string> names;
    switch (files->getPathKind (source.c_str ()))
    {
    case 2:
        files->listFolder (source.c_str (), names, 0, "*");
        break;
    case 1:
    {
        int signature = files->getFileSignature (source.c_str ());
        if (signature != ZCFileSystem::kZipSignature)
            return ZEK::toolFail (kTool, source, "not a zip archive", signature);
        files->listZip (source.c_str (), names);
        break;
    }
    default:
        return ZEK::toolFail (kTool, source, "no such group", -1);
    }
    for (const std::string& name : names)
        std::printf ("%s\n", name.c_str ());
    return std::fflush (stdout) == 0 ? ZEK::kToolSuccess : ZEK::toolFail (kTool, "stdout", "cannot be written");
}

int cat (const std::string& group, const std::string& entry, const std::string& password)
{
    ZCFileSystem* files = ZCFileSystem::instance ();
    ZCResource record;
    record.name = entry;
    record.path = group;
    record.password = password;
    int result = files->loadResource (record);
    if (result != 1)
        return ZEK::toolFail (kTool, std::string (files->getResourcesDir ()) + group,
                              "entry \"" + entry + "\" cannot be loaded", result);
    bool written = std::fwrite (record.handle, 1, record.size, stdout) == record.size;
    files->freeResource (record);
    if (!written || std::fflush (stdout) != 0)
        return ZEK::toolFail (kTool, "stdout", "cannot be written");
    return ZEK::kToolSuccess;
}
}

int main (int argc, char** argv)
{
    std::string startDir;
    std::string password = ZEK::kDefaultArchivePassword;
    int i = 1;
    for (; i < argc && argv[i][0] == '-'; ++i)
    {
        if (std::strcmp (argv[i], "-C") == 0 && i + 1 < argc)
            startDir = argv[++i];
        else if (std::strcmp (argv[i], "--password") == 0 && i + 1 < argc)
            password = argv[++i];
        else
            return ZEK::toolUsage (kUsage);
    }
    if (i >= argc)
        return ZEK::toolUsage (kUsage);
    std::string command = argv[i++];
    int rest = argc - i;
    bool isList = command == "list" && rest <= 1;
    bool isCat = command == "cat" && rest == 2;
    if (!isList && !isCat)
        return ZEK::toolUsage (kUsage);

    if (!startDir.empty ())
    {
        std::error_code error;
        std::filesystem::current_path (startDir, error);
        if (error)
            return ZEK::toolFail (kTool, startDir, "cannot change into it");
    }
    if (isList)
        return list (rest == 1 ? argv[i] : "");
    return cat (argv[i], argv[i + 1], password);
}
