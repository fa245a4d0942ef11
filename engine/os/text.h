// The text a key press types, decided by the key alone and one modifier byte.
#pragma once

namespace os
{
// Writes the characters key vk types into out (at most capacity - 1 of them,
// then a terminating zero) and returns how many. Letters are upper case
// exactly when keyState[20] is 1 (shift XOR caps lock); digits, space,
// punctuation and the keypad give their unshifted US characters, Tab gives
// "\t"; every other key gives nothing. Layouts other than US are not consulted.
int keyText (int vk, const unsigned char keyState[256], wchar_t* out, int capacity);
}
