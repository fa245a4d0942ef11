// The last error text of the file layer and the resource repository. Nothing
// in the program shows it; it is stored, then the framework's g_onError slot
// is called. Both the main thread and the loader thread write it, so it has
// one locked setter.
#pragma once

#include <string>

// The text itself; written only through ZEK::setErrorText.
extern std::string g_errorText;

namespace ZEK
{
// Stores text under a lock, then calls g_onError (with its own context) when
// the slot is set. Never give it a password or other secret.
void setErrorText (const std::string& text);

// A copy of the last text, taken under the same lock.
std::string getErrorText ();
}
