/*
 * Exercises the wide-character printf-style formatter, the check of a format against argument
 * kinds, the number and text conversions, and the replace and split helpers. Expected results are
 * literals where the text is short, and the C library's own output where it would be tedious to
 * write out. Two variadic helpers serve the formatter cases, one running the engine's code and one
 * the library's. Cases about return values, truncation or growth call the engine functions
 * directly, because the helper hands back only the text.
 */
#include "engine/data/strings.h"

#include <climits>
#include <cwchar>
#include <string>

#include <gtest/gtest.h>

namespace
{
// Runs the engine formatter on a fixed buffer and returns just the text. The success check is an
// EXPECT because a fatal gtest assertion cannot be used in a function that returns a value; a
// failure is recorded and the test goes on.
std::wstring formatted (const wchar_t* fmt, ...)
{
    wchar_t buffer[4096];
    va_list arguments;
    va_start (arguments, fmt);
    const int result = ZEK::vformatWBuffer (buffer, 4096, fmt, arguments);
    va_end (arguments);
    EXPECT_GE (result, 0) << "format " << testing::PrintToString (std::wstring (fmt));
    return buffer;
}

// Gives the reference text from the C library. The format must follow the library's spelling, so a
// wide string needs %ls here where the engine takes %s.
std::wstring libraryFormat (const wchar_t* fmt, ...)
{
    wchar_t buffer[4096];
    va_list arguments;
    va_start (arguments, fmt);
    vswprintf (buffer, 4096, fmt, arguments);
    va_end (arguments);
    return buffer;
}
} // namespace

TEST (Formatter, DirectivesAsPrintfForPositiveValues)
{
    EXPECT_EQ (formatted (L"%05d", 42), L"00042");
    EXPECT_EQ (formatted (L"%5d", 42), L"   42");
    EXPECT_EQ (formatted (L"%2d", 12345), L"12345"); // a width never truncates
    EXPECT_EQ (formatted (L"%i|%ld", 7, 8), L"7|8");
    EXPECT_EQ (formatted (L"%4s!", L"ab"), L"  ab!");
    EXPECT_EQ (formatted (L"%1s", L"abc"), L"abc");
    EXPECT_EQ (formatted (L"%.2f", 3.14159), L"3.14");
    // The width counts sign and point: -3.142 has six characters, so four zeros go in after the
    // sign to give -00003.142. The engine also accepts lf, which the library call writes as plain
    // f.
    EXPECT_EQ (formatted (L"%010.3lf", -3.14159), libraryFormat (L"%010.3f", -3.14159));
    // 1e300 has 301 digits before the point, so with the point and six decimals the field is 308
    // characters long.
    EXPECT_EQ (formatted (L"%f", 1e300), libraryFormat (L"%f", 1e300));
}

TEST (Formatter, PercentSignsAndUnknownLetters)
{
    EXPECT_EQ (formatted (L"100%%"), L"100%");
    EXPECT_EQ (formatted (L"abc%"), L"abc");        // a lone trailing percent is dropped
    EXPECT_EQ (formatted (L"ab%05.2l"), L"ab");     // so is an unfinished directive
    // An unknown letter is printed by itself, and the width and precision before it are swallowed:
    // %08.3q leaves only q.
    EXPECT_EQ (formatted (L"%x and %08.3q"), L"x and q");
    // An unknown letter takes no argument: the %d still gets the first one.
    EXPECT_EQ (formatted (L"%y%d", 5), L"y5");
}

TEST (Formatter, NegativeAndUnsignedNumbersAsPrintf)
{
    EXPECT_EQ (formatted (L"%d", -42), L"-42");
    // The minus sign is part of the width and comes before the zeros, so five characters leave
    // room for two zeros.
    EXPECT_EQ (formatted (L"%05d", -42), L"-0042");
    EXPECT_EQ (formatted (L"%5d", -42), L"  -42");
    EXPECT_EQ (formatted (L"%2d", -42), L"-42");
    // The magnitude 2147483648 does not fit an int, so the digits cannot come from simply negating
    // the value as an int.
    EXPECT_EQ (formatted (L"%d", INT_MIN), L"-2147483648");
    EXPECT_EQ (formatted (L"%u", 4294967295u), L"4294967295");
    EXPECT_EQ (formatted (L"%06u|%3u", 42u, 7u), L"000042|  7");
}

