#include "engine/data/strings.h"

#include <cwchar>
#include <locale>
#include <sstream>
#include <utility>
#include <vector>

#include <locale.h>

namespace ZEK
{
namespace
{
// Width and precision come from editable texts; beyond this they stay here.
constexpr int kDirectiveCap = 1024;

// One parsed directive: %[0][width][.precision][l]conversion.
struct Directive
{
    bool zeroFill = false;
    bool hasWidth = false;
    int width = 0;
    bool hasPrecision = false;
    int precision = 0;
    wchar_t conversion = 0; // 0 when the format ended inside the directive
};

// Reads decimal digits into value, keeping it at the cap once it gets there.
const wchar_t* readCapped (const wchar_t* p, int& value)
{
    while (*p >= L'0' && *p <= L'9')
    {
        if (value < kDirectiveCap)
        {
            value = value * 10 + (*p - L'0');
            if (value > kDirectiveCap)
                value = kDirectiveCap;
        }
        ++p;
    }
    return p;
}

// p points behind the '%'. Returns the position behind the conversion letter,
// or the terminator when the format ends inside the directive.
const wchar_t* parseDirective (const wchar_t* p, Directive& d)
{
    if (*p == L'0')
    {
        d.zeroFill = true;
        ++p;
    }
    if (*p >= L'0' && *p <= L'9')
    {
        d.hasWidth = true;
        p = readCapped (p, d.width);
    }
    if (*p == L'.')
    {
        d.hasPrecision = true;
        p = readCapped (p + 1, d.precision);
    }
    if (*p == L'l')
        ++p;
    d.conversion = *p;
    return *p != 0 ? p + 1 : p;
}

// The formatter's output: never more than limit characters; a character that
// does not fit marks the output as overflowed.
struct Output
{
    wchar_t* buffer;
    int limit;
    int count = 0;

    bool put (wchar_t c)
    {
        if (count >= limit)
            return false;
        buffer[count++] = c;
        return true;
    }

    bool fill (wchar_t c, int n)
    {
        for (int i = 0; i < n; ++i)
            if (!put (c))
                return false;
        return true;
    }

