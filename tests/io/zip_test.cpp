/*
 * Builds small zip archives on disk, damages or replaces some of them, and checks what the
 * engine's file system lists and loads from them. A ScratchGroup gives a path for writing and a
 * name for loading; iotest::makeZip or writeZeros makes the archive, patchEntry may alter its
 * headers afterwards, and iotest::load brings back a result code with the bytes. The codes
 * expected are 1 for success, -1 for an archive or entry that is not found, -108 for an empty
 * password or headers that disagree, and -109 for a wrong password, damaged data or a refused
 * size.
 */
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <minizip/zip.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include "engine/io/file_system.h"
#include "engine/io/resource_limits.h"
#include "engine/io/zip_reader.h"
#include "tests/io/io_test_support.h"

namespace fs = std::filesystem;
using iotest::fileSystem;
using iotest::ScratchGroup;

namespace
{
// Some tests pass it for plain entries too, whose result must not depend on it.
const std::string kPassword = "right password";

// A file that is missing or is no zip gives an empty list, with no error to tell it from an empty
// archive.
std::deque<std::string> listZip (const std::string& path)
{
    std::deque<std::string> names;
    fileSystem ()->listZip (path.c_str (), names);
    return names;
}

// A 32-bit field of an entry, by its offset in the local header and in the
// central-directory record (minizip refuses entries whose two disagree).
struct Field
{
    // Both offsets count from the first byte of the record's signature, which is where the
    // searches in patchEntry land.
    size_t local;
    size_t central;
};
// The central record holds one more two-byte field ahead of these, so its offsets are 2 higher: 14
// becomes 16 and 22 becomes 24.
constexpr Field kCrc {14, 16};
constexpr Field kUncompressedSize {22, 24};

// Zip headers are little-endian, so the value is read and written lowest byte first, whatever the
// machine's own order. The caller must make sure that four bytes exist from at onwards, since the
// indexing is unchecked.
uint32_t changeAt (std::string& bytes, size_t at, const std::function<uint32_t (uint32_t)>& change)
{
    uint32_t value = 0;
    // The bytes 78 56 34 12 give 0x12345678. Without the cast to uint8_t, a byte of 0x80 or more
    // could be sign-extended and set all the bits above it.
    for (int i = 0; i < 4; ++i)
        value |= uint32_t (uint8_t (bytes[at + size_t (i)])) << (8 * i);
    value = change (value);
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t (i)] = char (value >> (8 * i));
    return value;
}

// Changes a field of the archive's first entry, in the central directory
// and, unless centralOnly, in the local header too.
void patchEntry (const std::string& path, Field field, const std::function<uint32_t (uint32_t)>& change,
                 bool centralOnly = false)
{
    std::string bytes = iotest::readFile (path);
    size_t local = bytes.find (std::string ("PK\3\4", 4));
    // The first match is taken, so the entry's name and data must not contain these four bytes.
    size_t central = bytes.find (std::string ("PK\1\2", 4));
    // A failed ASSERT leaves this helper only; the calling test goes on with the file unpatched.
    ASSERT_NE (local, std::string::npos);
    ASSERT_NE (central, std::string::npos);
    // When both copies get the same change the headers still agree, so a load gets past that
    // comparison and has to fail on the value itself.
    changeAt (bytes, central + field.central, change);
    if (!centralOnly)
        changeAt (bytes, local + field.local, change);
    // The patched bytes have the same length as before, so the offsets stored in the archive stay
    // right.
    iotest::writeFile (path, bytes);
}