TEST (Formatter, NullStringStopsWithZero)
{
    std::wstring out = L"old";
    // The cast matters: a bare nullptr passed through an ellipsis arrives as a void pointer. The
    // result is 0 although "a=" was written, and nothing after the null argument is output.
    EXPECT_EQ (ZEK::formatWString (out, L"a=%s, b=%d", static_cast<const wchar_t*> (nullptr), 3), 0);
    EXPECT_EQ (out, L"a=");
}

TEST (Formatter, BufferLimits)
{
    // Each buffer has one guard character behind the size handed over.
    wchar_t buffer[6];
    // Refilling with '#' removes earlier terminators, so each check sees only what the next call
    // wrote.
    auto reset = [&buffer] { std::wmemset (buffer, L'#', 6); };

    reset ();
    // The size includes the terminator: 5 leaves room for four characters.
    EXPECT_EQ (ZEK::formatWBuffer (buffer, 5, L"abcd"), 4);
    EXPECT_EQ (std::wstring (buffer), L"abcd");

    reset ();
    // Five characters would need six places. The first four are kept and terminated, and the
    // result is -1 instead of a length.
    EXPECT_EQ (ZEK::formatWBuffer (buffer, 5, L"abcde"), -1);
    EXPECT_EQ (std::wstring (buffer), L"abcd");
    EXPECT_EQ (buffer[5], L'#');

    // Output cut inside an argument is "out of space" too, not a success.
    reset ();
    EXPECT_EQ (ZEK::formatWBuffer (buffer, 5, L"%s", L"abcdef"), -1);
    EXPECT_EQ (std::wstring (buffer), L"abcd");
    EXPECT_EQ (buffer[5], L'#');
    reset ();
    EXPECT_EQ (ZEK::formatWBuffer (buffer, 5, L"%8d", 1), -1);
    EXPECT_EQ (buffer[5], L'#');
    reset ();
    EXPECT_EQ (ZEK::formatWBuffer (buffer, 5, L"%f", 1.5), -1);
    EXPECT_EQ (std::wstring (buffer), L"1.50");

    reset ();
    // With size 0 not even a terminator is written, and a null format leaves the buffer alone as
    // well; both count as 0, not as an error.
    EXPECT_EQ (ZEK::formatWBuffer (buffer, 0, L"abc"), 0);
    EXPECT_EQ (buffer[0], L'#');
    EXPECT_EQ (ZEK::formatWBuffer (buffer, 5, nullptr), 0);
    EXPECT_EQ (buffer[0], L'#');
    // A single place holds just the terminator, so the empty format fits and "a" does not.
    EXPECT_EQ (ZEK::formatWBuffer (buffer, 1, L""), 0);
    EXPECT_EQ (ZEK::formatWBuffer (buffer, 1, L"a"), -1);
    EXPECT_EQ (buffer[0], L'\0');
}

