/*
 * Covers files in the packed format: the magic "zeklzo", a four-byte size and an LZO1X stream. Two
 * helpers build good files with different compressors and a third falsifies the stated size. Most
 * tests write such a file into a scratch folder and load it through the file system, which tells
 * packed from raw files by their start; the last one drives ZCPackedFile directly.
 */
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <lzo/lzo1x.h>

#include "engine/io/packed_file.h"
#include "engine/io/resource_limits.h"
#include "tests/io/io_test_support.h"
#include "tools/common/packed_writer.h"

namespace fs = std::filesystem;
using iotest::ScratchGroup;

namespace
{
// EXPECT is used because gtest's ASSERT macros return without a value and so cannot stand in a
// function that returns a string.
std::string pack (const std::string& data)
{
    std::vector<unsigned char> packed;
    EXPECT_TRUE (ZEK::packBytes (data.data (), data.size (), packed));
    return std::string (packed.begin (), packed.end ());
}

// The same format from LZO's other LZO1X compressor (better ratio, other stream).
std::string packWith999 (const std::string& data)
{
    EXPECT_EQ (lzo_init (), LZO_E_OK);
    std::vector<unsigned char> work (LZO1X_999_MEM_COMPRESS);
    // LZO1X can grow data it cannot compress, so the buffer has the library's worst-case room: for
    // 65536 bytes that is 65536 + 4096 + 67 = 69699.
    std::vector<unsigned char> stream (data.size () + data.size () / 16 + 64 + 3);
    lzo_uint written = 0;
    EXPECT_EQ (lzo1x_999_compress (reinterpret_cast<const unsigned char*> (data.data ()), data.size (),
                                   stream.data (), &written, work.data ()),
               LZO_E_OK);
    // The header is written by hand: six magic bytes, then the unpacked size with its lowest byte
    // first, so the stream begins at offset 10. A size of 65536 is stored as 00 00 01 00.
    std::string packed = "zeklzo";
    for (int i = 0; i < 4; ++i)
        packed += char (uint32_t (data.size ()) >> (8 * i));
    return packed + std::string (stream.begin (), stream.begin () + long (written));
}

// Overwrites bytes 6 to 9 only, so the stream no longer matches its header. A size of 1000, or
// 0x3E8, becomes E8 03 00 00. The text is taken by value, which leaves the caller's good copy
// intact for the next case.
std::string withStatedSize (std::string packed, uint32_t size)
{
    for (int i = 0; i < 4; ++i)
        packed[6 + i] = char (size >> (8 * i));
    return packed;
}
}

TEST (PackedFile, RoundTripsComeBackExact)
{
    ScratchGroup folder;
    fs::create_directory (folder.path ());
    struct Case
    {
        const char* label;
        std::string data;
        bool otherCompressor;
    };
    std::string binary;
    // A fixed formula instead of random numbers gives the same 70000 bytes on each run.
    for (int i = 0; i < 70000; ++i)
        binary += char ((i * 7919) ^ (i >> 3));
    const Case cases[] = {
        {"empty", "", false},
        {"one byte", "x", false},
        {"64 KiB text", iotest::sampleText (64 * 1024), false},
        {"1 MiB text", iotest::sampleText (1024 * 1024, 7), false},
        {"barely compressible bytes", binary, false},
        {"64 KiB from lzo1x_999", iotest::sampleText (64 * 1024, 3), true},
    };
    for (const Case& c : cases)
    {
        iotest::writeFile (folder.path () + "/packed", c.otherCompressor ? packWith999 (c.data) : pack (c.data));
        iotest::Loaded loaded = iotest::load (folder.name (), "packed");
        ASSERT_EQ (loaded.result, 1) << c.label;
        EXPECT_EQ (loaded.size, c.data.size ()) << c.label;
        // Compared with EXPECT_TRUE so that a mismatch does not print up to a megabyte of text.
        EXPECT_TRUE (loaded.bytes == c.data) << c.label;
        EXPECT_TRUE (loaded.terminated) << c.label;
    }
}

