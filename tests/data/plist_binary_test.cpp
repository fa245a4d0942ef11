/*
 * Exercises the binary property list reader and writer with bytes written out by hand. Reader
 * tests list encoded objects in a BinaryFile, where an object's place in the list is the number
 * other objects refer to it by and object 0 is the root; its size and offset fields can be bent to
 * damage one part of the file. The result is compared through same, or, for refused input, errorOf
 * gives the thrown text, with an empty string standing for success. Writer tests run
 * writePlistBinary on a BinaryState, look at the bytes and widths left there, and in several cases
 * read the bytes back.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "engine/data/plist_binary.h"
#include "tests/data/plist_test_support.h"

using namespace plisttest;

namespace
{
// Twenty bytes do not fit the short form of a count, since the low half of a marker byte holds at
// most 14 and 15 means that an integer object follows. The text is therefore encoded as 5f 10 14,
// with 0x14 = 20, and both the reader and the writer tables depend on that length.
std::string twentyBytes = "abcdefghijklmnopqrst";

// The bytes the writer gives for root, from the header to the trailer.
std::string writeFile (const gAny& root)
{
    // After the call, objectBytes holds the complete file and not just the objects, so copying it
    // whole is enough.
    Plist::BinaryState state;
    Plist::writePlistBinary (state, root);
    return std::string (state.objectBytes.begin (), state.objectBytes.end ());
}

// Just the object area (after "bplist00", before the offset table).
std::string objectsOf (const gAny& root)
{
    Plist::BinaryState state;
    Plist::writePlistBinary (state, root);
    // offsetTableOffset counts from the start of the file, header included, so it serves directly
    // as the end of the slice while the start has to skip the 8 header bytes.
    return std::string (state.objectBytes.begin () + 8, state.objectBytes.begin () + state.offsetTableOffset);
}

TEST (PlistBinaryReader, ObjectsOfEveryKind)
{
    struct Case { std::vector<std::string> objects; gAny expected; };
    // Integers of 1 and 2 bytes are read as unsigned, so 11 ff ff is 65535, while 4 bytes fill a
    // signed int and ff ff ff ff is -1. Of an 8-byte integer the low 32 bits remain, which is why
    // 00 00 00 01 00 00 00 00 gives 0.
    const Case cases[] = {
        {{bytes ("10 ff")}, gAny (255)},
        {{bytes ("11 ff ff")}, gAny (65535)},
        {{bytes ("12 ff ff ff ff")}, gAny (-1)},
        {{bytes ("13 ff ff ff ff ff ff ff ff")}, gAny (-1)},
        {{bytes ("13 00 00 00 01 00 00 00 00")}, gAny (0)},
        {{bytes ("12 80 00 00 00")}, gAny (INT_MIN)},
        {{bytes ("22 00 00 00 00")}, gAny (0.0)},
        {{bytes ("23 3f f8 00 00 00 00 00 00")}, gAny (1.5)},
        // A 4-byte real is an IEEE single.
        {{bytes ("22 3f 80 00 00")}, gAny (1.0)},
        {{bytes ("22 c0 20 00 00")}, gAny (-2.5)},
        // 1- and 2-byte reals: the low end of a double.
        {{bytes ("21 00 01")}, gAny (std::ldexp (1.0, -1074))},
        {{bytes ("08")}, gAny (false)},
        {{bytes ("09")}, gAny (true)},
        {{bytes ("33 41 c0 00 00 00 00 00 00")}, gAny (ZEK::PlistDate ())},
        {{bytes ("5f 10 14") + twentyBytes}, gAny (twentyBytes)},
        {{bytes ("50")}, gAny ("")},
        {{bytes ("40")}, gAny (Data {})},
        {{bytes ("43 00 ff 7f")}, gAny (Data {'\0', '\xff', '\x7f'})},
        {{bytes ("d0")}, gAny (Dictionary {})},
        {{bytes ("a0")}, gAny (Array {})},
        // Shared references, as other writers make them, stay valid.
        {{bytes ("a3 01 01 01"), bytes ("51 78")}, gAny (Array {gAny ("x"), gAny ("x"), gAny ("x")})},
        {{bytes ("d2 01 02 03 03"), bytes ("51 62"), bytes ("51 61"), bytes ("10 05")},
         gAny (Dictionary {{"a", gAny (5)}, {"b", gAny (5)}})},
        // Keys out of order are sorted; a repeated key keeps the later value.
        {{bytes ("d3 01 02 01 03 04 05"), bytes ("51 62"), bytes ("51 61"), bytes ("10 01"), bytes ("10 02"),
          bytes ("10 03")},
         gAny (Dictionary {{"a", gAny (2)}, {"b", gAny (3)}})},
        // A count written as a wider integer than needed.
        {{bytes ("af 13 00 00 00 00 00 00 00 02 01 01"), bytes ("09")}, gAny (Array {gAny (true), gAny (true)})},
    };
    for (const Case& c : cases)
    {
        // The row's objects become a complete file with an offset table and trailer, so each row
        // also passes through the reader's handling of those parts.
        std::string file = BinaryFile {c.objects}.build ();
        gAny value = readBinary (file);
        EXPECT_TRUE (same (c.expected, value)) << hex (file);
    }
    EXPECT_EQ (readBinary (BinaryFile {{bytes ("10 05")}}.build ()).toString (), "5")
        << "integers carry the int to-text function";
}

TEST (PlistBinaryReader, TheTopObjectFieldIsIgnored)
{
    // Object 0 is an array holding object 1, and objects 2 and 3 are referenced by nothing. If the
    // reader followed the trailer's top object field it would return the integer 3 instead of the
    // array with 1 in it.
    BinaryFile file {{bytes ("a1 01"), bytes ("10 01"), bytes ("10 02"), bytes ("10 03")}};
    file.topObject = 3;
    EXPECT_TRUE (same (gAny (Array {gAny (1)}), readBinary (file.build ())));
}

// Offsets and references of every width; wider than 4 bytes, only the low 32
// bits count.
TEST (PlistBinaryReader, EveryWidthOfOffsetsAndReferences)
{
    for (int width = 1; width <= 8; ++width)
    {
        // A one-pair dictionary: the marker d1, then the key's reference, then the value's, both
        // big-endian and width bytes wide. The same width goes into refSize below, because the
        // reader learns it from the trailer.
        std::string root = bytes ("d1");
        putBig (root, 1, width);
        putBig (root, 2, width);
        BinaryFile file {{root, bytes ("51 6b"), bytes ("10 07")}};
        file.refSize = width;
        file.offsetSize = width;
        const gAny expected (Dictionary {{"k", gAny (7)}});
        EXPECT_TRUE (same (expected, readBinary (file.build ()))) << "width " << width;

        if (width <= 4)
            continue;
        std::string highBits = file.build ();
        // The offset table sits directly before the 32-byte trailer and has three entries of width
        // bytes, so this is the first byte of object 0's offset. Object 0 starts at 8 with its
        // marker, which puts the first byte of the key's reference at 9. With 5 or more bytes both
        // are above the low 32 bits, and changing them must not change the result.
        size_t table = highBits.size () - 32 - 3 * static_cast<size_t> (width);
        highBits[table] = '\x7f';         // offset of object 0
        highBits[1 + 8] = '\xff';         // reference to object 1
        EXPECT_TRUE (same (expected, readBinary (highBits))) << "width " << width << ": " << hex (highBits);
    }
}

TEST (PlistBinaryReader, OneObjectFromTheState)
{
    // Does by hand what a full read does, in the order the state needs: the trailer comes first
    // because it supplies offsetTableOffset, which then bounds both the object bytes and the
    // table.
    const std::string file = BinaryFile {{bytes ("a2 01 02"), bytes ("51 78"), bytes ("10 05")}}.build ();
    Plist::BinaryState state;
    Plist::readBinaryTrailer (state, file.data () + file.size () - 32);
    // The copy starts at the header and not at the first object, because the offsets in the table
    // count from the start of the file.
    state.objectBytes.assign (file.data (), file.data () + state.offsetTableOffset);
    Plist::readBinaryOffsetTable (state, std::vector<char> (file.data () + state.offsetTableOffset,
                                                            file.data () + file.size () - 32));
    EXPECT_TRUE (same (gAny (Array {gAny ("x"), gAny (5)}), Plist::readBinaryValue (state, 0)));
    EXPECT_TRUE (same (gAny (5), Plist::readBinaryValue (state, 2)));
    // Three objects have the numbers 0 to 2, so 3 is the first reference with no table entry.
    EXPECT_EQ (errorOf ([&] { Plist::readBinaryValue (state, 3); }), "Plist: object reference beyond the offset table");
}

TEST (PlistBinaryReader, MarkersItCannotRead)
{
    struct Case { std::string object; const char* message; };
    // The upper half of a marker selects the kind of object and the lower half its size or
    // variant. For a real the lower half is a power of two, so 24 announces 16 bytes; all 16 are
    // present here, which makes the width the reason for the refusal and not missing data.
    const Case cases[] = {
        {bytes ("61 00 41"), "This type is not supported"},
        {bytes ("80"), "This type is not supported"},
        {bytes ("f0"), "This type is not supported"},
        {bytes ("00"), "Plist: null byte encountered, unsure how to parse"},
        {bytes ("0f"), "Plist: fill byte encountered, unsure how to parse"},
        {bytes ("0a"), "Plist: unknown header \n"},
        {bytes ("24 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"), "Plist: unsupported real width"},
    };
    for (const Case& c : cases)
        EXPECT_EQ (errorOf ([&] { readBinary (BinaryFile {{c.object}}.build ()); }), c.message) << hex (c.object);

    // A key is read as any value is: its own errors first, else one that
    // reads but is not text.
    BinaryFile keyOutside {{bytes ("d1 01 02"), bytes ("51 6b"), bytes ("10 06")}};
    // Object 0 keeps its proper place at 8, and the key is sent to 200, past the end of this file
    // of 50 bytes. The dictionary itself is therefore found, and the error arises while its key is
    // being read.
    keyOutside.offsetOverride = {8, 200};
    struct KeyCase { std::string file; const char* message; };
    // In the last row the key claims 5 bytes of text, but after its marker the object area has
    // just 3 left: 6b and the two bytes of the integer behind it. The count is checked against the
    // end of the area, not against where the next object starts.
    const KeyCase keys[] = {
        {BinaryFile {{bytes ("d1 01 02"), bytes ("10 05"), bytes ("10 06")}}.build (),
         "Error parsing dictionary.  Key can't be parsed as a string"},
        {BinaryFile {{bytes ("d1 01 02"), bytes ("a0"), bytes ("10 06")}}.build (),
         "Error parsing dictionary.  Key can't be parsed as a string"},
        {BinaryFile {{bytes ("d1 01 02"), bytes ("a1 00"), bytes ("10 06")}}.build (), "Plist: object contains itself"},
        {BinaryFile {{bytes ("d1 07 02"), bytes ("51 6b"), bytes ("10 06")}}.build (),
         "Plist: object reference beyond the offset table"},
        {keyOutside.build (), "Plist: object offset outside the object area"},
        {BinaryFile {{bytes ("d1 01 02"), bytes ("55 6b"), bytes ("10 06")}}.build (), "Plist: count exceeds the data"},
    };
    for (const KeyCase& c : keys)
        EXPECT_EQ (errorOf ([&] { readBinary (c.file); }), c.message) << hex (c.file);
}

// One row per check of a damaged file; each is refused with a "Plist: " error.
TEST (PlistBinaryReader, DamagedFilesAreRefused)
{
    // The file with one empty dictionary has 42 bytes: the header at 0 to 7, the object at 8, a
    // one-byte offset table at 9 and the trailer from 10. The boundary values in the rows below
    // follow from this layout.
    auto withTable = [] (int64_t tableOffset) {
        BinaryFile file {{bytes ("d0")}};
        file.tableOffset = tableOffset;
        return file.build ();
    };
    auto withSizes = [] (int offsetSize, int refSize) {
        BinaryFile file {{bytes ("d0")}};
        file.offsetSize = offsetSize;
        file.refSize = refSize;
        std::string built = file.build ();
        // The offset size is byte 6 of the 32-byte trailer, hence 26 from the end. Setting it in
        // the finished file makes sure the trailer holds the value under test.
        built[built.size () - 26] = static_cast<char> (offsetSize);
        return built;
    };
    // Position 8 is the one valid offset in this file, so the rows try its two neighbours: 7 is
    // the last header byte and 9 is where the offset table begins.
    auto withOffset = [] (int64_t offset) {
        BinaryFile file {{bytes ("d0")}};
        file.offsetOverride = {offset};
        return file.build ();
    };
    std::string minimal = BinaryFile {{bytes ("d0")}}.build ();

    struct Case { const char* what; std::string file; const char* message; };
    // The first row keeps 8 + 31 = 39 bytes, one fewer than header and trailer need. A table at
    // size - 31 = 11 begins inside the trailer, whereas one at size - 32 = 10 is accepted as an
    // empty table, and it is then the reference to object 0 that fails. The count rows include
    // 2^31, which is negative as a signed int, and 2^64 - 1, to which nothing can be added without
    // wrapping. d2 needs four references, and three bytes follow it.
    const Case cases[] = {
        {"39 bytes", minimal.substr (0, 8) + minimal.substr (minimal.size () - 31),
         "Plist: binary data shorter than header and trailer"},
        {"offset size 0", withSizes (0, 1), "Plist: offset size must be 1 to 8"},
        {"offset size 9", withSizes (9, 1), "Plist: offset size must be 1 to 8"},
        {"reference size 0", withSizes (1, 0), "Plist: reference size must be 1 to 8"},
        {"reference size 9", withSizes (1, 9), "Plist: reference size must be 1 to 8"},
        {"table inside the header", withTable (7), "Plist: offset table outside the data"},
        {"table in the trailer", withTable (static_cast<int64_t> (minimal.size ()) - 31),
         "Plist: offset table outside the data"},
        {"table far beyond", withTable (INT64_MAX), "Plist: offset table outside the data"},
        {"object in the header", withOffset (7), "Plist: object offset outside the object area"},
        {"object in the table", withOffset (9), "Plist: object offset outside the object area"},
        {"no table entries", withTable (static_cast<int64_t> (minimal.size ()) - 32),
         "Plist: object reference beyond the offset table"},
        {"reference beyond the table", BinaryFile {{bytes ("a1 05")}}.build (),
         "Plist: object reference beyond the offset table"},
        {"integer past the area", BinaryFile {{bytes ("a1 01"), bytes ("13 00 00")}}.build (),
         "Plist: object content outside the object area"},
        {"real past the area", BinaryFile {{bytes ("23 00 00")}}.build (),
         "Plist: object content outside the object area"},
        {"date past the area", BinaryFile {{bytes ("33 00")}}.build (),
         "Plist: object content outside the object area"},
        {"text longer than the area", BinaryFile {{bytes ("55 61 62")}}.build (), "Plist: count exceeds the data"},
        {"count of 2^31", BinaryFile {{bytes ("5f 12 80 00 00 00 61")}}.build (), "Plist: count exceeds the data"},
        {"array count of 2^64 - 1", BinaryFile {{bytes ("af 13 ff ff ff ff ff ff ff ff 00")}}.build (),
         "Plist: count exceeds the data"},
        {"dictionary count too large", BinaryFile {{bytes ("d2 00 00 00")}}.build (), "Plist: count exceeds the data"},
        {"count integer cut off", BinaryFile {{bytes ("5f 13 00")}}.build (),
         "Plist: object content outside the object area"},
        {"count that is not an integer", BinaryFile {{bytes ("5f 51 61")}}.build (), "Plist: bad count"},
        {"array holding itself", BinaryFile {{bytes ("a1 00")}}.build (), "Plist: object contains itself"},
        {"dictionary holding itself further down",
         BinaryFile {{bytes ("d1 01 02"), bytes ("51 6b"), bytes ("a1 03"), bytes ("a2 01 00")}}.build (),
         "Plist: object contains itself"},
    };
    // Messages are compared in full, so a row also fixes which check fires first when a file
    // breaks more than one rule.
    for (const Case& c : cases)
        EXPECT_EQ (errorOf ([&] { readBinary (c.file); }), c.message) << c.what << ": " << hex (c.file);
}

// A container met again on its own path is refused however deep it is and
// wherever on the path it was entered; met again beside itself it is shared.
TEST (PlistBinaryReader, ContainersOnThePathAtAnyDepth)
{
    // Gives the bytes of an array with one element, using a one-byte reference, so the object
    // number has to stay below 256.
    auto holding = [] (int object) { return bytes ("a1") + static_cast<char> (object); };
    struct Case { int levels; std::string last; const char* message; };
    // The object numbered levels is the last array of the chain and is itself on the path, so 15,
    // 16 and 17 levels put 16, 17 and 18 containers there when the reference back to 0 is met.
    // With 40 levels, 40 is the last array holding itself, while 41 is the array after it and not
    // on the path. In a2 29 29 that array, 0x29 = 41, is met twice side by side, which is allowed.
    const Case cases[] = {
        {5, holding (2), "Plist: object contains itself"},
        {15, holding (0), "Plist: object contains itself"},
        {16, holding (0), "Plist: object contains itself"},
        {17, holding (0), "Plist: object contains itself"},
        {40, holding (0), "Plist: object contains itself"},
        {40, holding (9), "Plist: object contains itself"},
        {40, holding (30), "Plist: object contains itself"},
        {40, holding (40), "Plist: object contains itself"},
        {40, holding (41), ""},
        {5, bytes ("a2 06 06"), ""},
        {40, bytes ("a2 29 29"), ""},
    };
    for (const Case& c : cases)
    {
        // Arrays 0 to levels - 1, each holding the next; then last; then an
        // array holding an integer, for last to hold or share.
        BinaryFile file;
        for (int level = 0; level < c.levels; ++level)
            file.objects.push_back (holding (level + 1));
        file.objects.push_back (c.last);
        file.objects.push_back (holding (c.levels + 2));
        file.objects.push_back (bytes ("10 07"));
        const std::string built = file.build ();
        EXPECT_EQ (errorOf ([&] { readBinary (built); }), c.message) << c.levels << " levels: " << hex (built);
    }
}

TEST (PlistBinaryReader, ExpansionAndDepthAreBounded)
{
    // The budgets at their boundary first, and fatal, with a small budget:
    // without them the expansions below would run for hours or take all
    // memory. An array of n references to one object decodes n + 1 values.
    const Plist::BinaryBudget least {100, 1000};
    // Builds an array in the long count form, af 10 and a count byte, whose references all name
    // object 1, and reads it under the small budget. The count has to fit in one byte.
    auto readShared = [&] (int references, const std::string& object) {
        std::string array = bytes ("af 10") + static_cast<char> (references);
        array.append (static_cast<size_t> (references), static_cast<char> (1));
        const std::string file = BinaryFile ({array, object}).build ();
        return errorOf ([&] { Plist::readBinaryPlist (file.data (), file.size (), least); });
    };
    // With 99 references the array and its elements make exactly 100 values, which the budget
    // still admits; one more reference makes 101.
    ASSERT_EQ (readShared (99, bytes ("10 07")), "");
    ASSERT_EQ (readShared (100, bytes ("10 07")), "Plist: too many values");
    const std::string hundredBytes = bytes ("5f 10 64") + std::string (100, 'x');
    // Ten references to a 100-byte text decode exactly 1000 bytes, and eleven decode 1100. Both
    // stay far below 100 values, so the byte limit is the one that decides.
    ASSERT_EQ (readShared (10, hundredBytes), "");
    ASSERT_EQ (readShared (11, hundredBytes), "Plist: too much text and data");
    // Keys count as values and their text as bytes, as any object does: a
    // dictionary of n pairs, every key one shared text, decodes 2n + 1 values.
    auto readSharedKeys = [&] (int pairs, const std::string& key) {
        // A dictionary lists all its key references before its value references, so the bytes are
        // pairs times 1 and then pairs times 2.
        std::string dict = bytes ("df 10") + static_cast<char> (pairs);
        dict.append (static_cast<size_t> (pairs), static_cast<char> (1));
        dict.append (static_cast<size_t> (pairs), static_cast<char> (2));
        const std::string file = BinaryFile ({dict, key, bytes ("10 07")}).build ();
        return errorOf ([&] { Plist::readBinaryPlist (file.data (), file.size (), least); });
    };
    // 49 pairs give 2 * 49 + 1 = 99 values and 50 pairs give 101. The repeated key would leave a
    // single entry in the finished dictionary, so the budget has to charge for what is decoded and
    // not for what is kept.
    ASSERT_EQ (readSharedKeys (49, bytes ("51 6b")), "");
    ASSERT_EQ (readSharedKeys (50, bytes ("51 6b")), "Plist: too many values");
    ASSERT_EQ (readSharedKeys (10, hundredBytes), "");
    ASSERT_EQ (readSharedKeys (11, hundredBytes), "Plist: too much text and data");

    // 40 levels, each an array referencing the next level twice: 2^40 values
    // if it were expanded.
    BinaryFile graph;
    // The file stays tiny, with 40 arrays of 3 bytes and one integer, and has no cycle. The check
    // for objects that contain themselves cannot stop it, which leaves the limit on values.
    for (int level = 0; level < 40; ++level)
        graph.objects.push_back (bytes ("a2") + static_cast<char> (level + 1) + static_cast<char> (level + 1));
    graph.objects.push_back (bytes ("10 07"));
    EXPECT_EQ (errorOf ([&] { readBinary (graph.build ()); }), "Plist: too many values");

    // 100,000 arrays, each holding the next.
    BinaryFile chain;
    // Object numbers up to 100,000 exceed 65,535, the most that a 2-byte reference can hold.
    chain.refSize = 3;
    const int levels = 100000;
    for (int level = 0; level < levels; ++level)
    {
        std::string object = bytes ("a1");
        putBig (object, static_cast<uint64_t> (level + 1), 3);
        chain.objects.push_back (object);
    }
    chain.objects.push_back (bytes ("a0"));
    // No value is shared and no object contains itself, so what is refused is the length of the
    // path alone.
    EXPECT_EQ (errorOf ([&] { readBinary (chain.build ()); }), "Plist: nesting too deep");

    // 512 levels are fine.
    BinaryFile deepest;
    // 511 arrays plus the empty one they lead to make 512 levels. Numbers above 255 occur, so the
    // references take 2 bytes.
    for (int level = 0; level < 511; ++level)
    {
        std::string object = bytes ("a1");
        putBig (object, static_cast<uint64_t> (level + 1), 2);
        deepest.objects.push_back (object);
    }
    deepest.refSize = 2;
    deepest.objects.push_back (bytes ("a0"));
    EXPECT_NO_THROW (readBinary (deepest.build ()));

    // A large text shared by many references: the bytes decoded are bounded.
    BinaryFile shared;
    // The count 00 10 00 00 is 2^20, so one object carries 1 MiB, and the array's count 00 00 01
    // 00 is 256 references to it. That would decode 256 MiB from a file of little more than 1 MiB,
    // with just 257 values.
    std::string big = bytes ("4f 12 00 10 00 00") + std::string (1 << 20, 'x');
    std::string array = bytes ("af 12 00 00 01 00");
    for (int i = 0; i < 256; ++i)
        array += static_cast<char> (1);
    shared.objects = {array, big};
    EXPECT_EQ (errorOf ([&] { readBinary (shared.build ()); }), "Plist: too much text and data");
}

TEST (PlistBinaryReader, OffsetTableCutShort)
{
    BinaryFile file {{bytes ("d0")}};
    file.offsetSize = 2;
    std::string built = file.build ();
    // Drop the last byte of the single 2-byte entry; the table still starts at 9.
    built.erase (built.size () - 33, 1);
    // One byte remains between the table's start and the trailer while the entry needs two, so the
    // error comes from getRange and has no "Plist: " in front.
    EXPECT_EQ (errorOf ([&] { readBinary (built); }), "Out of bounds getRange");
}

TEST (PlistBinaryWriter, GoldenFiles)
{
    EXPECT_EQ (hex (writeFile (gAny (Dictionary {}))),
               hex ("bplist00" + bytes ("d0 08 000000000000 01 01 0000000000000001 0000000000000000 "
                                        "0000000000000009")));

    Dictionary small {{"a", gAny (Array {gAny (1), gAny (2)})}, {"b", gAny ("x")}};
    // Objects are numbered depth first, with a dictionary's keys before its values: the root is 0,
    // the keys are 1 and 2, the array is 3 with its integers 4 and 5, and "x" is 6. This gives the
    // references 01 02 03 06. The size is 8 for the header, 18 for objects, 7 offsets of one byte
    // and 32 for the trailer, together 65.
    std::string file = writeFile (gAny (small));
    EXPECT_EQ (file.size (), 65u);
    EXPECT_EQ (hex (file),
               hex ("bplist00" + bytes ("d2 01 02 03 06  51 61  51 62  a2 04 05  10 01  10 02  51 78 "
                                        "08 0d 0f 11 14 16 18 "
                                        "000000000000 01 01 0000000000000007 0000000000000000 "
                                        "000000000000001a")));
}

TEST (PlistBinaryWriter, ScalarEncodings)
{
    // Fifteen elements are the smallest number that needs the long count form. The writer does not
    // share equal values, so the references run from 1 to 15 and the byte for true appears 15
    // times.
    std::string fifteen = bytes ("af 10 0f 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f");
    for (int i = 0; i < 15; ++i)
        fifteen += bytes ("09");
    struct Case { gAny value; std::string objects; };
    // Integers from 0 up take the shortest of 1, 2 or 4 bytes, and a negative one takes 8, because
    // the short forms would be read as unsigned. Zero is the one real here written in 4 bytes;
    // -0.0 takes 8, which keeps its sign. A text's count is in UTF-8 bytes, so the four letters of
    // the accented word count as 5.
    const Case cases[] = {
        {gAny (-1), bytes ("13 ff ff ff ff ff ff ff ff")},
        {gAny (0), bytes ("10 00")},
        {gAny (255), bytes ("10 ff")},
        {gAny (256), bytes ("11 01 00")},
        {gAny (65536), bytes ("12 00 01 00 00")},
        {gAny (INT_MAX), bytes ("12 7f ff ff ff")},
        {gAny (0.0), bytes ("22 00 00 00 00")},
        {gAny (-0.0), bytes ("23 80 00 00 00 00 00 00 00")},
        {gAny (1.5), bytes ("23 3f f8 00 00 00 00 00 00")},
        {gAny (0.5f), bytes ("23 3f e0 00 00 00 00 00 00")},
        // A tiny double keeps all 8 bytes, so every reader gets it back.
        {gAny (std::ldexp (1.0, -1074)), bytes ("23 00 00 00 00 00 00 00 01")},
        {gAny (true), bytes ("09")},
        {gAny (ZEK::PlistDate ()), bytes ("33 00 00 00 00 00 00 00 00")},
        {gAny (twentyBytes), bytes ("5f 10 14") + twentyBytes},
        {gAny ("caf\xc3\xa9"), bytes ("55 63 61 66 c3 a9")},
        {gAny (""), bytes ("50")},
        {gAny (Data {}), bytes ("40")},
        {gAny (Data (15, 'z')), bytes ("4f 10 0f") + std::string (15, 'z')},
        {gAny (Array (15, gAny (true))), fifteen},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ (hex (objectsOf (c.value)), hex (c.objects));
        // Reading the result back shows that the reader accepts the writer's choice of form, which
        // comparing bytes alone would not.
        EXPECT_TRUE (same (c.value, readBinary (writeFile (c.value)))) << hex (c.objects);
    }
}

TEST (PlistBinaryWriter, ReferenceWidthFollowsTheObjectCount)
{
    Dictionary entries;
    for (int i = 0; i < 256; ++i)
        entries.insert_or_assign ("k" + std::to_string (i), gAny (i));
    Plist::BinaryState state;
    Plist::writePlistBinary (state, gAny (entries));
    // 256 keys, 256 values and the dictionary make 513 objects, more than one byte can number. The
    // offsets need 2 bytes as well, since the objects take up a few thousand bytes.
    EXPECT_EQ (Plist::countObjects (gAny (entries)), 513u);
    EXPECT_EQ (state.objRefSize, 2u);
    EXPECT_EQ (state.offsetByteSize, 2u);

    Array many (70000, gAny (3));
    // The array is object 0, so this element is object 70000, or 0x011170. If its reference lost
    // the top byte it would name object 0x1170 = 4464, an integer 3, and the comparison at the end
    // would notice.
    many[69999] = gAny ("last");
    // The state still holds the previous file, so this also requires that a write starts afresh
    // and does not append to it.
    Plist::writePlistBinary (state, gAny (many));
    EXPECT_EQ (state.objRefSize, 3u);
    EXPECT_EQ (state.objectBytes[state.objectBytes.size () - 25], 3) << "the trailer's reference size";
    std::string file (state.objectBytes.begin (), state.objectBytes.end ());
    EXPECT_TRUE (same (gAny (many), readBinary (file)));
}

TEST (PlistBinaryWriter, UnsignedAndEmptyValuesHaveNoForm)
{
    Dictionary withUnsigned {{"a", gAny (1)}, {"u", gAny (5u)}};
    EXPECT_EQ (errorOf ([&] { writeFile (gAny (withUnsigned)); }), "Plist Error: Can't serialize type unsigned int");
    // An empty value has to be refused, but the wording of its error is left open.
    EXPECT_NE (errorOf ([&] { writeFile (gAny (Array {gAny ()})); }), "");
}

TEST (PlistBinary, RandomTreesRoundTrip)
{
    for (unsigned seed = 1; seed <= 300; ++seed)
    {
        // The seed alone determines the tree, so the number in the failure message is enough to
        // build the same tree again.
        TreeMaker maker (seed);
        gAny tree = maker.dictionary (0);
        gAny back = readBinary (writeFile (tree));
        ASSERT_TRUE (same (tree, back)) << "seed " << seed;
    }
}

TEST (PlistBinary, RangeHelpers)
{
    std::vector<char> data {'a', 'b', 'c'};
    // The arguments are a start and a length. An empty range right at the end is allowed, while
    // start 2 with length 2 would reach index 3 of three bytes and is refused.
    EXPECT_EQ (Plist::getRange (data, 1, 2), (std::vector<char> {'b', 'c'}));
    EXPECT_TRUE (Plist::getRange (data, 3, 0).empty ());
    EXPECT_EQ (errorOf ([&] { Plist::getRange (data, 2, 2); }), "Out of bounds getRange");
    EXPECT_EQ (errorOf ([&] { Plist::getRange ({}, 0, 1); }), "Out of bounds getRange");
    EXPECT_EQ (errorOf ([&] { Plist::vecData ({}); }), "Plist::vecData trying to get pointer to empty std::vector");
}
}