// An archive with one deflated entry of size zero bytes, written a chunk at a
// time so that neither the data nor the archive is ever held whole.
void writeZeros (const std::string& path, const char* name, uint64_t size)
{
    zipFile archive = zipOpen64 (path.c_str (), APPEND_STATUS_CREATE);
    ASSERT_NE (archive, nullptr) << path;
    zip_fileinfo info {};
    // The last argument, 0, asks for no zip64 block in the local header, so size has to stay below
    // 4 GiB.
    ASSERT_EQ (zipOpenNewFileInZip64 (archive, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                      Z_BEST_SPEED, 0),
               ZIP_OK);
    const std::vector<char> chunk (1 << 20, 0);
    // The last piece may be short: 2.5 MiB goes out as 1 MiB, 1 MiB and 512 KiB. A size of 0 skips
    // the loop and leaves an empty entry.
    for (uint64_t left = size; left > 0;)
    {
        const unsigned n = static_cast<unsigned> (std::min<uint64_t> (left, chunk.size ()));
        ASSERT_EQ (zipWriteInFileInZip (archive, chunk.data (), n), ZIP_OK);
        left -= n;
    }
    // Closing the entry flushes the deflate stream and settles its CRC and sizes; zipClose then
    // writes the central directory, without which a reader finds no entries.
    ASSERT_EQ (zipCloseFileInZip (archive), ZIP_OK);
    ASSERT_EQ (zipClose (archive, nullptr), ZIP_OK);
}

// The process's peak resident size in KiB, from here on: the high-water mark
// is reset to the present size where the system allows it.
struct PeakResident
{
    PeakResident () { std::ofstream ("/proc/self/clear_refs") << "5"; }
    static long now ()
    {
        // The line "VmHWM:    5120 kB" gives 5120: substr drops the six characters of the label,
        // and stol skips the blanks and stops at the unit.
        std::ifstream status ("/proc/self/status");
        for (std::string line; std::getline (status, line);)
            if (line.rfind ("VmHWM:", 0) == 0)
                return std::stol (line.substr (6));
        // Reached when the status file cannot be opened or has no such line, as the loop then ends
        // without returning.
        rusage usage {};
        getrusage (RUSAGE_SELF, &usage);
        return usage.ru_maxrss;
    }
    const long start = now ();
    long grown () const { return now () - start; }
};

bool haveZipTool ()
{
    // The shell's command -v looks the tool up without running it and exits with 0 when it is
    // found.
    return std::system ("command -v zip >/dev/null 2>&1") == 0;
}
}

// Every kind of entry read with every kind of password: the entry's own flag
// decides, so the result is always the exact bytes or an error, never garbage.
TEST (ZipArchive, PasswordMatrix)
{
    ScratchGroup archive;
    struct Kind
    {
        const char* name;
        bool deflate;
        bool encrypted;
    };
    const Kind kinds[] = {
        {"stored_encrypted", false, true},
        {"stored_plain", false, false},
        {"deflated_encrypted", true, true},
        {"deflated_plain", true, false},
    };
    std::vector<iotest::ZipEntry> entries;
    unsigned seed = 1;
    // The entries keep the order of kinds, so the checks below can take the expected bytes by the
    // same index k.
    for (const Kind& kind : kinds)
        entries.push_back ({kind.name, iotest::sampleText (3000, seed++), kind.deflate, kind.encrypted ? kPassword : ""});
    iotest::makeZip (archive.path (), entries);

    struct Password
    {
        const char* label;
        std::string text;
        // Holds for encrypted entries alone; a plain entry must give 1 with each of the passwords.
        int encryptedResult;
    };
    const Password passwords[] = {{"right", kPassword, 1}, {"wrong", "wrong password", -109}, {"empty", "", -108}};
    for (size_t k = 0; k < std::size (kinds); ++k)
        for (const Password& password : passwords)
        {
            iotest::Loaded loaded = iotest::load (archive.name (), kinds[k].name, password.text);
            int expected = kinds[k].encrypted ? password.encryptedResult : 1;
            EXPECT_EQ (loaded.result, expected) << kinds[k].name << " with the " << password.label << " password";
            if (expected == 1)
            {
                // Comparing inside EXPECT_TRUE keeps the 3000 bytes of data out of the message
                // when they differ.
                EXPECT_TRUE (loaded.bytes == entries[k].data) << kinds[k].name << " with the " << password.label << " password";
                EXPECT_TRUE (loaded.terminated);
            }
            else
            {
                EXPECT_TRUE (loaded.untouched) << kinds[k].name << " with the " << password.label << " password";
            }
        }
}

