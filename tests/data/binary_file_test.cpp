/*
 * Swaps the global operator new and delete for malloc-backed ones that can record the largest
 * request, then puts ZCBinaryFile through real files in a scratch folder. The tests write through
 * it and compare the raw bytes on disk, or plant raw bytes and read them back through it. A file
 * has to be closed before its bytes are compared, since the comparison reads through a separate
 * stream.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>

#include <unistd.h>

#include "engine/data/binary_file.h"
#include "tests/common/temp_folder.h"

// The largest single allocation made while probing, so a test can show that a
// damaged count allocates nothing near what it claims. Every plain form of
// operator new and delete is replaced, so that all of them pair malloc with
// free (the sanitizer's own forms must not meet these).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace
{
// Both atomics are constant-initialized, so they are valid even for an operator new call made
// while other globals are still being constructed.
std::atomic<bool> g_probing {false};
std::atomic<size_t> g_largestRequest {0};

void* allocate (size_t size) noexcept
{
    if (g_probing.load (std::memory_order_relaxed) && size > g_largestRequest.load (std::memory_order_relaxed))
        g_largestRequest.store (size, std::memory_order_relaxed);
    // malloc (0) may return null, which allocateOrThrow would turn into bad_alloc, while operator
    // new must return a usable pointer for size 0.
    return std::malloc (size == 0 ? 1 : size);
}

void* allocateOrThrow (size_t size)
{
    if (void* block = allocate (size))
        return block;
    throw std::bad_alloc ();
}
}

void* operator new (size_t size) { return allocateOrThrow (size); }
void* operator new[] (size_t size) { return allocateOrThrow (size); }
void* operator new (size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void* operator new[] (size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void operator delete (void* block) noexcept { std::free (block); }
void operator delete[] (void* block) noexcept { std::free (block); }
void operator delete (void* block, size_t) noexcept { std::free (block); }
void operator delete[] (void* block, size_t) noexcept { std::free (block); }
void operator delete (void* block, const std::nothrow_t&) noexcept { std::free (block); }
void operator delete[] (void* block, const std::nothrow_t&) noexcept { std::free (block); }

namespace
{
// Each test runs on a new fixture object. Members are destroyed in reverse order, so a file still
// open at the end of a test goes before the scratch folder that holds it.
class BinaryFileTest : public testing::Test
{
protected:
    void SetUp () override
    {
        folder = scratch.path ();
        path = folder + "/players.save";
    }

    std::string contents () const
    {
        std::ifstream in (path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf ();
        return out.str ();
    }
    void store (const std::string& bytes) const
    {
        std::ofstream out (path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    const testsupport::TemporaryFolder scratch;
    std::string folder, path;
    ZCBinaryFile file;
};

TEST_F (BinaryFileTest, ValuesAreLittleEndianBytes)
{
    ASSERT_TRUE (file.open (path.c_str ()));
    int one = 1;
    float floatOne = 1.0f;
    unsigned char byte = 0xAB;
    bool yes = true;
    file.write32 (&one);
    file.write32 (&floatOne);
    file.writeString ("");
    file.writeString ("Anna");
    file.write8 (&byte);
    file.write8 (&yes);
    file.writeNewline ();
    file.close ();
    // The 23 bytes are four 4-byte words, "Anna" and three single bytes. The explicit length is
    // needed because the text contains zeros, and the literal is split before "Anna" because a hex
    // escape would swallow the A as another digit.
    EXPECT_EQ (contents (), std::string ("\x01\x00\x00\x00" "\x00\x00\x80\x3f" "\x00\x00\x00\x00"
                                         "\x04\x00\x00\x00" "Anna" "\xab\x01\x0a", 23));

    ASSERT_TRUE (file.open (path.c_str ()));
    int readOne = 0;
    float readFloat = 0;
    // Starts as "x" so that reading a count of 0 has to empty the string, not just leave it alone.
    std::string empty = "x", anna;
    unsigned char readByte = 0;
    bool readYes = false;
    file.read32 (&readOne);
    file.read32 (&readFloat);
    file.readString (empty);
    file.readString (anna);
    file.read8 (&readByte);
    file.read8 (&readYes);
    EXPECT_EQ (readOne, 1);
    EXPECT_EQ (readFloat, 1.0f);
    EXPECT_EQ (empty, "");
    EXPECT_EQ (anna, "Anna");
    EXPECT_EQ (readByte, 0xAB);
    EXPECT_TRUE (readYes);
    EXPECT_FALSE (file.failed ());
}

TEST_F (BinaryFileTest, OpeningKeepsTheOldBytesBeyondTheNewEnd)
{
    store ("ABCDEFGHIJKLMNOPQRST");
    ASSERT_TRUE (file.open (path.c_str ()));
    // Writes a 4-byte count and 6 characters, which replace A to J; the ten bytes from K on stay,
    // so the length is still 20.
    file.writeString ("012345");
    file.close ();
    EXPECT_EQ (contents (), std::string ("\x06\x00\x00\x00" "012345" "KLMNOPQRST", 20));
}

TEST_F (BinaryFileTest, AClosedFileDoesNothing)
{
    store (std::string ("\x05\x00\x00\x00", 4));
    int value = 7;
    std::string text = "kept";
    char bytes[2] = {'a', 'b'};
    file.read32 (&value);
    file.readString (text);
    file.readBytes (bytes, 2);
    file.write32 (&value);
    file.writeString ("lost");
    file.writeNewline ();
    EXPECT_EQ (value, 7);
    EXPECT_EQ (text, "kept");
    EXPECT_EQ (bytes[0], 'a');
    EXPECT_FALSE (file.failed ());

    ASSERT_TRUE (file.open (path.c_str ()));
    file.close ();
    // A read that still reached the file would store the 5 planted there, so the 7 shows that
    // nothing was read.
    file.read32 (&value);
    EXPECT_EQ (value, 7);
    EXPECT_EQ (contents (), std::string ("\x05\x00\x00\x00", 4));
    EXPECT_FALSE (file.open ((folder + "/missing/x").c_str ()));
    file.writeString ("lost");
}

TEST_F (BinaryFileTest, ShortReadsFillZerosAndFail)
{
    // A string count of 0xFFFFFFFF in a 10-byte file.
    store (std::string ("\xff\xff\xff\xff" "abcdef", 10));
    ASSERT_TRUE (file.open (path.c_str ()));
    std::string text = "old";
    g_largestRequest = 0;
    g_probing = true;
    file.readString (text);
    g_probing = false;
    EXPECT_EQ (text, "");
    EXPECT_TRUE (file.failed ());
    EXPECT_LE (g_largestRequest.load (), 256u * 1024u) << "no allocation near the stated count";

    store (std::string ("\x01\x02", 2));
    ASSERT_TRUE (file.open (path.c_str ()));
    EXPECT_FALSE (file.failed ()) << "opening clears the flag";
    // All bits start set, so the two bytes missing from the file must really be written as zeros
    // to give 0x00000201.
    unsigned value = 0xFFFFFFFF;
    file.read32 (&value);
    EXPECT_EQ (value, 0x0201u) << "the missing bytes are zeros";
    EXPECT_TRUE (file.failed ());
    char bytes[4] = {'x', 'x', 'x', 'x'};
    file.readBytes (bytes, 4);
    EXPECT_EQ (std::string (bytes, 4), std::string (4, '\0'));

    // The failure is sticky, but writing still works.
    file.writeString ("z");
    file.close ();
    // The two old bytes are followed by a 4-byte count of 1 and the "z", 7 bytes in all.
    EXPECT_EQ (contents (), std::string ("\x01\x02\x01\x00\x00\x00z", 7));
}
}