TEST (Formatter, HugeWidthAndPrecisionAreCappedAt1024)
{
    std::wstring out;
    // The boundary first, and fatal: without the cap the huge fields below
    // would take the formatter until memory runs out.
    ASSERT_EQ (ZEK::formatWString (out, L"%1024d", 1), 1024);
    ASSERT_EQ (ZEK::formatWString (out, L"%1025d", 1), 1024);
    // The capped field gives 1024 characters and the bar one more.
    ASSERT_EQ (ZEK::formatWString (out, L"%1025s|", L"ab"), 1025);
    // The precision cap covers the decimals alone: "1", the point and 1024 digits make 1026.
    ASSERT_EQ (ZEK::formatWString (out, L"%.1024f", 1.0), 1026);
    ASSERT_EQ (ZEK::formatWString (out, L"%.1025f", 1.0), 1026);

    // Twenty nines exceed even 64 bits, so the cap has to hold while the digits are being read,
    // not after the number has wrapped.
    EXPECT_EQ (ZEK::formatWString (out, L"%99999999999999999999d", 7), 1024);
    EXPECT_EQ (out, std::wstring (1023, L' ') + L"7");

    // The sign uses one of the 1024 places: 1 + 1022 zeros + 1 digit.
    EXPECT_EQ (ZEK::formatWString (out, L"%0999999999999d", -7), 1024);
    EXPECT_EQ (out, L"-" + std::wstring (1022, L'0') + L"7");

    EXPECT_EQ (ZEK::formatWString (out, L"%4000000000s|", L"ab"), 1025);
    EXPECT_EQ (out, std::wstring (1022, L' ') + L"ab|");

    EXPECT_EQ (ZEK::formatWString (out, L"%.99999999999999f", 1.0), 1026);
    EXPECT_EQ (out, L"1." + std::wstring (1024, L'0'));
}

TEST (Formatter, GrowingStringMatchesLibraryAcrossBufferSizes)
{
    // Lengths around the 64 start and the 320 and 576 growth steps: every
    // retry must read the same arguments again.
    for (size_t length : {10, 40, 50, 63, 64, 100, 290, 300, 319, 320, 600})
    {
        // The rest of the output, " -12345 2.500000", adds 16 characters. So 40 gives 56 and fits
        // the first 64, 50 gives 66 and needs a retry, and 319 gives 335, past the 320 step.
        const std::wstring name (length, L'n');
        std::wstring out = L"stale";
        const int result = ZEK::formatWString (out, L"%s %d %f", name.c_str (), -12345, 2.5);
        const std::wstring expected = libraryFormat (L"%ls %d %f", name.c_str (), -12345, 2.5);
        EXPECT_EQ (out, expected) << "length " << length;
        EXPECT_EQ (result, static_cast<int> (expected.size ())) << "length " << length;
    }

    std::wstring out;
    const std::wstring hundred (100, L'x');
    EXPECT_EQ (ZEK::formatWString (out, L"%s", hundred.c_str ()), 100);
    EXPECT_EQ (out, hundred);
}