// Archives from the standard zip tool: encrypted entries carry the sizes after
// the data (flag bit 3), so their check byte comes from the entry's time.
TEST (ZipArchive, ReadsArchivesOfTheZipTool)
{
    if (!haveZipTool ())
        GTEST_SKIP () << "the zip tool is not installed";
    ScratchGroup work;
    // Here the scratch path is a folder, with the archive inside it, so the group is loaded as the
    // scratch name plus "/group".
    fs::create_directory (work.path ());
    const std::string dir = work.path ();
    const std::string stored = iotest::sampleText (2000, 11);
    const std::string deflated = iotest::sampleText (5000, 12);
    iotest::writeFile (dir + "/stored.txt", stored);
    iotest::writeFile (dir + "/deflated.txt", deflated);
    iotest::writeFile (dir + "/plain.txt", deflated);
    // Each command changes into the folder first, because zip stores names as they are given; this
    // way the entries carry no folder part.
    std::string zip = "cd '" + dir + "' && zip -q -X";
    // The runs add to one archive, as zip puts ".zip" after the name and updates a file that
    // exists. Each entry thus gets its own options: -0 stores, -9 deflates, -P encrypts. The order
    // of the runs is the order expected from the listing.
    ASSERT_EQ (std::system ((zip + " -0 -P pw group stored.txt").c_str ()), 0);
    ASSERT_EQ (std::system ((zip + " -9 -P pw group deflated.txt").c_str ()), 0);
    ASSERT_EQ (std::system ((zip + " -9 group plain.txt").c_str ()), 0);
    // A group has no ".zip" ending.
    fs::rename (dir + "/group.zip", dir + "/group");
    const std::string group = work.name () + "/group";

    EXPECT_EQ (listZip (dir + "/group"), (std::deque<std::string> {"stored.txt", "deflated.txt", "plain.txt"}));
    EXPECT_EQ (iotest::load (group, "stored.txt", "pw").bytes, stored);
    EXPECT_EQ (iotest::load (group, "deflated.txt", "pw").bytes, deflated);
    EXPECT_EQ (iotest::load (group, "plain.txt", "pw").bytes, deflated);
    for (const char* password : {"wrong", ""})
    {
        // An empty string has its terminator at index 0, which picks -108.
        int expected = password[0] ? -109 : -108;
        EXPECT_EQ (iotest::load (group, "stored.txt", password).result, expected) << password;
        EXPECT_EQ (iotest::load (group, "deflated.txt", password).result, expected) << password;
        EXPECT_EQ (iotest::load (group, "plain.txt", password).bytes, deflated) << password;
    }
}

TEST (ZipArchive, ListingKeepsArchiveOrderAndCutsLongNames)
{
    ScratchGroup archive;
    // With the 260-byte limit named below, the cut keeps the 150 a's, the slash and 109 b's.
    const std::string longName = std::string (150, 'a') + "/" + std::string (149, 'b'); // 300 bytes
    const std::string cut = longName.substr (0, ZCZipReader::kMaxNameLength);
    iotest::makeZip (archive.path (), {{"zeta.txt", "z", true, ""},
                                       {longName, "long", true, kPassword},
                                       {"alpha/empty", "", false, ""},
                                       {"alpha/empty_encrypted", "", true, kPassword},
                                       {"twice", "first", true, ""},
                                       {"twice", "second", true, ""}});

    // The name already in the list must survive in front, since listing appends and does not
    // clear.
    std::deque<std::string> names {"kept"};
    fileSystem ()->listZip (archive.path ().c_str (), names);
    EXPECT_EQ (names, (std::deque<std::string> {"kept", "zeta.txt", cut, "alpha/empty", "alpha/empty_encrypted", "twice", "twice"}));

    EXPECT_EQ (iotest::load (archive.name (), "twice").bytes, "first") << "the first entry of a name";

    // An entry with a cut name is loaded by the name the listing gave, so whatever was listed can
    // also be opened.
    EXPECT_EQ (iotest::load (archive.name (), cut, kPassword).bytes, "long");
    EXPECT_EQ (iotest::load (archive.name (), longName, kPassword).result, -1) << "compared by 260 bytes only";
    // An entry without bytes is a success and not an error: the result is 1, the size 0, and the
    // buffer is still terminated.
    for (const char* empty : {"alpha/empty", "alpha/empty_encrypted"})
    {
        iotest::Loaded loaded = iotest::load (archive.name (), empty, kPassword);
        EXPECT_EQ (loaded.result, 1) << empty;
        EXPECT_EQ (loaded.size, 0u) << empty;
        EXPECT_TRUE (loaded.terminated) << empty;
    }
}

