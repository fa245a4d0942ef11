// Small system services the engine reaches through the platform shell: the
// time of day, sleeping, the locale name and the shell's open action.
#pragma once

#include <cstdint>
#include <string>

namespace ZEK
{
// Seconds since 1970 (the os clock's wall time, replaceable in tests).
int getTimeSeconds ();

// Always "no locale" on this platform.
std::string getSystemLocaleName ();

// Asks the desktop to open target (a document, folder or web address) with
// xdg-open; the target is passed as one argument, never through a shell.
// True when the opener could be started.
bool openUrl (const char* target);

// Sleeps the calling thread (the os sleep, replaceable in tests).
void sleepMs (uint32_t milliseconds);
}