    bool append (const wchar_t* text)
    {
        for (; *text != 0; ++text)
            if (!put (*text))
                return false;
        return true;
    }
};

// A number with printf's width rules: zero fill goes between the sign and
// the digits, blanks in front of the sign.
bool putNumber (Output& out, const Directive& d, bool negative, unsigned long long magnitude)
{
    wchar_t digits[24];
    int n = 0;
    do
    {
        digits[n++] = static_cast<wchar_t> (L'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);

    const int length = n + (negative ? 1 : 0);
    const int pad = d.width > length ? d.width - length : 0;
    if (!d.zeroFill && !out.fill (L' ', pad))
        return false;
    if (negative && !out.put (L'-'))
        return false;
    if (d.zeroFill && !out.fill (L'0', pad))
        return false;
    while (n > 0)
        if (!out.put (digits[--n]))
            return false;
    return true;
}

// The C numeric locale, made once; swprintf runs under it without touching
// the process-wide locale.
locale_t cNumericLocale ()
{
    static const locale_t locale = newlocale (LC_NUMERIC_MASK, "C", static_cast<locale_t> (0));
    return locale;
}

// %f through the standard library, rebuilt from the parsed (capped) parts so
// that an overlong directive cannot ask for an unbounded field.
bool putFloat (Output& out, const Directive& d, double value)
{
    wchar_t directive[32];
    int n = 0;
    directive[n++] = L'%';
    if (d.zeroFill)
        directive[n++] = L'0';
    if (d.hasWidth)
        n += swprintf (directive + n, 32 - n, L"%d", d.width);
    if (d.hasPrecision)
        n += swprintf (directive + n, 32 - n, L".%d", d.precision);
    directive[n++] = L'f';
    directive[n] = 0;

    // Widest result: 309 integer digits, sign, point and 1024 decimals.
    wchar_t text[kDirectiveCap + 400];
    const locale_t c = cNumericLocale ();
    const locale_t previous = c != static_cast<locale_t> (0) ? uselocale (c) : static_cast<locale_t> (0);
    const int written = swprintf (text, sizeof text / sizeof text[0], directive, value);
    if (previous != static_cast<locale_t> (0))
        uselocale (previous);
    if (written < 0)
        return true; // nothing the library could format; the directive gives no text
    return out.append (text);
}
} // namespace

int vformatWBuffer (wchar_t* buffer, int size, const wchar_t* format, va_list arguments)
{
    if (size <= 0 || buffer == nullptr || format == nullptr)
        return 0;

    Output out {buffer, size - 1};
    buffer[0] = 0;
    const wchar_t* p = format;
    while (*p != 0)
    {
        // The output is full and format characters remain.
        if (out.count >= out.limit)
        {
            buffer[out.count] = 0;
            return -1;
        }
        if (*p != L'%')
        {
            out.put (*p++);
            continue;
        }

        Directive d;
        p = parseDirective (p + 1, d);
        bool fitted = true;
        switch (d.conversion)
        {
        case 0:
            break; // the format ended inside the directive: dropped
        case L's':
        {
            const wchar_t* text = va_arg (arguments, const wchar_t*);
            if (text == nullptr)
            {
                buffer[out.count] = 0;
                return 0;
            }
            const int length = static_cast<int> (std::wcslen (text));
            fitted = (d.width <= length || out.fill (L' ', d.width - length)) && out.append (text);
            break;
        }
        case L'd':
        case L'i':
        {
            const long long value = va_arg (arguments, int);
            fitted = putNumber (out, d, value < 0, static_cast<unsigned long long> (value < 0 ? -value : value));
            break;
        }
        case L'u':
            fitted = putNumber (out, d, false, va_arg (arguments, unsigned int));
            break;
        case L'f':
            fitted = putFloat (out, d, va_arg (arguments, double));
            break;
        default:
            fitted = out.put (d.conversion); // unknown letters and "%%" stand for themselves
            break;
        }
        if (!fitted)
        {
            buffer[out.count] = 0;
            return -1;
        }
    }
    buffer[out.count] = 0;
    return out.count;
}

int formatWBuffer (wchar_t* buffer, int size, const wchar_t* format, ...)
{
    va_list arguments;
    va_start (arguments, format);
    const int result = vformatWBuffer (buffer, size, format, arguments);
    va_end (arguments);
    return result;
}

int formatWString (std::wstring& out, const wchar_t* format, ...)
{
    va_list arguments;
    va_start (arguments, format);
    std::vector<wchar_t> buffer (64, 0);
    int result;
    for (;;)
    {
        // Each try reads the arguments afresh from its own copy.
        va_list attempt;
        va_copy (attempt, arguments);
        result = vformatWBuffer (buffer.data (), static_cast<int> (buffer.size ()), format, attempt);
        va_end (attempt);
        if (result >= 0)
            break;
        buffer.resize (buffer.size () + 256, 0);
    }
    va_end (arguments);
    out.assign (buffer.data ());
    return result;
}

bool formatMatches (const wchar_t* format, const char* kinds)
{
    std::string found;
    if (format != nullptr)
    {
        const wchar_t* p = format;
        while (*p != 0)
        {
            if (*p++ != L'%')
                continue;
            Directive d;
            p = parseDirective (p, d);
            switch (d.conversion)
            {
            case L's': found += 's'; break;
            case L'd':
            case L'i': found += 'd'; break;
            case L'u': found += 'u'; break;
            case L'f': found += 'f'; break;
            default: break;
            }
        }
    }
    return found == (kinds != nullptr ? kinds : "");
}

namespace
{
template <typename T>
T readLeading (const std::string& text)
{
    std::istringstream stream (text);
    stream.imbue (std::locale::classic ());
    T value = 0;
    stream >> value; // unreadable: 0; out of range: the nearest limit
    return value;
}

template <typename T>
std::string writeDecimal (T value)
{
    std::ostringstream stream;
    stream.imbue (std::locale::classic ());
    stream << value;
    return stream.str ();
}
} // namespace

int stringToInt (const std::string& text)
{
    return readLeading<int> (text);
}

unsigned int stringToUint (const std::string& text)
{
    return readLeading<unsigned int> (text);
}

float stringToFloat (const std::string& text)
{
    return readLeading<float> (text);
}

std::string intToString (int value)
{
    return writeDecimal (value);
}

std::string uintToString (unsigned int value)
{
    return writeDecimal (value);
}

std::string boolToString (bool value)
{
    return value ? "1" : "0";
}

std::wstring intToWString (int value)
{
    std::wostringstream stream;
    stream.imbue (std::locale::classic ());
    stream << value;
    return stream.str ();
}

void replaceAll (std::string& text, const char* what, const char* with)
{
    if (what == nullptr || *what == 0)
        return;
    const std::string pattern (what);
    const std::string replacement (with != nullptr ? with : "");
    std::string::size_type at = 0;
    while ((at = text.find (pattern, at)) != std::string::npos)
    {
        text.replace (at, pattern.size (), replacement);
        at += replacement.size ();
    }
}

void splitStringInto (std::string text, char delimiter, std::deque<std::string>& out, bool dropDelimiter)
{
    std::string::size_type start = 0;
    while (start < text.size ())
    {
        const std::string::size_type p = text.find (delimiter, start);
        if (p == std::string::npos)
        {
            out.push_back (text.substr (start));
            return;
        }
        out.push_back (text.substr (start, p - start + (dropDelimiter ? 0 : 1)));
        start = p + 1;
    }
}

std::deque<std::string> splitString (std::string text, char delimiter, bool dropDelimiter)
{
    std::deque<std::string> pieces;
    splitStringInto (std::move (text), delimiter, pieces, dropDelimiter);
    return pieces;
}
} // namespace ZEK