TEST (ZipArchive, FilesThatAreNotArchivesListNothing)
{
    ScratchGroup file;
    // No signature at all, a local header signature with nonsense behind it, and an empty file.
    for (std::string bytes : {std::string ("not a zip"), std::string ("PK\3\4 but damaged"), std::string ()})
    {
        iotest::writeFile (file.path (), bytes);
        EXPECT_TRUE (listZip (file.path ()).empty ()) << bytes;
        EXPECT_EQ (iotest::load (file.name (), "entry").result, -1) << bytes;
    }
    EXPECT_TRUE (listZip (file.path () + "_missing").empty ());
}

TEST (ZipArchive, StatedSizesAboveTheLimitAreRefused)
{
    ScratchGroup archive;
    for (const std::string& password : {std::string (), kPassword})
    {
        iotest::makeZip (archive.path (), {{"entry", iotest::sampleText (100), true, password}});
        // States 4294967280 bytes for a tiny entry. 0xFFFFFFFF would not do, as the zip format
        // uses it to say that the real size is in a zip64 field.
        patchEntry (archive.path (), kUncompressedSize, [] (uint32_t) { return 0xFFFFFFF0u; });
        iotest::Loaded loaded = iotest::load (archive.name (), "entry", kPassword);
        EXPECT_EQ (loaded.result, -109) << (password.empty () ? "plain" : "encrypted");
        EXPECT_TRUE (loaded.untouched);
    }

    // A true size above the limit, in an archive small and plausible enough
    // (zeros deflate far under the ratio the directory check allows) that
    // only the limit refuses it: refused before anything of its size exists.
    const uint64_t size = ZEK::kMaxResourceSize + 44 * 1024 * 1024;
    writeZeros (archive.path (), "zeros", size);
    // Deflate packs zeros at roughly 1000 to 1, so the file stays well below this bound.
    ASSERT_LT (fs::file_size (archive.path ()), size / 200) << "a small archive";
    PeakResident peak;
    iotest::Loaded loaded = iotest::load (archive.name (), "zeros");
    EXPECT_EQ (loaded.result, -109);
    EXPECT_TRUE (loaded.untouched);
    EXPECT_LT (peak.grown (), 32 * 1024) << "KiB more resident for a refused entry";
}

