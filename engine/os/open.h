// The desktop's "open" action for documents, folders and web addresses.
#pragma once

namespace os
{
// Starts xdg-open with target as its one argument (no shell sees it) and
// reaps the child in the background. True when the opener could be started;
// what it then makes of the target is not known.
bool openTarget (const char* target);
}
