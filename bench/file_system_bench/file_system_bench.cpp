// Timings of the file layer (run by hand; bench/zip_peer.sh puts the zip pass
// beside the standard unzip tool on the same archive).
//
//   ZipPass          every entry of a 1,000-entry archive (1 KiB each,
//                    deflated, every other one encrypted) loaded once through
//                    loadResource, in listing order
//   PackedLoad       a 16 MiB packed file through loadResource
//   PackedFromMemory the same file's bytes read plus lzo1x_decompress_safe of
//                    its stream from memory: the floor for PackedLoad
//
// Options before the benchmark's own:
//   --make-archive FILE  writes the generated archive to FILE and exits
//   --archive FILE       times ZipPass over FILE instead of a generated one
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>
#include <lzo/lzo1x.h>

#include "engine/io/file_system.h"
#include "tools/common/packed_writer.h"
#include "tools/common/tool_cli.h"
#include "tools/common/zip_writer.h"

namespace fs = std::filesystem;

namespace
{
// Given to unzip on its command line by zip_peer.sh, so not the engine's own.
const char* const kBenchPassword = "bench-password";
const char* const kArchiveGroup = "bench_archive";
const char* const kPackedName = "bench_packed";
std::string g_root;
std::string g_givenArchive;

std::string sampleText (size_t size, unsigned seed)
{
    static const char* const words[] = {"card ", "pile ", "stock ", "joker ", "level ", "pack\n", "score "};
    std::string text;
    unsigned state = seed * 2654435761u + 1;
    while (text.size () < size)
    {
        state = state * 1103515245u + 12345u;
        text += words[(state >> 16) % 7];
        text += char ('a' + (state >> 8) % 26);
    }
    text.resize (size);
    return text;
}

bool makeArchive (const std::string& path)
{
    ZipWriter writer;
    if (!writer.open (path))
        return false;
    for (int i = 0; i < 1000; ++i)
    {
        char name[32];
        std::snprintf (name, sizeof name, "entry_%04d.txt", i);
        std::string data = sampleText (1024, unsigned (i + 1));
        if (!writer.add (name, data.data (), data.size (), true, i % 2 ? kBenchPassword : ""))
            return false;
    }
    return writer.close ();
}

void removeRoot ()
{
    std::error_code error;
    fs::remove_all (g_root, error);
}

// Starts the file system in a temporary folder.
ZCFileSystem* fileSystem ()
{
    static ZCFileSystem* files = [] {
        char pattern[] = "/tmp/zc_fs_bench_XXXXXX";
        if (!mkdtemp (pattern))
            std::abort ();
        g_root = pattern;
        std::atexit (removeRoot);
        fs::current_path (g_root);
        return ZCFileSystem::instance ();
    }();
    return files;
}

void ZipPass (benchmark::State& state)
{
    ZCFileSystem* files = fileSystem ();
    std::string archive = std::string (files->getResourcesDir ()) + kArchiveGroup;
    if (!fs::exists (archive))
    {
        if (!g_givenArchive.empty ())
            fs::copy_file (g_givenArchive, archive);
        else if (!makeArchive (archive))
            state.SkipWithError ("cannot write the archive");
        // A shipped data set is old: the file layer keeps such archives open.
        fs::last_write_time (archive, fs::file_time_type::clock::now () - std::chrono::hours (1));
    }
    std::deque<std::string> names;
    files->listZip (archive.c_str (), names);
    uint64_t bytes = 0;
    for (auto _ : state)
    {
        for (const std::string& name : names)
        {
            ZCResource record;
            record.name = name;
            record.path = kArchiveGroup;
            record.password = kBenchPassword;
            if (files->loadResource (record) != 1)
            {
                state.SkipWithError ("an entry did not load");
                return;
            }
            bytes += record.size;
            files->freeResource (record);
        }
    }
    state.SetItemsProcessed (int64_t (state.iterations ()) * int64_t (names.size ()));
    state.SetBytesProcessed (int64_t (bytes));
}
BENCHMARK (ZipPass)->Unit (benchmark::kMillisecond);

// A 16 MiB packed file of compressible data, made once.
const std::string& packedPath ()
{
    static const std::string path = [] {
        std::string data = sampleText (16u << 20, 99);
        std::vector<unsigned char> packed;
        if (!ZEK::packBytes (data.data (), data.size (), packed))
            std::abort ();
        std::string file = std::string (fileSystem ()->getResourcesDir ()) + kPackedName;
        if (!ZEK::writeWholeFile (file, packed.data (), packed.size ()))
            std::abort ();
        return file;
    }();
    return path;
}

void PackedLoad (benchmark::State& state)
{
    packedPath ();
    for (auto _ : state)
    {
        ZCResource record;
        record.name = kPackedName;
        if (fileSystem ()->loadResource (record) != 1)
        {
            state.SkipWithError ("the packed file did not load");
            return;
        }
        benchmark::DoNotOptimize (record.handle);
        fileSystem ()->freeResource (record);
    }
    state.SetBytesProcessed (int64_t (state.iterations ()) * (16 << 20));
}
BENCHMARK (PackedLoad)->Unit (benchmark::kMillisecond);

void PackedFromMemory (benchmark::State& state)
{
    const std::string& path = packedPath ();
    if (lzo_init () != LZO_E_OK)
        std::abort ();
    for (auto _ : state)
    {
        std::vector<unsigned char> bytes;
        if (!ZEK::readWholeFile (path, bytes) || bytes.size () < 10)
            std::abort ();
        uint32_t size = uint32_t (bytes[6]) | uint32_t (bytes[7]) << 8 | uint32_t (bytes[8]) << 16 | uint32_t (bytes[9]) << 24;
        std::unique_ptr<unsigned char[]> out (new unsigned char[size + 1]);
        lzo_uint produced = size;
        if (lzo1x_decompress_safe (bytes.data () + 10, bytes.size () - 10, out.get (), &produced, nullptr) != LZO_E_OK)
            std::abort ();
        benchmark::DoNotOptimize (out.get ());
    }
    state.SetBytesProcessed (int64_t (state.iterations ()) * (16 << 20));
}
BENCHMARK (PackedFromMemory)->Unit (benchmark::kMillisecond);
}

int main (int argc, char** argv)
{
    std::vector<char*> rest {argv[0]};
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp (argv[i], "--make-archive") == 0 && i + 1 < argc)
            return makeArchive (argv[i + 1]) ? 0 : 1;
        if (std::strcmp (argv[i], "--archive") == 0 && i + 1 < argc)
            g_givenArchive = fs::absolute (argv[++i]).string ();
        else
            rest.push_back (argv[i]);
    }
    int count = int (rest.size ());
    benchmark::Initialize (&count, rest.data ());
    if (benchmark::ReportUnrecognizedArguments (count, rest.data ()))
        return 2;
    benchmark::RunSpecifiedBenchmarks ();
    benchmark::Shutdown ();
    return 0;
}