TEST (ZipArchive, DamagedEntriesFail)
{
    ScratchGroup archive;
    const std::string text = iotest::sampleText (4000, 5);
    struct Case
    {
        const char* label;
        bool deflate;
        std::string password;
        Field field;
        std::function<uint32_t (uint32_t)> change;
        // This default and the next serve the rows that leave them out; only the last row sets its
        // own.
        int result = -109;
        bool centralOnly = false;
    };
    // The low CRC byte only: the encryption header's check byte still passes.
    auto lowCrcByte = [] (uint32_t crc) { return crc ^ 0xffu; };
    // Makes a change that ignores the old value. The true size is 4000, so 3999 and 4001 miss it
    // by one on either side.
    auto size = [] (uint32_t stated) { return [stated] (uint32_t) { return stated; }; };
    // The check byte of these encrypted entries is the top byte of the CRC. Flipping it with
    // 0xff000000 therefore gives -109, the same as a wrong password. The last row fails earlier,
    // when minizip compares the two headers on opening the entry, hence -108.
    const Case cases[] = {
        {"plain, wrong CRC", true, "", kCrc, lowCrcByte},
        {"encrypted stored, wrong CRC", false, kPassword, kCrc, lowCrcByte},
        {"encrypted deflated, wrong CRC", true, kPassword, kCrc, lowCrcByte},
        {"encrypted, wrong check byte", true, kPassword, kCrc, [] (uint32_t crc) { return crc ^ 0xff000000u; }},
        {"plain, size too small", true, "", kUncompressedSize, size (3999)},
        {"plain, size too large", false, "", kUncompressedSize, size (4001)},
        {"encrypted deflated, size too large", true, kPassword, kUncompressedSize, size (4001)},
        {"encrypted deflated, size too small", true, kPassword, kUncompressedSize, size (3999)},
        {"encrypted stored, size too small", false, kPassword, kUncompressedSize, size (3999)},
        {"local and central headers disagree", true, "", kCrc, lowCrcByte, -108, true},
    };
    for (const Case& c : cases)
    {
        // Built anew for each row, so that the damage does not add up.
        iotest::makeZip (archive.path (), {{"entry", text, c.deflate, c.password}});
        patchEntry (archive.path (), c.field, c.change, c.centralOnly);
        iotest::Loaded loaded = iotest::load (archive.name (), "entry", kPassword);
        EXPECT_EQ (loaded.result, c.result) << c.label;
        EXPECT_TRUE (loaded.untouched) << c.label;
    }
}

// Archives stay open between loads; a replaced or rewritten file is read afresh.
TEST (ZipArchive, ChangedArchivesAreReadAfresh)
{
    ScratchGroup archive;
    // The texts written below all have 13 characters; a new one needs the same length, or the size
    // would give the change away.
    const std::string path = archive.path ();
    auto write = [&] (const std::string& text, std::chrono::minutes age) {
        // Stored: every version has the same file size.
        iotest::makeZip (path, {{"entry", text, false, ""}});
        // Set after makeZip, whose writing leaves the present time on the file.
        fs::last_write_time (path, fs::file_time_type::clock::now () - age);
    };
    using std::chrono::minutes;
    write ("first version", minutes (60)); // an old file: kept open
    EXPECT_EQ (iotest::load (archive.name (), "entry").bytes, "first version");
    // The second load may use the archive left open by the first and must give the same bytes.
    EXPECT_EQ (iotest::load (archive.name (), "entry").bytes, "first version");

    write ("other version", minutes (30)); // rewritten in place, older time stamp
    EXPECT_EQ (iotest::load (archive.name (), "entry").bytes, "other version");

    write ("fresh version", minutes (0)); // just written: not kept open
    EXPECT_EQ (iotest::load (archive.name (), "entry").bytes, "fresh version");
    // Two writes in quick succession can get the same time stamp on a coarse file clock, so with
    // equal sizes nothing but the content may differ.
    write ("fresh again!!", minutes (0));
    EXPECT_EQ (iotest::load (archive.name (), "entry").bytes, "fresh again!!");

    // Replaced by another file with the same size and time stamp.
    write ("kept version!", minutes (60));
    EXPECT_EQ (iotest::load (archive.name (), "entry").bytes, "kept version!");
    const std::string other = path + "_new";
    iotest::makeZip (other, {{"entry", "third version", false, ""}});
    // Copied before the rename, while the old file still has its stamp. Afterwards size and time
    // match, and only the file's identity shows that it is another one.
    fs::last_write_time (other, fs::last_write_time (path));
    fs::rename (other, path);
    EXPECT_EQ (iotest::load (archive.name (), "entry").bytes, "third version");

    // An archive that is still held open must not outlast its file.
    fs::remove (path);
    EXPECT_EQ (iotest::load (archive.name (), "entry").result, -1);
}
