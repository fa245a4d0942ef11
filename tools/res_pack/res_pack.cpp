// res_pack: makes the packed files and zip archives of the resources folder.
//
//   res_pack pack IN OUT      IN in the packed form (read back by the engine)
//   res_pack unpack IN OUT    the data of IN as the engine reads it (packed or raw)
//   res_pack zip [--store] [--encrypt] [--password TEXT] ARCHIVE FILE...
//       a new archive with each FILE stored under the name given, deflated
//       unless --store; --encrypt encrypts every entry with TEXT or else the
//       engine's default archive password.
//
// Exit status: 0 success, 1 failure (stderr says which file), 2 wrong usage.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/io/archive_password.h"
#include "engine/io/packed_file.h"
#include "engine/io/resource_limits.h"
#include "tools/common/packed_writer.h"
#include "tools/common/tool_cli.h"
#include "tools/common/zip_writer.h"

namespace
{
const char* const kTool = "res_pack";
const char* const kUsage =
    "usage: res_pack pack IN OUT\n"
    "       res_pack unpack IN OUT\n"
    "       res_pack zip [--store] [--encrypt] [--password TEXT] ARCHIVE FILE...\n";

int pack (const std::string& in, const std::string& out)
{
    std::vector<unsigned char> bytes;
    if (!ZEK::readWholeFile (in, bytes))
        return ZEK::toolFail (kTool, in, "cannot be read");
    std::vector<unsigned char> packed;
    if (!ZEK::packBytes (bytes.data (), bytes.size (), packed))
        return ZEK::toolFail (kTool, in, "cannot be packed (too large?)");
    if (!ZEK::writeWholeFile (out, packed.data (), packed.size ()))
        return ZEK::toolFail (kTool, out, "cannot be written");
    return ZEK::kToolSuccess;
}

int unpack (const std::string& in, const std::string& out)
{
    ZCPackedFile file;
    if (!file.open (in.c_str ()))
        return ZEK::toolFail (kTool, in, "cannot be opened", -108);
    std::vector<unsigned char> bytes (size_t (file.getFileLength ()) + 1);
    if (!file.read (bytes.data ()))
        return ZEK::toolFail (kTool, in, "cannot be read or unpacked", -109);
    file.close ();
    if (!ZEK::writeWholeFile (out, bytes.data (), bytes.size () - 1))
        return ZEK::toolFail (kTool, out, "cannot be written");
    return ZEK::kToolSuccess;
}

int zip (int argc, char** argv)
{
    bool deflate = true;
    bool encrypt = false;
    std::string password = ZEK::kDefaultArchivePassword;
    int i = 0;
    for (; i < argc && argv[i][0] == '-'; ++i)
    {
        if (std::strcmp (argv[i], "--store") == 0)
            deflate = false;
        else if (std::strcmp (argv[i], "--encrypt") == 0)
            encrypt = true;
        else if (std::strcmp (argv[i], "--password") == 0 && i + 1 < argc)
            password = argv[++i];
        else
            return ZEK::toolUsage (kUsage);
    }
    if (argc - i < 2)
        return ZEK::toolUsage (kUsage);
    if (encrypt && password.empty ())
        return ZEK::toolUsage ("res_pack: --encrypt needs a non-empty password\n");
    std::string archive = argv[i++];
    for (int f = i; f < argc; ++f)
        if (argv[f][0] == '\0' || argv[f][0] == '/')
            return ZEK::toolUsage ("res_pack: entry names are relative paths\n");

    ZipWriter writer;
    if (!writer.open (archive))
        return ZEK::toolFail (kTool, archive, "cannot be created");
    for (; i < argc; ++i)
    {
        std::vector<unsigned char> bytes;
        if (!ZEK::readWholeFile (argv[i], bytes))
        {
            writer.close ();
            std::remove (archive.c_str ());
            return ZEK::toolFail (kTool, argv[i], "cannot be read");
        }
        if (!writer.add (argv[i], bytes.data (), bytes.size (), deflate, encrypt ? password : std::string ()))
        {
            writer.close ();
            std::remove (archive.c_str ());
            return ZEK::toolFail (kTool, archive, std::string ("cannot add ") + argv[i]);
        }
    }
    if (!writer.close ())
    {
        std::remove (archive.c_str ());
        return ZEK::toolFail (kTool, archive, "cannot be written");
    }
    return ZEK::kToolSuccess;
}
}

int main (int argc, char** argv)
{
    if (argc < 2)
        return ZEK::toolUsage (kUsage);
    std::string command = argv[1];
    if (command == "pack" && argc == 4)
        return pack (argv[2], argv[3]);
    if (command == "unpack" && argc == 4)
        return unpack (argv[2], argv[3]);
    if (command == "zip")
        return zip (argc - 2, argv + 2);
    return ZEK::toolUsage (kUsage);
}
