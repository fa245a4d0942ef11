// The text a key press types: the character the keyboard layout gives the
// key without shift, in upper case when one modifier byte says so.
#pragma once

namespace os
{
// Writes what a key press types into out (at most capacity - 1 characters,
// then a terminating zero) and returns how many. character is what the
// active layout gives the key without shift (0: nothing). It is typed in
// upper case exactly when keyState[20] is 1 (shift XOR caps lock); a
// character that is not printable (controls, Tab included, and the marks a
// dead key gives) types nothing. Shift never picks a layout's shifted
// symbol: a digit stays a digit.
int keyText (wchar_t character, const unsigned char keyState[256], wchar_t* out, int capacity);

// The simple Unicode upper case of c (one character; c itself when it has
// none, as for ß). lowerCase is its inverse: a character whose upper case
// is c (the plain letter where several are: s, not long s), else c.
wchar_t upperCase (wchar_t c);
wchar_t lowerCase (wchar_t c);

// False for controls, surrogates, non-characters, code points past
// U+10FFFF and combining diacritical marks.
bool isPrintable (wchar_t c);

// What the key vk gives on a US layout without shift (0: nothing): letters
// a-z, digits, space, the unshifted punctuation and the keypad's own
// characters. For input that names a key rather than a layout.
wchar_t usCharacter (int vk);
}
