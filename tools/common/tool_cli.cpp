/*
 * Gives command-line tools their verb dispatch, error reports, seed parsing and whole-file access.
 * The reporting functions return the exit status, so a caller can report and return in one
 * statement. runToolVerb falls back on toolUsage, and runGuarded turns an exception into the
 * failure status. readSeed and the file functions print nothing and leave the message to the
 * caller.
 */
#include "tools/common/tool_cli.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include <sys/stat.h>

int ZEK::toolFail (const char* tool, const std::string& file, const std::string& what, int code)
{
    std::fprintf (stderr, "%s: %s: %s (result %d)\n", tool, file.c_str (), what.c_str (), code);
    return kToolFailure;
}

int ZEK::toolFail (const char* tool, const std::string& file, const std::string& what)
{
    std::fprintf (stderr, "%s: %s: %s\n", tool, file.c_str (), what.c_str ());
    return kToolFailure;
}

int ZEK::toolUsage (const char* usage)
{
    std::fputs (usage, stderr);
    return kToolUsage;
}

int ZEK::runGuarded (const char* tool, const char* where, const std::function<int ()>& body)
{
    // Catches std::exception and what derives from it, std::bad_alloc included; anything else
    // passes through to the caller.
    try
    {
        return body ();
    }
    catch (const std::exception& e)
    {
        const std::string what = std::string ("damaged data: ") + e.what ();
        // toolFail takes a std::string, which must not be built from a null pointer.
        if (where == nullptr)
        {
            std::fprintf (stderr, "%s: %s\n", tool, what.c_str ());
            return kToolFailure;
        }
        return toolFail (tool, where, what);
    }
}

int ZEK::runToolVerb (int argc, char** argv, const char* usage, std::initializer_list<ToolVerb> verbs)
{
    // The verb's function sees neither the program name nor the verb: "tool check DIR" reaches it
    // as argc 1 with argv[0] "DIR".
    if (argc >= 2)
        for (const ToolVerb& verb : verbs)
            if (std::strcmp (argv[1], verb.name) == 0)
                return verb.run (argc - 2, argv + 2);
    return toolUsage (usage);
}

bool ZEK::readSeed (const char* text, uint32_t& seed)
{
    // strtoull alone would take blanks, a sign or an empty text.
    if (!text || *text < '0' || *text > '9')
        return false;
    char* end = nullptr;
    // strtoull sets errno on overflow but does not clear it on success, so an old value would look
    // like a failure.
    errno = 0;
    const unsigned long long value = std::strtoull (text, &end, 10);
    // "12x" stops at the "x", and 4294967296 parses well but does not fit the seed.
    if (errno != 0 || *end != 0 || value > 0xFFFFFFFFull)
        return false;
    seed = uint32_t (value);
    return true;
}

bool ZEK::readWholeFile (const std::string& path, std::vector<unsigned char>& bytes)
{
    struct stat info;
    // Turns away directories, pipes and devices; stat follows links, so a link to a regular file
    // passes.
    if (stat (path.c_str (), &info) != 0 || !S_ISREG (info.st_mode))
        return false;
    std::FILE* file = std::fopen (path.c_str (), "rb");
    if (!file)
        return false;
    // A file that cannot be opened leaves bytes alone; after a read error it holds the part read
    // so far.
    bytes.clear ();
    unsigned char chunk[65536];
    size_t got;
    while ((got = std::fread (chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert (bytes.end (), chunk, chunk + got);
    bool ok = !std::ferror (file);
    std::fclose (file);
    return ok;
}

bool ZEK::writeWholeFile (const std::string& path, const void* data, size_t size)
{
    std::FILE* file = std::fopen (path.c_str (), "wb");
    if (!file)
        return false;
    bool ok = std::fwrite (data, 1, size, file) == size;
    // fclose stands first so that it runs even after a short write. It also flushes the buffer, so
    // a full disk may show up only here.
    ok = std::fclose (file) == 0 && ok;
    return ok;
}