TEST (PackedFile, DamagedFilesFailWithoutOverrun)
{
    ScratchGroup folder;
    fs::create_directory (folder.path ());
    const std::string good = pack (iotest::sampleText (999));
    struct Case
    {
        const char* label;
        std::string bytes;
        int result;
    };
    // The two codes separate the stages. -108 means the header was refused: too short, or stating
    // a size above the limit. -109 means the header was accepted but the stream did not unpack to
    // exactly the stated size and end there. The flipped bytes start at index 12, behind the
    // ten-byte header, so the magic and size stay valid.
    const Case cases[] = {
        {"stated 1000 over 999", withStatedSize (good, 1000), -109},
        {"stated 998 over 999", withStatedSize (good, 998), -109},
        {"stated 0 over 999", withStatedSize (good, 0), -109},
        {"stream cut before its end marker", good.substr (0, good.size () - 3), -109},
        {"no stream at all", good.substr (0, 10), -109},
        {"garbage after the stream", good + "tail", -109},
        {"flipped stream bytes", [&] { std::string b = good; for (size_t i = 12; i < b.size (); i += 5) b[i] = char (~b[i]); return b; }(), -109},
        {"magic alone", "zeklzo", -108},
        {"size field cut short", std::string ("zeklzo\1\0\0", 9), -108},
        {"stated 0xFFFFFFFF", withStatedSize (good, 0xFFFFFFFFu), -108},
        {"stated just above the limit", withStatedSize (good, uint32_t (ZEK::kMaxResourceSize + 1)), -108},
    };
    for (const Case& c : cases)
    {
        iotest::writeFile (folder.path () + "/damaged", c.bytes);
        iotest::Loaded loaded = iotest::load (folder.name (), "damaged");
        EXPECT_EQ (loaded.result, c.result) << c.label;
        EXPECT_TRUE (loaded.untouched) << c.label;
    }
}

// A file that does not start with the exact magic is handed over unchanged. The samples are a
// magic one letter short, a magic in the wrong case and unrelated text.
TEST (PackedFile, ShortAndUnmarkedFilesAreRaw)
{
    ScratchGroup folder;
    fs::create_directory (folder.path ());
    for (std::string raw : {std::string ("zeklz"), std::string ("zekLZO1234rest"), std::string ("12345")})
    {
        iotest::writeFile (folder.path () + "/raw", raw);
        iotest::Loaded loaded = iotest::load (folder.name (), "raw");
        EXPECT_EQ (loaded.result, 1) << raw;
        EXPECT_EQ (loaded.bytes, raw);
    }
}

TEST (PackedFile, RawFileAboveTheLimitIsNotOpened)
{
    ScratchGroup folder;
    fs::create_directory (folder.path ());
    const std::string path = folder.path () + "/huge";
    iotest::writeFile (path, "");
    // One byte above the limit is the smallest size that must be refused, and no content is needed
    // to show it.
    ASSERT_EQ (truncate (path.c_str (), off_t (ZEK::kMaxResourceSize + 1)), 0); // sparse: no disk used
    EXPECT_EQ (iotest::load (folder.name (), "huge").result, -108);
}

// Follows one reader through its states: read and close need an open file, and open needs a closed
// reader. A failed open leaves the reader closed, so the next open can succeed.
TEST (PackedFile, ReaderStates)
{
    ScratchGroup folder;
    fs::create_directory (folder.path ());
    const std::string path = folder.path () + "/packed";
    iotest::writeFile (path, pack ("hello"));

    ZCPackedFile file;
    char buffer[8] = {};
    EXPECT_FALSE (file.read (buffer)) << "nothing open";
    EXPECT_FALSE (file.close ()) << "nothing open";
    EXPECT_FALSE (file.open ((folder.path () + "/missing").c_str ()));
    ASSERT_TRUE (file.open (path.c_str ()));
    EXPECT_FALSE (file.open (path.c_str ())) << "already open";
    // The length is that of the unpacked data, and the refused second open has not disturbed the
    // file already open.
    EXPECT_EQ (file.getFileLength (), 5u);
    // A null target is refused without using up the file: the read after it still delivers the
    // data.
    EXPECT_FALSE (file.read (nullptr));
    ASSERT_TRUE (file.read (buffer));
    EXPECT_EQ (std::string (buffer, 5), "hello");
    EXPECT_TRUE (file.close ());
    EXPECT_FALSE (file.close ());
}
