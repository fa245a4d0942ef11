// Small text helpers used across the program: the engine's own wide-text
// formatter (localised texts carry printf-like directives), number/text
// conversions in the C locale, character replacement and splitting.
#pragma once

#include <cstdarg>
#include <deque>
#include <string>

namespace ZEK
{
// Formatter directives: %[0][width][.precision][l]conversion, where the
// conversion is s (wide string), d or i (int), u (unsigned int) or f (double).
// "%%" and any other letter output that letter; a format that ends inside a
// directive drops it. Width and precision are capped at 1024 (the texts come
// from user-editable data).

// Formats into a growing buffer (64 characters, then +256 at a time) and
// assigns the result to out. Returns the formatter's result (0 when a %s
// argument is null; out then holds the text before that directive).
int formatWString (std::wstring& out, const wchar_t* format, ...);

// Formats into buffer, which holds size characters including the terminator.
int formatWBuffer (wchar_t* buffer, int size, const wchar_t* format, ...);

// The formatter. Returns the number of characters written (without the
// terminator), -1 when the output did not fit (the buffer then holds what
// fitted, terminated), 0 for a null format, a size below 1 or a null %s.
int vformatWBuffer (wchar_t* buffer, int size, const wchar_t* format, va_list arguments);

// True when the argument-taking conversions of format, in order, are exactly
// kinds: 's', 'd' (for d and i), 'u', 'f'. E.g. "%s has %d" matches "sd".
// Checked before a text from data is used as a format.
bool formatMatches (const wchar_t* format, const char* kinds);

// The leading decimal number of text (C locale); 0 when none can be read,
// the nearest 32-bit value when it is out of range. stringToUint reads a
// leading minus as unsigned arithmetic does ("-1" gives 4294967295).
int stringToInt (const std::string& text);
unsigned int stringToUint (const std::string& text);
float stringToFloat (const std::string& text);

std::string intToString (int value);
std::string uintToString (unsigned int value);
std::string boolToString (bool value);       // "1" or "0"
std::wstring intToWString (int value);

// Replaces every occurrence of what by with, from the left; the search goes on
// behind the inserted text. An empty pattern changes nothing.
void replaceAll (std::string& text, const char* what, const char* with);

// Splits text at delimiter. Adjacent delimiters give an empty piece, a leading
// one an empty first piece, a trailing one no empty last piece. With
// dropDelimiter false each piece keeps its delimiter.
std::deque<std::string> splitString (std::string text, char delimiter, bool dropDelimiter);

// The same pieces, appended to out.
void splitStringInto (std::string text, char delimiter, std::deque<std::string>& out, bool dropDelimiter);
}
