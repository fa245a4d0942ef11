/*
 * Turns a virtual-key code into the one character it types on a US layout, using ranges for
 * letters and digits and a switch for the rest.
 */
#include "engine/os/text.h"

#include "engine/os/keys.h"

namespace os
{
namespace
{
// The unshifted US character of a key, or 0.
wchar_t usCharacter (int vk, bool upperCase)
{
    // With keyA at 65, key 66 gives 'B' in upper case and 66 - 65 + 'a' = 'b' otherwise.
    if (vk >= keyA && vk < keyA + 26)
        return static_cast<wchar_t> (upperCase ? vk : vk - keyA + L'a');
    if (vk >= key0 && vk < key0 + 10)
        return static_cast<wchar_t> (vk);
    if (vk >= keyPad0 && vk < keyPad0 + 10)
        return static_cast<wchar_t> (L'0' + (vk - keyPad0));
    switch (vk)
    {
    case keyTab: return L'\t';
    case keySpace: return L' ';
    case keyPadMultiply: return L'*';
    case keyPadAdd: return L'+';
    case keyPadSeparator: return L',';
    case keyPadSubtract: return L'-';
    case keyPadDecimal: return L'.';
    case keyPadDivide: return L'/';
    case keySemicolon: return L';';
    case keyEquals: return L'=';
    case keyComma: return L',';
    case keyMinus: return L'-';
    case keyPeriod: return L'.';
    case keySlash: return L'/';
    case keyBackquote: return L'`';
    case keyLeftBracket: return L'[';
    case keyBackslash: return L'\\';
    case keyRightBracket: return L']';
    case keyQuote: return L'\'';
    default: return 0;
    }
}
}

int keyText (int vk, const unsigned char keyState[256], wchar_t* out, int capacity)
{
    if (!out || capacity <= 0)
        return 0;
    out[0] = 0;
    // One character and its terminator need two places; a capacity of 1 gets only the terminator.
    if (capacity < 2)
        return 0;
    // The byte must be exactly 1; other non-zero values leave letters in lower case.
    const wchar_t c = usCharacter (vk, keyState && keyState[keyCapsLock] == 1);
    if (c == 0)
        return 0;
    out[0] = c;
    out[1] = 0;
    return 1;
}
}
