// Virtual-key codes of the keys that give events, as the engine numbers them.
// The letters and digits are their upper-case ASCII codes. A key that types
// a character the table has no key for (a layout's own letter) takes the
// code of the US key in its place, else keyPacket.
#pragma once

namespace os
{
enum Key : int
{
    keyLeftButton = 1,
    keyRightButton = 2,
    keyMiddleButton = 4,
    keyBackspace = 8,
    keyTab = 9,
    keyEnter = 13,      // both Enter keys
    keyShift = 16,
    keyControl = 17,
    keyPause = 19,
    keyCapsLock = 20,
    keyEscape = 27,
    keySpace = 32,
    keyPageUp = 33,
    keyPageDown = 34,
    keyEnd = 35,
    keyHome = 36,
    keyLeft = 37,
    keyUp = 38,
    keyRight = 39,
    keyDown = 40,
    keyInsert = 45,
    keyDelete = 46,
    key0 = 48,          // to key0 + 9
    keyA = 65,          // to keyA + 25
    keyPad0 = 96,       // to keyPad0 + 9
    keyPadMultiply = 106,
    keyPadAdd = 107,
    keyPadSeparator = 108,
    keyPadSubtract = 109,
    keyPadDecimal = 110,
    keyPadDivide = 111,
    keyF1 = 112,        // to keyF1 + 11; F10 gives no event
    keyNumLock = 144,
    keyScrollLock = 145,
    keySemicolon = 186,
    keyEquals = 187,
    keyComma = 188,
    keyMinus = 189,
    keyPeriod = 190,
    keySlash = 191,
    keyBackquote = 192,
    keyLeftBracket = 219,
    keyBackslash = 220,
    keyRightBracket = 221,
    keyQuote = 222,
    keyOem102 = 226,    // the extra key beside left shift on ISO keyboards
    keyPacket = 231,    // a character with no key of its own in this table
};
}