TEST (Formatter, FormatMatchesArgumentKinds)
{
    // kinds holds one letter for each argument the format consumes, in order. %i counts as d, so
    // "si" fails, and a surplus or a lacking argument fails too.
    struct Case
    {
        const wchar_t* format;
        const char* kinds;
        bool matches;
    };
    const Case cases[] = {
        {L"%s has %d", "sd", true},
        {L"%s has %i", "sd", true},
        {L"%s has %i", "si", false},
        {L"%d %s", "sd", false},
        {L"%s", "sd", false},
        {L"%s %d", "s", false},
        {L"100%% of %u", "u", true},
        {L"%x %5.2lf", "f", true},
        {L"%05d%-3s", "d", true}, // '-' is no flag here: the letter is the directive
        {L"plain text", "", true},
        {L"%s", "", false},
        {L"trailing %", "", true},
        {L"trailing %05", "", true},
        {nullptr, "", true},
        {L"%s", nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ (ZEK::formatMatches (c.format, c.kinds), c.matches)
            << testing::PrintToString (std::wstring (c.format != nullptr ? c.format : L"(null)")) << " vs "
            << (c.kinds != nullptr ? c.kinds : "(null)");
}

TEST (Conversions, TextToNumbers)
{
    EXPECT_EQ (ZEK::stringToInt ("42"), 42);
    EXPECT_EQ (ZEK::stringToInt ("  -17 apples"), -17);
    EXPECT_EQ (ZEK::stringToInt ("apples"), 0);
    EXPECT_EQ (ZEK::stringToInt (""), 0);
    // Values out of range stop at the nearest int limit.
    EXPECT_EQ (ZEK::stringToInt ("99999999999"), INT_MAX);
    EXPECT_EQ (ZEK::stringToInt ("-99999999999"), INT_MIN);

    EXPECT_EQ (ZEK::stringToUint ("4294967295"), 4294967295u);
    // A negative number wraps modulo 2^32, so -1 becomes the largest unsigned value.
    EXPECT_EQ (ZEK::stringToUint ("-1"), 4294967295u);
    EXPECT_EQ (ZEK::stringToUint ("12x"), 12u);
    EXPECT_EQ (ZEK::stringToUint ("x"), 0u);

    EXPECT_FLOAT_EQ (ZEK::stringToFloat ("3.25 m"), 3.25f);
    EXPECT_FLOAT_EQ (ZEK::stringToFloat ("-0.5"), -0.5f);
    EXPECT_EQ (ZEK::stringToFloat ("none"), 0.0f);
}

TEST (Conversions, NumbersToText)
{
    EXPECT_EQ (ZEK::intToString (-120), "-120");
    EXPECT_EQ (ZEK::intToString (1234567), "1234567"); // no digit grouping
    EXPECT_EQ (ZEK::uintToString (4294967295u), "4294967295");
    EXPECT_EQ (ZEK::boolToString (true), "1");
    EXPECT_EQ (ZEK::boolToString (false), "0");
    // Written as a subtraction because 2147483648 is no int literal, and the argument should be an
    // int.
    EXPECT_EQ (ZEK::intToWString (-2147483647 - 1), L"-2147483648");
}

TEST (Texts, ReplaceAll)
{
    std::string path = "data\\fonts\\big.fnt";
    ZEK::replaceAll (path, "\\", "/");
    EXPECT_EQ (path, "data/fonts/big.fnt");

    ZEK::replaceAll (path, "/", " ");
    EXPECT_EQ (path, "data fonts big.fnt");

    // The search continues behind the inserted text, so this ends.
    std::string doubled = "a-a";
    ZEK::replaceAll (doubled, "a", "aa");
    EXPECT_EQ (doubled, "aa-aa");

    std::string multi = "xabcabx";
    ZEK::replaceAll (multi, "ab", "");
    EXPECT_EQ (multi, "xcx");

    std::string unchanged = "abc";
    // An empty search text would match at every position, so it changes nothing.
    ZEK::replaceAll (unchanged, "", "z");
    EXPECT_EQ (unchanged, "abc");
}

TEST (Texts, SplitString)
{
    using Pieces = std::deque<std::string>;
    // The last argument says whether separators are dropped; with false each stays at the end of
    // the piece before it. A separator at the end opens no further piece, while one at the start
    // gives an empty first piece, so " " yields a single empty string.
    EXPECT_EQ (ZEK::splitString ("a  b", ' ', true), (Pieces {"a", "", "b"}));
    EXPECT_EQ (ZEK::splitString ("a b ", ' ', true), (Pieces {"a", "b"}));
    EXPECT_EQ (ZEK::splitString (" a", ' ', true), (Pieces {"", "a"}));
    EXPECT_EQ (ZEK::splitString ("a b", ' ', false), (Pieces {"a ", "b"}));
    EXPECT_EQ (ZEK::splitString ("abc", ' ', true), (Pieces {"abc"}));
    EXPECT_EQ (ZEK::splitString ("", ' ', true), Pieces {});
    EXPECT_EQ (ZEK::splitString (" ", ' ', true), (Pieces {""}));
    EXPECT_EQ (ZEK::splitString ("1,2,,3", ',', true), (Pieces {"1", "2", "", "3"}));

    Pieces out {"kept"};
    // The pieces are appended, and what the deque already held stays in front.
    ZEK::splitStringInto ("x y", ' ', out, true);
    EXPECT_EQ (out, (Pieces {"kept", "x", "y"}));
}
