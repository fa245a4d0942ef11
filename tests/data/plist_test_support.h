// Shared by the property-list tests: value comparison, hex byte strings, small
// binary files assembled from objects, and seeded random trees.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/data/plist_binary.h"
#include "engine/data/variant.h"

namespace plisttest
{
using ZEK::gAny;
using Dictionary = std::map<std::string, gAny>;
using Array = std::vector<gAny>;
using Data = std::vector<char>;

// The pointer form of any_cast gives null on another kind instead of throwing, so one call both
// tests the kind and reaches the content. The pointer leads into value itself and is good only
// while value lives unchanged.
template <class T>
const T* held (const gAny& value)
{
    return boost::any_cast<T> (static_cast<const boost::any*> (&value));
}

// Equal kinds and contents; a float on the left also matches the double it
// becomes on the way through a file.
inline bool same (const gAny& expected, const gAny& actual)
{
    // Must come before the type comparison, which would reject a float against a double. 0.25f
    // matches the double 0.25 here, but a float on the right is refused.
    if (const float* f = held<float> (expected))
        return held<double> (actual) != nullptr && *held<double> (actual) == double (*f);
    // From here on both sides hold the same kind, so the held calls on actual below cannot return
    // null.
    if (expected.type () != actual.type ())
        return false;
    if (const auto* d = held<Dictionary> (expected))
    {
        const auto& other = *held<Dictionary> (actual);
        if (d->size () != other.size ())
            return false;
        // Both maps iterate in key order, so walking them in step lines up equal keys; the size
        // check above keeps b from running past its end.
        for (auto a = d->begin (), b = other.begin (); a != d->end (); ++a, ++b)
            if (a->first != b->first || !same (a->second, b->second))
                return false;
        return true;
    }
    if (const auto* a = held<Array> (expected))
    {
        const auto& other = *held<Array> (actual);
        if (a->size () != other.size ())
            return false;
        for (size_t i = 0; i < a->size (); ++i)
            if (!same ((*a)[i], other[i]))
                return false;
        return true;
    }
    if (const int* v = held<int> (expected))
        return *v == *held<int> (actual);
    if (const unsigned* v = held<unsigned> (expected))
        return *v == *held<unsigned> (actual);
    // Compares the bits, not the numbers: 0.0 and -0.0 differ, while a NaN matches one with the
    // same bits.
    if (const double* v = held<double> (expected))
        return std::memcmp (v, held<double> (actual), sizeof *v) == 0;
    if (const bool* v = held<bool> (expected))
        return *v == *held<bool> (actual);
    if (const std::string* v = held<std::string> (expected))
        return *v == *held<std::string> (actual);
    if (const Data* v = held<Data> (expected))
        return *v == *held<Data> (actual);
    // Dates match by kind alone, and two empty values match. A kind not tried above compares
    // unequal even to itself.
    return held<ZEK::PlistDate> (expected) != nullptr || expected.empty ();
}

// "d0 08" -> the two bytes; blanks are ignored.
inline std::string bytes (const char* hex)
{
    std::string out;
    int nibbles = 0, value = 0;
    for (const char* p = hex; *p; ++p)
    {
        if (*p == ' ')
            continue;
        // Setting bit 0x20 folds capitals to small letters, so 'D' and 'd' both give 13. The text
        // must hold just hex digits and blanks, as nothing else is checked for.
        int digit = *p <= '9' ? *p - '0' : (*p | 0x20) - 'a' + 10;
        value = value * 16 + digit;
        if (++nibbles == 2)
        {
            out += static_cast<char> (value);
            nibbles = value = 0;
        }
    }
    return out;
}

inline std::string hex (const std::string& data)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : data)
    {
        if (!out.empty ())
            out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

inline std::string hex (const std::vector<char>& data)
{
    return hex (std::string (data.begin (), data.end ()));
}

// Appends the low width bytes of value, highest first: 0x1234 gives 12 34 at width 2 and 34 at
// width 1. Widths above 8 get leading zeros, because shifting a 64-bit value by 64 or more is
// undefined.
inline void putBig (std::string& out, uint64_t value, int width)
{
    for (int i = width; i-- > 0;)
        out += static_cast<char> (i < 8 ? value >> (8 * i) : 0);
}

// A binary file of the given objects (object i is objects[i]), with its offset
// table and trailer; the trailer fields can be overridden to damage it.
struct BinaryFile
{
    BinaryFile () = default;
    explicit BinaryFile (std::vector<std::string> objects) : objects (std::move (objects)) {}

    std::vector<std::string> objects;
    // Goes into the trailer and nowhere else; container objects must already hold their references
    // at this width.
    int refSize = 1;
    int offsetSize = 0;        // 0: the fewest bytes for the largest offset
    uint64_t topObject = 0;
    int64_t tableOffset = -1;  // -1: where the table really is
    std::vector<int64_t> offsetOverride; // replaces the first offsets

    // Lays out an 8-byte header, the objects, the offset table and a 32-byte trailer. A single
    // one-byte object lies at offset 8 and its table at 9, which makes 8 + 1 + 1 + 32 = 42 bytes.
    std::string build () const
    {
        std::string file = "bplist00";
        std::vector<uint64_t> offsets;
        for (const std::string& object : objects)
        {
            offsets.push_back (file.size ());
            file += object;
        }
        for (size_t i = 0; i < offsetOverride.size () && i < offsets.size (); ++i)
            offsets[i] = static_cast<uint64_t> (offsetOverride[i]);
        uint64_t table = file.size ();
        int width = offsetSize;
        // The table lies past every real object offset, so a width that holds its position holds
        // those too. A table at 300 needs 2 bytes; testing width < 8 first keeps the shift below
        // 64 bits. Overrides are not counted and lose their high bytes if wider.
        if (width == 0)
        {
            width = 1;
            while (width < 8 && (table >> (8 * width)) != 0)
                ++width;
        }
        for (uint64_t offset : offsets)
            putBig (file, offset, width);
        file.append (6, '\0');
        file += static_cast<char> (width);
        file += static_cast<char> (refSize);
        putBig (file, objects.size (), 8);
        putBig (file, topObject, 8);
        putBig (file, tableOffset < 0 ? table : static_cast<uint64_t> (tableOffset), 8);
        return file;
    }
};

inline gAny readBinary (const std::string& file)
{
    return Plist::readBinaryPlist (file.data (), file.size ());
}

// The message of the std::exception that call raises; "" when it raises none.
template <class Call>
std::string errorOf (Call call)
{
    try
    {
        call ();
    }
    catch (const std::exception& error)
    {
        return error.what ();
    }
    return "";
}

// A random tree of every kind the binary form holds (unsigned excluded),
// with text that survives XML too (no white-space-only text, no carriage
// returns) and reals that "%g" writes exactly.
class TreeMaker
{
public:
    explicit TreeMaker (unsigned seed) : random (seed) {}

    gAny dictionary (int depth)
    {
        Dictionary dict;
        int entries = pick (0, depth > 2 ? 2 : 6);
        for (int i = 0; i < entries; ++i)
            dict.insert_or_assign (text (), value (depth + 1));
        return gAny (std::move (dict));
    }

    gAny value (int depth)
    {
        // Past depth 3 just the scalar cases 0 to 7 remain, which ends the recursion between value
        // and dictionary.
        switch (pick (0, depth > 3 ? 7 : 9))
        {
        case 0: return gAny (static_cast<int> (random ()), ZEK::gAnyIntToText);
        case 1: return gAny (pick (-300, 70000), ZEK::gAnyIntToText);
        // Quarters up to 2499.75 need six significant digits, the most that "%g" writes by
        // default.
        case 2: return gAny (pick (-9999, 9999) / 4.0);
        case 3: return gAny (static_cast<float> (pick (-999, 999)) / 8.0f);
        case 4: return gAny (pick (0, 1) == 1);
        case 5: return gAny (text ());
        case 6:
        {
            Data data (static_cast<size_t> (pick (0, 80)));
            for (char& c : data)
                c = static_cast<char> (random ());
            return gAny (std::move (data));
        }
        case 7: return gAny (ZEK::PlistDate ());
        case 8:
        {
            Array array;
            int count = pick (0, 20);
            for (int i = 0; i < count; ++i)
                array.push_back (value (depth + 1));
            return gAny (std::move (array));
        }
        default: return dictionary (depth + 1);
        }
    }

    std::string text ()
    {
        static const char* const pieces[] = {"a", "key", "Z", "9", " ", "<&>", "\xc3\xa9", "\xf0\x9f\x98\x80", "_x"};
        std::string out;
        int count = pick (0, 20);
        for (int i = 0; i < count; ++i)
            out += pieces[pick (0, 8)];
        // Text of blanks alone gets a letter, since XML parsing would drop it; the empty string
        // stays empty.
        if (!out.empty () && out.find_first_not_of (' ') == std::string::npos)
            out += "k";
        return out;
    }

    int pick (int low, int high) { return std::uniform_int_distribution<int> (low, high) (random); }

private:
    // One generator feeds all draws, so adding, dropping or reordering a draw changes what follows
    // for the same seed.
    std::mt19937 random;
};
}
